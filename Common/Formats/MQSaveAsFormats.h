// The save-as formats of scripts and text documents: extension, display
// name (a string resource) and the save, which writes through an export
// object, the native XML writer or the document's stream form. Saves
// replace the target only once the new file is complete.
#pragma once

#include "Common/Framework/MQSaveAsFormatImp.h"
#include "Common/Framework/MQSaveAsFormatLists.h"

#include <vector>

// The text of the string resource, the fallback when it is missing.
MQString MQFormatDisplayName(int resource, const char* fallback);

// A format written by the export object of its type id.
class MQExportingFormat : public MQSaveAsFormatImp {
public:
    MQString GetDisplayName() const override;
    // A failure leaves the old file as it was, is told in an alert that
    // names the file, and passes out.
    void Save(MQDocument& document, const MQFileSpec& file, bool saveCopy) override;
    virtual const char* GetTypeId() const = 0;
};

class MQRichTextFormat : public MQExportingFormat {
public:
    MQString GetExtension() const override { return "rtf"; }
    const char* GetTypeId() const override;
};

class MQTextOnlyFormat : public MQExportingFormat {
public:
    MQString GetExtension() const override { return "txt"; }
    const char* GetTypeId() const override;
};

class MQTextOnlyWithLayoutFormat : public MQExportingFormat {
public:
    MQString GetExtension() const override { return "txt"; }
    const char* GetTypeId() const override;
};

class MQHTMLDocumentFormat : public MQExportingFormat {
public:
    MQString GetExtension() const override { return "html"; }
    const char* GetTypeId() const override;
};

class MQFileConverterFormat : public MQExportingFormat {
public:
    MQString GetExtension() const override { return "mqf"; }
    const char* GetTypeId() const override;
};

class MQAvidScriptBasedEditingFormat : public MQExportingFormat {
public:
    MQString GetExtension() const override { return "txt"; }
    const char* GetTypeId() const override;
};

class MQTabDelimitBasedEditingFormat : public MQExportingFormat {
public:
    MQString GetExtension() const override { return "txt"; }
    const char* GetTypeId() const override;
};

// Made only for its display name, which keys the legacy prompts.
class MQMQRFormat : public MQExportingFormat {
public:
    MQString GetExtension() const override { return "mqr"; }
    const char* GetTypeId() const override;
};

class MQMarrowquill5_7TemplateFormat : public MQExportingFormat {
public:
    MQString GetExtension() const override { return "mqt"; }
    const char* GetTypeId() const override;
};

// The native format with the template flag set; the flag stays set.
class MQMarrowquillTemplateFormat : public MQSaveAsFormatImp {
public:
    MQString GetExtension() const override { return "mqxt"; }
    MQString GetDisplayName() const override;
    void Save(MQDocument& document, const MQFileSpec& file, bool saveCopy) override;
};

// The document's own stream form, marked secure while it is written.
class MQMarrowquillSecureDocumentFormat : public MQSaveAsFormatImp {
public:
    static constexpr int kNameResource = 228;

    MQString GetExtension() const override { return "mqs"; }
    MQString GetDisplayName() const override;
    void Save(MQDocument& document, const MQFileSpec& file, bool saveCopy) override;
};

// The lists of both document kinds.
class MQFormatLists : public MQSaveAsFormatLists {
public:
    std::vector<MQSaveAsFormat> GetExportFormats(DocumentKind kind) override;
    std::vector<MQSaveAsFormat> GetNativeFormats(DocumentKind kind) override;
    // A script's is made with the current "Print Title Page" option.
    MQSaveAsFormat GetPDFWriter(DocumentKind kind) override;
};
