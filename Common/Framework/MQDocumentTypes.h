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
    static constexpr const char* kHTML = "public.html";
    static constexpr const char* kRTF = "public.rtf";
    static constexpr const char* kPlainText = "public.plain-text";
    static constexpr const char* kLayoutText = "com.marrowquill.layout.text";
    static constexpr const char* kScriptBasedEditingText = "com.marrowquill.asbe.txt";
    static constexpr const char* kTabDelimitedText = "com.marrowquill.tabdelimited.txt";

    // The eleven, in the order above.
    static const std::vector<MQString>& GetAllTypes();
    // The types a document can be written as, in the order the save panel
    // offers them.
    static const std::vector<MQString>& GetWritableTypes();

    static bool IsKnownType(const MQString& type);
    static bool IsNativeType(const MQString& type) { return type == kMQX; }
    static bool IsScreenplayTemplate(const MQString& type) { return type == kMQXT; }
    static bool IsLegacyFileType(const MQString& type) { return type == kMQR; }
    static bool IsLegacyTemplateType(const MQString& type) { return type == kMQT; }

    // Without the period; empty for a type that is not one of the eleven.
    static MQString GetExtensionForType(const MQString& type);
    // In any case. Four types write "txt"; a "txt" file opens as plain text.
    // Empty for an extension of no document type.
    static MQString GetTypeForExtension(const MQString& extension);
    // The name a file panel shows for the type.
    static MQString GetDisplayNameForType(const MQString& type);
    // The usage event that a write of a non-native type reports; empty for
    // the native type and for types without one.
    static MQString GetExportEventForType(const MQString& type);
};
