// The header and footer dialog's logic.
#include "Common/Dialogs/MQHeaderDialog.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQUndoGroup.h"

namespace {

// The stored text becomes the edited one.
void Replace(MQTelaText& stored, const MQTelaText& edited)
{
    // The old content goes first, so that the text inserted at 0 is all there is.
    stored.DeleteRange(MQDocumentRangeSpec());
    stored.InsertTextObject(edited, 0);
    // The inserted text brings its own last paragraph end.
    const std::int32_t length = stored.GetTextLength();
    // Cuts off whatever lies beyond the edited length: with 12 characters edited and 13 stored,
    // the range 12 to 13 is deleted.
    if (length > edited.GetTextLength())
        stored.DeleteRange(MQRangeSpec(edited.GetTextLength(), length));
}

} // namespace

// Makes no texts yet: until CreateTexts has run, both are null and ApplyTexts stores the options
// alone.
MQHeaderDialog::MQHeaderDialog(MQMultiPageText& text, MQDocument* document, bool titlePage)
    : mText(text), mDocument(document), mTitlePage(titlePage)
{
}

MQHeaderDialog::~MQHeaderDialog()
{
    // The texts' steps go before the texts do.
    Clear();
}

void MQHeaderDialog::CreateTexts()
{
    const MQRect page = mText.GetPageRect();
    MQHeaderMgr& headers = mText.GetHeaderMgr();
    mHeader = headers.CreateHeaderText(page);
    mFooter = headers.CreateFooterText(page);
    for (MQTelaText* text : {mHeader.get(), mFooter.get()}) {
        // Edits in either copy are recorded in this dialog's history, not in the document's.
        text->SetUndoMgr(this);
        // Moves the page to the origin and keeps its size.
        const MQRect rect = text->GetPageRect();
        text->SetPageRect(MQRect(0, 0, rect.size.width, rect.size.height));
        // The caret at the start, nothing selected.
        text->SetSelectionRange(MQRangeSpec(0), 0);
    }
}

void MQHeaderDialog::HandleTextEvent(const MQTextEvent&)
{
    // Every text event counts as a change, whatever its kind.
    OnTextChanged();
}

const char* MQHeaderDialog::FieldLabel(std::int32_t kind)
{
    switch (kind) {
    case kMQHeaderFieldPage: return "Page #";
    case kMQHeaderFieldDate: return "Date";
    case kMQHeaderFieldScene: return "Scene #";
    case kMQHeaderFieldLabel: return "Label";
    case kMQHeaderFieldActiveRevision: return "Active Revision";
    case kMQHeaderFieldCollatedRevisions: return "Collated Revisions";
    case kMQHeaderFieldFileName: return "File Name";
    default: return nullptr;
    }
}

bool MQHeaderDialog::IsFieldOffered(std::int32_t kind) const
{
    // The label doubles as the test for a known kind; InsertField relies on it, since it passes
    // the label on unchecked.
    if (FieldLabel(kind) == nullptr)
        return false;
    return !mTitlePage || kind == kMQHeaderFieldPage || kind == kMQHeaderFieldDate || kind == kMQHeaderFieldFileName;
}

bool MQHeaderDialog::InsertField(std::int32_t kind)
{
    // Held for the whole call, so the text outlives the undo group that points to it.
    const std::shared_ptr<MQTelaText> text = GetCurrentText();
    if (!text || !IsFieldOffered(kind))
        return false;
    {
        // A step of the text's own kind, which records the insertion.
        const MQUndoGroup group(text.get(), kMQUndoPaste, false);
        text->InsertEmbeddedObject(MQEmbeddedHeaderObject(FieldLabel(kind), kind),
                                   MQTextPosition(text->SelectionRange().start), true);
    }
    text->Redraw();
    return true;
}

MQHeaderDialog::Options MQHeaderDialog::LoadOptions() const
{
    const MQHeaderMgr& headers = mText.GetMultiPageData().GetHeaderMgr();
    Options options;
    options.showHeader = headers.IsHeaderVisible();
    options.headerOnFirstPage = headers.IsHeaderOnFirstPage();
    options.showFooter = headers.IsFooterVisible();
    options.footerOnFirstPage = headers.IsFooterOnFirstPage();
    // An offset of 0 is shown as first page 1; ApplyTexts takes the one off again.
    options.firstPage = headers.GetPageNumberOffset() + 1;
    return options;
}

void MQHeaderDialog::ApplyTexts(const Options& options)
{
    MQHeaderMgr& headers = mText.GetHeaderMgr();
    if (mHeader && mFooter) {
        // The copies are put into their final state before Replace reads them.
        for (MQTelaText* text : {mHeader.get(), mFooter.get()}) {
            text->SetBackgroundColor(MQColor::White());
            text->SetShowInvisibles(false);
            text->SetSelectionRange(MQRangeSpec(0), 0);
        }
        Replace(headers.GetHeaderText(), *mHeader);
        Replace(headers.GetFooterText(), *mFooter);
        // The texts have just changed under the manager, so the heights are invalidated before the
        // pages are laid out again.
        headers.InvalidateHeights();
    }
    headers.SetHeaderVisible(options.showHeader);
    headers.SetHeaderOnFirstPage(options.headerOnFirstPage);
    headers.SetPageNumberOffset(options.firstPage - 1);
    headers.SetFooterVisible(options.showFooter);
    headers.SetFooterOnFirstPage(options.footerOnFirstPage);
    // Comes after the texts and all options are stored, so that one layout takes in everything.
    mText.RelayoutDocument();
    mText.InvalidateView();
    if (mDocument != nullptr)
        mDocument->SetModified(true);
}

MQTextInterface* MQHeaderDialog::GetTextInterface()
{
    // Null while the options tab is in front, as there is no current text then.
    return GetCurrentText().get();
}

std::shared_ptr<MQTextInterface> MQHeaderDialog::GetTextInterfacePtr()
{
    return GetCurrentText();
}
