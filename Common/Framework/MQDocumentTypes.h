// The document type identifiers that the document machinery, the export
// objects and the save panels share, with the extension of each.
#pragma once

#include "Common/Foundation/MQString.h"

#include <vector>

class MQDocumentTypes {
public:
    static constexpr const char* kMQX = "com.marrowquill.mqx";
    static constexpr const char* kMQXT = "com.marrowquill.mqxt";
    static constexpr const char* kMQR = "com.marrowquill.mqr";
    static constexpr const char* kMQT = "com.marrowquill.mqt";
    static constexpr const char* kMQF = "com.marrowquill.mqf";
    static constexpr const char* kScriptNoteXML = "com.marrowquill.scriptnote.xml";
    static constexpr const char* kHTML = "public.html";
    static constexpr const char* kRTF = "public.rtf";
    static constexpr const char* kPlainText = "public.plain-text";
    static constexpr const char* kLayoutText = "com.marrowquill.layout.text";
    static constexpr const char* kScriptBasedEditingText = "com.marrowquill.asbe.txt";
    static constexpr const char* kTabDelimitedText = "com.marrowquill.tabdelimited.txt";

    // The twelve, in the order above.
    static const std::vector<MQString>& GetAllTypes();
    // The types a script can be written as: the native one, then those of
    // its export formats in their list's order (PDF prints instead).
    static const std::vector<MQString>& GetWritableTypes();
    // The same for a text document.
    static const std::vector<MQString>& GetWritableTextTypes();

    static bool IsKnownType(const MQString& type);
    static bool IsNativeType(const MQString& type) { return type == kMQX; }
    static bool IsScreenplayTemplate(const MQString& type) { return type == kMQXT; }
    static bool IsLegacyFileType(const MQString& type) { return type == kMQR; }
    static bool IsLegacyTemplateType(const MQString& type) { return type == kMQT; }

    // Without the period; empty for a type that is not one of the twelve.
    static MQString GetExtensionForType(const MQString& type);
    // In any case. Four types write "txt"; a "txt" file opens as plain text.
    // Empty for an extension of no document type; ScriptNote XML is written
    // for exchange only and never opens as a document.
    static MQString GetTypeForExtension(const MQString& extension);
    // The name a file panel shows for the type: the text of its format's
    // string resource, the same the save-as formats show.
    static MQString GetDisplayNameForType(const MQString& type);
    // That resource's id; 0 for a type without one.
    static int GetDisplayNameResourceForType(const MQString& type);
    // The usage event that a write of a non-native type reports; empty for
    // the native type and for types without one.
    static MQString GetExportEventForType(const MQString& type);
};
