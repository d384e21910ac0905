// The format lists interface.
#include "Common/Framework/MQSaveAsFormatLists.h"

// Looks up the installed lists afresh on each static call and forwards the document kind, so lists
// installed later serve the next call.
MQSaveAsFormatLists::~MQSaveAsFormatLists() = default;

std::vector<MQSaveAsFormat> MQSaveAsFormatLists::ExportFormatsOf(DocumentKind kind)
{
    MQSaveAsFormatLists* lists = GetInstance();
    // Missing lists look like an empty offer, so callers need no separate test.
    return lists ? lists->GetExportFormats(kind) : std::vector<MQSaveAsFormat>();
}

std::vector<MQSaveAsFormat> MQSaveAsFormatLists::NativeFormatsOf(DocumentKind kind)
{
    MQSaveAsFormatLists* lists = GetInstance();
    return lists ? lists->GetNativeFormats(kind) : std::vector<MQSaveAsFormat>();
}

MQSaveAsFormat MQSaveAsFormatLists::PDFWriterOf(DocumentKind kind)
{
    MQSaveAsFormatLists* lists = GetInstance();
    return lists ? lists->GetPDFWriter(kind) : MQSaveAsFormat();
}
