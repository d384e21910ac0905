// The page layout dialog's logic.
#include "Common/Dialogs/MQPageLayoutDialog.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQTextDisplay.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/Shell/MQScriptPrintMgr.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaDocument.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQPrintContext.h"
#include "Common/Framework/MQPrintFactory.h"
#include "Common/Framework/MQPrintSpec.h"
#include "Common/Framework/MQTextUpdateGuard.h"

MQDocumentMarginsPage::~MQDocumentMarginsPage() = default;

void MQDocumentMarginsPage::Save()
{
    MQMultiPageData& data = mText.GetMultiPageData();
    data.SetTopMargin(GetTopMargin());
    data.SetBottomMargin(GetBottomMargin());
    mText.SetHeaderMargin(GetHeaderMargin());
    data.SetFooterMargin(GetFooterMargin());
    mText.SetPageSizeByName(GetPaperName());
    // Posted after all values are stored but before the new layout, so a receiver reads the new
    // margins and paper with the text not yet laid out again by this method.
    MQNotificationCenter::GetInstance().PostNotification(kMQPageSizeChangedNotification,
                                                         static_cast<MQSubject*>(&mText));
    mText.RelayoutDocument();
    // The end of the whole-document range is the target, so pagination is asked for the entire
    // text, not just the part in view.
    mText.PaginateTo(MQTextPosition(mText.ResolveRange(MQDocumentRangeSpec()).end));
    // Without a print factory the check is skipped; the margins are stored by then either way.
    if (MQPrintFactory* printing = MQPrintFactory::GetInstance()) {
        MQPrintContext context = printing->NewDefaultPrintSpec().CreatePrintContext();
        CheckHeaderFooterMargins(mText, context);
    }
}

void MQDocOptionsDataTransfer::Load(MQMultiPageText& from)
{
    text = &from;
    smartQuotes = from.IsSmartQuotes();
    leadingIndex = from.GetData().GetLineAdjustment() + 1;
    // The cast tells a script from other texts. For those both break values become false, whatever
    // this object held before.
    auto* script = dynamic_cast<MQSPText*>(&from);
    breakAvailable = script != nullptr;
    breakDialogueAndAction = script != nullptr && script->GetBreakDialogueAndActionAtSentences();
}

void MQDocOptionsDataTransfer::Save() const
{
    // Values that were never loaded have no text to go to, so saving them does nothing.
    if (text == nullptr)
        return;
    text->SetSmartQuotes(smartQuotes);
    auto* script = dynamic_cast<MQSPText*>(text);
    // Compared in pop-up items: an adjustment of 1 is item 2, so item 3 differs and stores 2. An
    // equal item skips the costly layout below.
    if (leadingIndex != text->GetData().GetLineAdjustment() + 1) {
        text->GetData().SetLineAdjustment(leadingIndex - 1);
        // The guard lives to the end of this block and so spans the dual dialogue loop and the new
        // layout.
        const MQTextUpdateGuard batch(text, true);
        // Every line moves, a dual dialogue's columns too: each block takes
        // the leading and is measured again where it stands, which lays it
        // out as its paragraphs would be and keeps it whole, at a fraction
        // of expanding and collapsing every block.
        if (script != nullptr) {
            std::int32_t at = 0;
            for (MQEmbeddedRef found = script->FindEmbeddedRef(0, at, kMQEmbedDualDialogue); !found.IsEmpty();
                 found = script->FindEmbeddedRef(0, at, kMQEmbedDualDialogue)) {
                MQEmbeddedDualDialogue block(script, found.GetEngineEmbed());
                // A block may lack a column; the null one is passed over and the other still gets
                // the leading.
                for (const std::shared_ptr<MQTelaText>& column : {block.GetLeftText(), block.GetRightText()}) {
                    if (column)
                        column->GetData().SetLineAdjustment(leadingIndex - 1);
                }
                // Measuring has to wait until both columns hold the new leading, and storing has
                // to follow it: the block object is local and ends with this pass, so its new
                // measure must reach the record first.
                block.Measure();
                block.StoreInRecord();
                at += 2;
            }
        }
        text->RelayoutDocument();
    }
    if (script != nullptr)
        script->SetBreakDialogueAndActionAtSentences(breakDialogueAndAction);
}

MQPageColors MQPageColors::Load(const MQMultiPageText& from)
{
    return MQPageColors{from.GetBackgroundColor(), from.GetData().GetForegroundColor(),
                        from.GetData().GetInvisiblesColor()};
}

void MQPageColors::Save(MQMultiPageText& to) const
{
    to.SetBackgroundColor(background);
    // A script takes its text and invisibles colours through its own setters; other texts get them
    // written straight into their data.
    if (auto* script = dynamic_cast<MQSPText*>(&to)) {
        script->SetForegroundColor(text);
        script->SetInvisiblesColor(invisibles);
        return;
    }
    to.GetData().SetForegroundColor(text);
    to.GetData().SetInvisiblesColor(invisibles);
}

MQMultiPageText* PageLayoutTextOf(MQTelaDocument& document)
{
    MQTextInterface* text = document.GetTextInterface();
    // A document without a text and one whose text has no pages both give null, as casting a null
    // pointer yields null.
    return dynamic_cast<MQMultiPageText*>(text);
}

void ApplyPageLayout(MQTelaDocument& document, MQDocumentMarginsPage& margins, const MQPageColors& colors,
                     const MQDocOptionsDataTransfer& options)
{
    MQMultiPageText& text = margins.GetText();
    // Declared before the three saves, so it covers them all; the guard that the options open for
    // a new leading nests inside it. The margins and colours go to the text of the margins page,
    // the options to the text they were loaded from, so the caller must have set up both from the
    // same one.
    const MQTextUpdateGuard batch(&text, true);
    margins.Save();
    colors.Save(text);
    options.Save();
    document.SetModified(true);
    if (MQDisplayMgr* displays = MQDisplayMgr::GetInstance()) {
        if (MQTextDisplay* display = displays->GetActiveTextDisplay())
            display->Redraw();
    }
}
