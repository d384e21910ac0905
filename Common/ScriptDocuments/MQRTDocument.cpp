// The plain text document.
#include "Common/ScriptDocuments/MQRTDocument.h"

#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Framework/MQSaveAsPDFDialog.h"
#include "Common/Framework/MQSaveAsFormatLists.h"
#include "Common/Framework/MQDocumentHeader.h"
#include "Common/Framework/MQNotAMarrowquillFileException.h"
#include "Common/Framework/MQWindowState.h"

#include <typeinfo>

namespace {

constexpr std::int32_t kReadableVersion = 500;
// One inch, kept free at the left and at the right edge of the page.
constexpr std::int32_t kSideMargin = 72;

// The stream's one form this document reads: a data stream.
MQIDataStream& AsDataStream(MQIStream& stream)
{
    // The cast is to a reference, so another kind of stream raises std::bad_cast; CanRead casts a
    // pointer instead and answers false.
    return dynamic_cast<MQIDataStream&>(stream);
}

} // namespace

// The base class creates the text through MakeText, which makes an MQRTText, and that is what
// makes the static downcast valid. The document and its base then share one text object.
MQRTDocument::MQRTDocument(MQPlatformDocument* platform)
    : MQTelaDocument(&MQRTDocument::MakeText),
      mText(std::static_pointer_cast<MQRTText>(GetMultiPageTextShared()))
{
    if (platform)
        AttachPlatformDocument(platform);
    InitPageLayout();
    SetDefaultMargins();
}

MQRTDocument::~MQRTDocument() = default;

std::shared_ptr<MQRTText> MQRTDocument::MakeText(MQUndoMgr* undoMgr, MQTextListener* listener)
{
    return std::make_shared<MQRTText>(undoMgr, listener);
}

void MQRTDocument::SetDefaultMargins()
{
    // Both indents are measured from the left edge of the page, so the right one is the page width
    // less the margin: a page 612 wide gets indents at 72 and 540.
    MQParagraphDesc margins;
    margins.SetLeftIndent(kSideMargin);
    margins.SetRightIndent(mText->GetPageRect().size.width - kSideMargin);
    mText->SetParagraphDesc(margins, MQSelectionRangeSpec());
}

bool MQRTDocument::CanRead(MQIStream& stream)
{
    auto* data = dynamic_cast<MQIDataStream*>(&stream);
    if (!data || !data->IsNativeFile())
        return false;
    // The header is taken from the stream itself, which is not rewound here, so a caller that goes
    // on to read the document must see to the position.
    MQRTDocumentHeader header;
    data->ReadObject(header);
    return header.IsReadableBy(MQDocumentHeader::kTextDocument, kReadableVersion);
}

void MQRTDocument::Write(MQOStream& stream)
{
    stream.Rewind();
    // The length of the last save or read serves as the progress total, since the new length is
    // known only after writing. A document never stored starts with 0. Header, text and window
    // state must keep the order in which Read takes them.
    stream.StartProgress(mStoredSize);
    stream.WriteObject(MQRTDocumentHeader(mHeaderFlag));
    stream.WriteObject(*mText);
    stream.WriteObject(GetWindowState());
    stream.StopProgress();
    mStoredSize = stream.GetLength();
}

void MQRTDocument::Read(MQIStream& stream)
{
    MQIDataStream& data = AsDataStream(stream);
    if (!data.IsNativeFile())
        throw MQNotAMarrowquillFileException();
    // Everything is read aside first, so that a damaged stream leaves the
    // document as it was.
    MQRTDocumentHeader header;
    MQRTText text(nullptr, nullptr);
    MQWindowState window(MQRect{}, MQWindowState::kNoState, false);
    data.StartProgress();
    data.ReadObject(header);
    // A script or a version this reader does not know is refused, not read
    // as a text.
    header.CheckReadableBy(MQDocumentHeader::kTextDocument, kReadableVersion);
    data.ReadObject(text);
    data.ReadObject(window);
    data.StopProgress();

    // From here on the document itself changes. The text read is assigned into the existing object
    // rather than replacing it, so pointers handed out by GetTextPtr still refer to the document's
    // text.
    mText->Assign(text);
    mStoredSize = data.GetLength();
    // Only the flag that was read is updated; mHeaderFlag, which the next save writes, keeps its
    // value.
    mWindowStateFlag = header.GetFlag();
    if (!mWindowStateFlag)
        SetWindowState(window);
    mText->PaginateTo(MQTextPosition(mText->GetTextLength()));
    InitPageLayout();
    ObserveText();
}

std::vector<MQSaveAsFormat> MQRTDocument::GetExportFormats()
{
    return MQSaveAsFormatLists::ExportFormatsOf(MQSaveAsFormatLists::kTextDocument);
}

std::vector<MQSaveAsFormat> MQRTDocument::GetNativeFormats()
{
    return MQSaveAsFormatLists::NativeFormatsOf(MQSaveAsFormatLists::kTextDocument);
}

MQSaveAsFormat MQRTDocument::GetPDFWriter()
{
    return MQSaveAsFormatLists::PDFWriterOf(MQSaveAsFormatLists::kTextDocument);
}

bool MQRTDocument::SaveAsPDF()
{
    MQSaveTextAsPDFDialog dialog(*this, GetTitle(kTitleWithoutExtension));
    return dialog.Run();
}
