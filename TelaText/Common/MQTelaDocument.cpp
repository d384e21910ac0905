// The text document.
#include "TelaText/Common/MQTelaDocument.h"
#include "TelaText/Common/MQWatermarkCommand.h"
#include "Common/Framework/MQCommandID.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQTelaPrintMgr.h"
#include "TelaText/Common/MQTelaPrinter.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQFileStream.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQTextEvent.h"
#include "Common/Framework/MQSaveDocumentAsCommand.h"
#include "Common/Framework/MQSaveDocumentCommand.h"

#include <algorithm>
#include <string_view>

MQTelaDocument::MQTelaDocument() : mText(std::make_shared<MQMultiPageText>(this, this)) {}

// The text is made while this document is still being constructed: its bases are ready, but the
// members declared after mText are not. A maker may store the two pointers but must not reach
// those members through them.
MQTelaDocument::MQTelaDocument(const TextMaker& makeText) : mText(makeText(this, this)) {}

// The closing notice goes out first, while the text, the undo steps and the watermark command
// still exist for observers to look at.
MQTelaDocument::~MQTelaDocument()
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    center.PostNotification(MQNotificationNames::kDocumentClosed, static_cast<MQSubject*>(this));
    center.RemoveObserverForName(this, "");
    // Undo steps hold engine blocks of the text: they go before it does.
    Clear();
    // Its dialog (and sheet) works on this document.
    mWatermarkCommand.reset();
}

void MQTelaDocument::Read(MQIStream& stream)
{
    // Reads into the existing text object instead of making a new one, so shared pointers handed
    // out earlier still refer to this document's text.
    stream.ReadObject(*mText);
}

void MQTelaDocument::Write(MQOStream& stream)
{
    stream.Rewind();
    stream.WriteObject(*mText);
}

std::int32_t MQTelaDocument::CountPages()
{
    return mText->CountPages(true);
}

void MQTelaDocument::Redraw()
{
    // The base class redraw is left out while there is no platform document; the text is redrawn
    // in either case.
    if (GetPlatformDocument() != nullptr)
        MQDocument::Redraw();
    mText->Redraw();
}

namespace {

MQTelaDocument::ProjectCommandMaker& ProjectCommands()
{
    // A local static is constructed on first use, so a maker can be installed even during static
    // initialisation. One maker serves all documents, and setting another replaces it.
    static MQTelaDocument::ProjectCommandMaker maker;
    return maker;
}

} // namespace

void MQTelaDocument::SetProjectCommandMaker(ProjectCommandMaker maker) { ProjectCommands() = std::move(maker); }

// Tries the installed maker first, then the commands built here, then the base class. For example,
// Save on a document that is not a project copy skips the maker and gets the plain save command.
MQCommand MQTelaDocument::CreateCommand(MQCommandID id)
{
    // Save and Save As are the project's only for a project copy; the
    // maker's other items belong to every document.
    if (ProjectCommands() && ((id != MQCommandIDs::kSave && id != MQCommandIDs::kSaveAs) || IsCorvelProjectCopy()))
        if (MQCommand command = ProjectCommands()(*this, id); !command.IsEmpty())
            return command;
    if (id == MQCommandIDs::kSave)
        return MQCommand(std::make_shared<MQSaveDocumentCommand>(this));
    if (id == MQCommandIDs::kSaveAs)
        return MQCommand(std::make_shared<MQSaveDocumentAsCommand>(this));
    if (id == MQCommandIDs::kWatermark) {
        if (!mWatermarkCommand)
            mWatermarkCommand = std::make_shared<MQWatermarkCommand>(this);
        return MQCommand(mWatermarkCommand);
    }
    if (id == kMQPageLayoutCommand)
        return MQCommand(std::make_shared<MQPageLayoutCommand>(this));
    if (id == MQCommandIDs::kHeaderAndFooter)
        return MQCommand(std::make_shared<MQDocumentDialogCommand>(id, this));
    return MQDocument::CreateCommand(id);
}

MQTextInterface* MQTelaDocument::GetTextInterface()
{
    return mText.get();
}

std::shared_ptr<MQTextInterface> MQTelaDocument::GetTextInterfacePtr()
{
    return mText;
}

void MQTelaDocument::InitPageLayout()
{
    InitPageLayoutOf(*mText);
}

