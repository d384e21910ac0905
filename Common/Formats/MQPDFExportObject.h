// PDF as a save-as format: the document's pages printed into a PDF context
// by the printing code that prints to paper, on paper of the text's own
// page size. The document's modified state is the same afterwards, and a
// failure keeps the old file and is told.
#pragma once

#include "Common/Framework/MQSaveAsFormatImp.h"

class MQPrintContext;

class MQPDFExportObject : public MQSaveAsFormatImp {
public:
    static constexpr int kNameResource = 227;

    MQString GetExtension() const override { return "pdf"; }
    MQString GetDisplayName() const override;
    // A failure to write (no PDF context, a job that did not print, a file
    // that could not be put in place) is told in an alert naming the file;
    // the old file stays.
    void Save(MQDocument& document, const MQFileSpec& file, bool saveCopy) override;

    // Prints the document into the context; answers whether it printed.
    // Nothing here: the list entry only names the format.
    virtual bool WritePDF(MQDocument& document, MQPrintContext& context);

protected:
    // A page failed and its print job told the user already.
    void NoteJobTold() { mJobTold = true; }

private:
    bool mJobTold = false;
};

// A script: ScriptNotes and omitted scenes hidden, the page range of the
// document's print settings, the title page first when asked.
class MQSPToPDFExportObject : public MQPDFExportObject {
public:
    explicit MQSPToPDFExportObject(bool includeTitlePage) : mIncludeTitlePage(includeTitlePage) {}
    bool WritePDF(MQDocument& document, MQPrintContext& context) override;
    bool IncludesTitlePage() const { return mIncludeTitlePage; }

private:
    bool mIncludeTitlePage;
};

// A text document, through the text printer, its view unchanged.
class MQTextToPDFExportObject : public MQPDFExportObject {
public:
    bool WritePDF(MQDocument& document, MQPrintContext& context) override;
};
