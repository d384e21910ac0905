// The notice shown when a legacy script is opened: saving writes a new file
// in the native format and leaves the old one as it was. The base is the
// do-nothing notice of every other format; the platform shows the real one.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQString.h"

#include <memory>

class MQImportMqrFormatPrompt {
public:
    static constexpr const char* kKeyPrefix = "Show Import To ";
    static constexpr const char* kBeforeName = "The document \"";
    static constexpr const char* kAfterName =
        "\" is in an older file format (.mqr). Saving will create a file in the new format (.mqx). The original "
        "file will not be deleted.";
    static constexpr const char* kCompatibility =
        "To be compatible with versions 5-7, choose \"Save As...\" and select \"Marrowquill 5-7 Document (.mqr).\"";

    MQImportMqrFormatPrompt() = default;
    MQImportMqrFormatPrompt(const MQImportMqrFormatPrompt&) = delete;
    MQImportMqrFormatPrompt& operator=(const MQImportMqrFormatPrompt&) = delete;
    virtual ~MQImportMqrFormatPrompt();

    // Modal in a notice that shows something.
    virtual void Show() {}
    // The user asked not to see it again; the do-nothing notice counts as
    // seen once.
    virtual bool IsSuppressed() const { return true; }

    const std::string& GetDocumentName() const { return mDocumentName; }
    void SetDocumentName(const std::string& name) { mDocumentName = name; }
    // The two paragraphs of the notice, CR CR between them.
    std::string GetMessage() const;

    // The file name without its extension (everything from its last dot).
    static std::string DocumentNameOf(const std::string& fileName);
    // "Show Import To " and the legacy format's display name.
    static MQString GetPreferenceKey();

private:
    std::string mDocumentName;
};

// Makes the notice for a format's display name: the legacy format's gets
// the platform's notice, every other the do-nothing one.
class MQImportFormatPromptFactory : public MQAbstractSingleton<MQImportFormatPromptFactory> {
public:
    ~MQImportFormatPromptFactory() override;
    virtual std::unique_ptr<MQImportMqrFormatPrompt> MakePrompt(const MQString& formatName) = 0;
};

// Shows the notice for the opened file unless the preference says no, and
// keeps whether it may show again.
void ShowImportFormatPrompt(MQImportMqrFormatPrompt& prompt, const std::string& fileName);
// The notice of the legacy format made by the installed factory (the
// do-nothing one without it), shown as above.
void ShowLegacyImportPrompt(const std::string& fileName);
// The notice will not show again.
void ResetImportFormatPrompt();