void MQTelaDocument::InitPageLayoutOf(MQMultiPageText& text)
{
    // A new document's pages stand in the middle of its view.
    text.GetData().SetCenterPage(true);
    // 0.2 inch is 14.4 points, held as the whole number 14; half of it, 7, becomes the paper's
    // offset in the rectangle below.
    const std::int32_t gap = InchesToPoints(0.2);
    text.SetPageGap(gap);
    text.SetPageRect(MQRect{0, gap / 2, InchesToPoints(text.GetPageWidth()), InchesToPoints(text.GetPageHeight())});
    text.FitPageToView();
    // Comes last, so that the origin remembered is the one left after the page has been fitted to
    // the view.
    text.RememberPageOrigin();
}

void MQTelaDocument::TextChanged(const MQTextEvent& event)
{
    // Only the lowest flag bit counts: flags of 3 mark the document modified, flags of 2 leave its
    // state alone.
    if ((event.GetFlags() & 0x1) != 0)
        SetModified(true);
}

// The notification is not examined, so observing anything besides the text's changes would also
// mark the document modified.
void MQTelaDocument::Notify(const MQNotification&)
{
    SetModified(true);
}

void MQTelaDocument::ObserveText()
{
    MQNotificationCenter::GetInstance().AddObserver(this, MQNotificationNames::kTextChanged,
                                                    static_cast<MQTextInterface*>(mText.get()));
}

std::unique_ptr<MQPrintMgr> MQTelaDocument::GetPrintMgr()
{
    return std::make_unique<MQTelaPrintMgr>(*this);
}

bool MQTelaDocument::PrintDocument()
{
    // Declared before the manager so that it is destroyed after it: the text stays in page layout
    // until the manager is gone, and gets its display back even if printing throws.
    const MQPageViewScope pages(*mText);
    const std::unique_ptr<MQPrintMgr> manager = GetPrintMgr();
    return manager != nullptr && manager->Print();
}

bool MQTelaDocument::DrawPreviewPage(MQGraphics& target, std::int32_t pageIndex)
{
    const MQPageViewScope pages(*mText);
    // Pages are counted from 0 and only after the switch to page layout; with three pages, 0 to 2
    // are accepted and 3 is refused.
    if (pageIndex < 0 || pageIndex >= mText->CountPages(true))
        return false;
    std::unique_ptr<MQTelaPrinter> printer = GetTelaPrinter();
    if (!printer)
        return false;
    return printer->DrawPage(*mText, pageIndex, target);
}

std::int32_t MQTelaDocument::ClampPreviewPage(std::int32_t pageIndex)
{
    return std::clamp(pageIndex, 0, mText->CountPages(true));
}

std::string MQTelaDocument::GetPreviewPageLabel(std::int32_t pageIndex)
{
    return mText->FormatPageNumber(pageIndex);
}

std::int32_t MQTelaDocument::ParsePreviewPageLabel(const std::string& label)
{
    return mText->ParsePageNumber(label);
}

void MQTelaDocument::ReadFromFile(const MQFileSpec& file)
{
    MQFileStream in(file.GetNativePath(), MQFileStream::kRead);
    MQIDataStream stream(in);
    Read(stream);
}

void MQTelaDocument::WriteToFile(const MQFileSpec& file)
{
    // The whole document is built in memory first. If writing the text throws, the file writer is
    // never reached and the existing file is untouched.
    MQMemObject memory(0, 256);
    {
        MQODataStream stream(memory);
        Write(stream);
    }
    MQAtomicFileWriter::WriteFile(file.GetNativePath(),
                                  std::string_view(memory.GetDataConst(), static_cast<std::size_t>(memory.GetLength())));
}

void MQTelaDocument::ReadFromBytes(const char* bytes, std::int32_t lastIndex)
{
    MQMemObject memory(0, 256);
    // A last index of 4 means five bytes; a negative one means none, and the read then starts on
    // empty memory.
    if (lastIndex >= 0)
        memory.Write(bytes, lastIndex + 1);
    // Back to the start, since the bytes were just written through the same object that is now
    // read.
    memory.SetPosition(0);
    MQIDataStream stream(memory);
    Read(stream);
}

MQPageViewScope::MQPageViewScope(MQMultiPageText& text) : mText(text)
{
    if (!mText.IsPageView()) {
        mText.ShowPages();
        mSwitched = true;
    }
}

MQPageViewScope::~MQPageViewScope()
{
    // Only the scope that made the switch undoes it, so nested scopes leave page layout to the
    // outermost one.
    if (!mSwitched)
        return;
    mText.HidePages();
    mText.Redraw();
}
