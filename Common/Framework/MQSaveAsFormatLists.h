// The formats a kind of document offers on Save As and Export. The formats
// library installs the lists at start-up; without them a document offers
// none.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Framework/MQSaveAsFormat.h"

#include <vector>

class MQSaveAsFormatLists : public MQAbstractSingleton<MQSaveAsFormatLists> {
public:
    enum DocumentKind : int { kScriptDocument = 0, kTextDocument = 1 };

    ~MQSaveAsFormatLists() override;

    // Each call makes new format objects, in the order the panels show them.
    virtual std::vector<MQSaveAsFormat> GetExportFormats(DocumentKind kind) = 0;
    virtual std::vector<MQSaveAsFormat> GetNativeFormats(DocumentKind kind) = 0;
    // The PDF writer of the kind, which the PDF entry of the export list
    // stands for.
    virtual MQSaveAsFormat GetPDFWriter(DocumentKind kind) = 0;

    // Through the installed lists: none (the null format) without them.
    static std::vector<MQSaveAsFormat> ExportFormatsOf(DocumentKind kind);
    static std::vector<MQSaveAsFormat> NativeFormatsOf(DocumentKind kind);
    static MQSaveAsFormat PDFWriterOf(DocumentKind kind);
};
