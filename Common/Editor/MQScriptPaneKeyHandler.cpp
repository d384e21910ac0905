#include "Common/Editor/MQScriptPaneKeyHandler.h"

#include "Common/Editor/MQTextDisplay.h"

#include "Common/WritingTools/MQSmartTypeMgr.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaDeactivator.h"

#include "Common/Framework/MQUndoGroup.h"

#include <optional>

namespace {

MQScriptPaneNavAltsHandler::AlternateStepper& Stepper()
{
    static MQScriptPaneNavAltsHandler::AlternateStepper stepper;
    return stepper;
}

} // namespace

MQScriptPaneKeyHandler::MQScriptPaneKeyHandler(const MQKeyEvent& event, std::unique_ptr<MQKeyHandler> fallback,
                                               MQTextDisplay* display, MQSPText& text)
    : mEvent(event), mFallback(std::move(fallback)), mDisplay(display), mText(text)
{
}

MQTextKeyEvent MQScriptPaneKeyHandler::MakeTextKeyEvent() const
{
    return MQTextKeyEvent(mEvent, mText.FindElementAt(MQSelectionRangeSpec()), &mText);
}

// ---- Navigation keys.

bool MQScriptPaneNavKeyHandler::Handle()
{
    if (MQSmartTypeMgr::Get().GetMode() != 0)
        return HandleInSmartTypeSession();
    return HandleNormally();
}

bool MQScriptPaneNavKeyHandler::HandleInSmartTypeSession()
{
    MQSmartTypeMgr& smartType = MQSmartTypeMgr::Get();
    // Without the popup on screen the key ends the list: a completion is taken.
    if (MQSmartTypeWindow* window = smartType.GetWindow(); window != nullptr && window->IsVisible())
        window->HandleKey(mEvent);
    else if (smartType.GetMode() == 1)
        smartType.Finish(true);
    else
        smartType.Dismiss();
    return true;
}

bool MQScriptPaneNavKeyHandler::HandleNormally()
{
    MQTextKeyEvent event = MakeTextKeyEvent();
    // The event already holds the selection's element.
    const MQElement& element = event.GetElement() ? *event.GetElement() : MQElement::DefaultElement();
    MQSmartTypeMgr& smartType = MQSmartTypeMgr::Get();
    smartType.SelectSession(&mText, element.GetType());
    if (smartType.HandleIdleKey(event))
        return true;
    return HandleFallback();
}

bool MQScriptPaneRightArrowKeyHandler::HandleInSmartTypeSession()
{
    MQSmartTypeMgr::Get().Finish(true);
    return true;
}

// ---- Tab.

bool MQScriptPaneTabKeyHandler::Handle()
{
    MQTextKeyEvent event = MakeTextKeyEvent();
    if (MQSmartTypeMgr::Get().HandleKey(event))
        return true;
    if (mEvent.IsCommandDown())
        return true;
    if (!mText.IsEmptyParenthetical() && !IsAtParagraphEnd())
        return true;
    {
        MQUndoGroup group(&mText, kUndoType, false);
        ApplyTabRule();
    }
    // A Tab into an empty cue offers the next speaker.
    mText.OfferSmartTypeAfterElementChange();
    return true;
}

bool MQScriptPaneTabKeyHandler::IsAtParagraphEnd() const
{
    const std::int32_t caret = mText.ResolveRange(MQSelectionRangeSpec()).start;
    const std::int32_t end = mText.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(caret))).end;
    if (caret == end)
        return true;
    return mText.GetElementTypeAt(MQRangeSpec(caret)) == MQElement::kParentheticalType && end == caret + 1
           && mText.CharAt(caret) == ')';
}

void MQScriptPaneTabKeyHandler::SetSelection(std::int32_t offset)
{
    if (mDisplay != nullptr)
        mDisplay->SetSelection(MQRangeSpec(offset), true);
    else
        mText.SetSelection(MQRangeSpec(offset), 1);
}

void MQScriptPaneTabKeyHandler::ApplyTabRule()
{
    const bool empty = mText.IsEmptyParenthetical();
    const MQElement element = mText.GetElementAt(MQSelectionRangeSpec());
    const std::int32_t nextType = element.GetFollowingType(mEvent.IsShiftDown(), empty);
    const MQElement* next = FindElementByType(mText.GetElementVector(), nextType);
    // A copy: applying an element may change the table the pointer is into.
    const std::optional<MQElement> target = next != nullptr ? std::optional<MQElement>(*next) : std::nullopt;
    if (!empty) {
        // A caret already at the paragraph's end stays, unannounced.
        const std::int32_t end = mText.ResolveRange(MQParagraphRangeSpec(1, MQSelectionRangeSpec())).end;
        const MQRange selection = mText.ResolveRange(MQSelectionRangeSpec());
        if (selection.start != end || selection.end != end)
            SetSelection(end);
        if (target) {
            // The Return and the element change are laid out and drawn once.
            MQTelaDeactivator hidden(mText);
            // The key's step holds nothing after the element change but the
            // atoms of its own edits: the change keeps only its formats.
            const MQScript::RangedFormatStep ranged(*mText.GetScript());
            mText.GetScript()->InsertParagraphWithElement(*target, true);
        } else {
            mText.InsertTextAt(MQString("\r"), MQSelectionRangeSpec(), false, 1);
        }
        mCreatedParagraph = true;
        if (mDisplay != nullptr)
            mDisplay->ScrollToSelection();
        return;
    }
    if (!target)
        return;
    MQTelaDeactivator hidden(mText);
    const MQScript::RangedFormatStep ranged(*mText.GetScript());
    mText.ChangeElement(*target, MQSelectionRangeSpec(), false, true);
}

// ---- Alternates.

void MQScriptPaneNavAltsHandler::SetAlternateStepper(AlternateStepper stepper)
{
    Stepper() = std::move(stepper);
}

bool MQScriptPaneNavAltsHandler::Handle()
{
    MQSPParagraphRun* run = mText.GetParagraphRunAt(mText.ResolveRange(MQSelectionRangeSpec()).start);
    if (run == nullptr || !run->HasAlts())
        return false;
    const auto c = static_cast<unsigned char>(mEvent.GetKey().GetCharacter() & 0x7f);
    if (c != '<' && c != '>')
        return false;
    if (Stepper())
        Stepper()(mText, *run, c == '>');
    return true;
}

// ---- Space.

bool MQScriptPaneSpaceKeyHandler::Handle()
{
    // No blank opens a paragraph; the text does not offer this space to
    // SmartType a second time.
    if (mText.IsEmptyParenthetical())
        return MQSmartTypeMgr::Get().HandleKey(mEvent);
    return mFallback != nullptr && mFallback->Handle();
}
