/*
 * Runs a spelling search as state kept in mWalker and mCheckRange. Reset builds both from the
 * current selection; FindNextProblem checks that range and goes on to the next one through Reset.
 * The replace, delete, learn and ignore methods move mCheckRange past the word they handled, so
 * the search does not stop there again. They act on the text's current selection, so a finding has
 * to be selected, as ShowRange does, before one of them is called. Notify follows the active pane
 * through Retarget and Detach, and without a walker the search finds nothing.
 */
#include "Common/Editor/MQSpellCheckDialog.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQTextDisplay.h"

#include "Common/WritingTools/MQSpellCheckedTextPane.h"
#include "Common/WritingTools/MQSpellWalker.h"

#include "Common/ScriptDocuments/MQScriptUtilities.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQSpellCheck.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Framework/MQUserLiason.h"
#include "Common/Framework/MQWaitCursor.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"

namespace {

// Entries of the "Marrowquill" strings.
constexpr std::int32_t kSelectionEndQuestion = 276;
constexpr std::int32_t kSelectionEndInformative = 277;
constexpr std::int32_t kCheckComplete = 278;
constexpr std::int32_t kTextEndQuestion = 279;
constexpr std::int32_t kTextEndInformative = 280;

constexpr const char* kActivePanelChanged = "Active Panel Changed";
// The constructor and destructor both loop over this list, so registration and removal stay
// matched; a name added here also needs a branch in Notify.
constexpr const char* kWatched[] = {MQNotificationNames::kSelectionChanged, MQNotificationNames::kPaneActivated,
                                    kActivePanelChanged, MQNotificationNames::kActiveDocumentChanged};

// A negative informative number means that the alert has no second text, as in the plain
// "complete" message.
int Ask(std::int32_t message, std::int32_t informative, int buttons)
{
    return ShowAlert(MQString(MarrowquillString(message)),
                     informative < 0 ? MQString() : MQString(MarrowquillString(informative)), buttons,
                     MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
}

} // namespace

// The lambda reads mDisplayFinder through this, but the base is constructed before that member, so
// the base may only store the lambda during construction and not call it.
MQSpellCheckDialog::MQSpellCheckDialog(DisplayFinder finder)
    : MQTelaFindReplace([this]() -> MQTextInterface* {
          MQTextDisplay* display = GetTargetDisplay();
          return display ? display->GetTextInterface() : nullptr;
      }),
      mDisplayFinder(finder ? std::move(finder) : DisplayFinder(&MQDisplayMgr::ActiveTextDisplay))
{
    for (const char* name : kWatched)
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(name));
}

MQSpellCheckDialog::~MQSpellCheckDialog()
{
    for (const char* name : kWatched)
        MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString(name));
}

MQTextDisplay* MQSpellCheckDialog::GetTargetDisplay() const
{
    return mDisplayFinder ? mDisplayFinder() : nullptr;
}

void MQSpellCheckDialog::Beep() const
{
    MQBeep();
}

void MQSpellCheckDialog::Select(std::int32_t start, std::int32_t end)
{
    SelectRange(MQRangeSpec(start, end));
}

// Rebuilds the search from the target's selection. mGoOnFromStart is used up here: it turns into
// mWrapped for this one round and is then cleared. Without a spell-checked pane or a text there is
// no walker afterwards, and callers have to test for that.
void MQSpellCheckDialog::Reset()
{
    mSelectionMode = false;
    mWrapped = false;
    mFinished = false;
    mWalker.reset();
    MQTextDisplay* display = GetTargetDisplay();
    auto* pane = dynamic_cast<MQSpellCheckedTextPane*>(display);
    MQTelaText* text = GetTargetText();
    if (pane != nullptr && text != nullptr) {
        const MQRange selection = GetSelectionRange();
        mCheckRange = selection;
        mLastRange = selection;
        mWalker = std::make_shared<MQTelaTextSpellMgr>(text, std::shared_ptr<MQIgnoreUncapPolicy>(pane->CreateIgnoreUncapPolicy()));
        // A selection is widened to whole paragraphs. The end is looked up at the last selected
        // position: for a selection of 5 to 30 that is 29, so a paragraph starting at 30 is not
        // drawn in.
        if (selection.start != selection.end) {
            mCheckRange = MQRange{
                text->ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(selection.start))).start,
                text->ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(std::max(selection.start, selection.end - 1)))).end};
            mSelectionMode = true;
        } else {
            // 2147483647 as the start is also the initial value of the ranges; it is turned into
            // position 0 before the paragraph lookup.
            if (mCheckRange.start == 2147483647)
                mCheckRange = MQRange{0, 0};
            mCheckRange = MQRange{text->ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(mCheckRange.start))).start,
                                  text->ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(mCheckRange.end))).end};
            if (mGoOnFromStart)
                mWrapped = true;
        }
        // The flag is cleared by the next Reset, but the mark stays while the search moves from
        // paragraph to paragraph. A mark of 0 thus still tells AskAtEnd, many paragraphs later,
        // that the search has already gone back to the beginning.
        if (mWrapped)
            mWrapMark = mCheckRange.start;
    } else {
        mWrapMark = -1;
    }
    mGoOnFromStart = false;
    if (mWalker)
        MQSpellWalker(*mWalker).SetInteractive(1);
}

// Each turn of the loop checks one range and either returns a finding or moves the selection and
// calls Reset for a new range. A returned finding is not passed yet: mCheckRange.start is left at
// its start, so calling again without skipping or changing the word can return it again.
MQSpellResult MQSpellCheckDialog::FindNextProblem()
{
    MQWaitCursor busy;
    while (mWalker) {
        MQTelaText* text = GetTargetText();
        if (text == nullptr)
            break;
        const MQRange selection = GetSelectionRange();
        // A finding before the search point (earlier in its sentence) was
        // passed already.
        const std::int32_t from = mCheckRange.start;
        for (const MQSpellResult& finding : MQSpellWalker(*mWalker).CheckRange(MQRangeSpec(mCheckRange.start, mCheckRange.end), 1)) {
            if (finding.range.start < from)
                continue;
            // The check range covers whole paragraphs, so findings in them that lie partly or
            // wholly outside the current selection are dropped here.
            if (mSelectionMode && (finding.range.start < selection.start || finding.range.end > selection.end))
                continue;
            mLastRange = finding.range;
            mCheckRange.start = finding.range.start;
            return finding;
        }
        // A selection ends after its single range; otherwise the question comes only when the
        // range reaches the end of the text.
        if (mCheckRange.end >= text->GetTextLength() || mSelectionMode) {
            const bool selectionMode = mSelectionMode;
            if (!AskAtEnd()) {
                Select(selection.end, selection.end);
                Reset();
                // Set after Reset, which clears it.
                mFinished = true;
                return MQSpellResult::None();
            }
            // After a selection the search goes on from its end as a bare caret, so the next Reset
            // leaves selection mode. After the end of the text it restarts at 0.
            if (selectionMode) {
                Select(selection.end, selection.end);
            } else {
                text->SetSelection(MQRangeSpec(0), 0);
                Select(0, 0);
            }
        } else {
            // Steps over the paragraph's end: after a range of 0 to 20 the caret goes to 21, and
            // Reset takes the paragraph found there.
            Select(mCheckRange.end + 1, mCheckRange.end + 1);
        }
        Reset();
    }
    return MQSpellResult::None();
}

bool MQSpellCheckDialog::AskAtEnd()
{
    if (mSelectionMode)
        return Ask(kSelectionEndQuestion, kSelectionEndInformative, kMQButtonsYesNo) == kMQAnswerYes;
    // The search has been round once, so it reports completion instead of offering the beginning
    // again. Clearing the mark lets a later search make that offer.
    if (mWrapMark == 0 || mWrapped) {
        Ask(kCheckComplete, -1, kMQButtonsOK);
        mWrapMark = -1;
        return false;
    }
    if (Ask(kTextEndQuestion, kTextEndInformative, kMQButtonsYesNo) == kMQAnswerYes) {
        // Read by the Reset that follows in FindNextProblem, which marks the new round as wrapped.
        mGoOnFromStart = true;
        return true;
    }
    return false;
}

void MQSpellCheckDialog::Notify(const MQNotification& notification)
{
    const MQString& name = notification.GetName();
    if (name == MQNotificationNames::kSelectionChanged) {
        MQTextDisplay* display = GetTargetDisplay();
        // Selection changes in other texts are ignored; only the subject of the target display's
        // own text counts.
        if (display != nullptr && notification.GetSubject() == static_cast<MQSubject*>(display->GetTextInterface()))
            SelectionChanged();
    } else if (name == MQNotificationNames::kActiveDocumentChanged) {
        MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
        // Only the loss of the last front document matters here; panes of another document are
        // handled by the activation names below.
        if (displays == nullptr || displays->GetFrontDocument() == nullptr)
            Detach();
    } else if (name == MQNotificationNames::kPaneActivated || name == kActivePanelChanged) {
        if (GetTargetDisplay() != nullptr)
            Retarget();
        else
            Detach();
    }
}

void MQSpellCheckDialog::Retarget()
{
    EnableStart(true);
    EnableChangeTo(true);
    EnableGuesses(true);
    // If the walker is still on this text and the selection has not moved, the search keeps its
    // place and the shown finding stays.
    if (TargetChanged(GetTarget())) {
        ShowProblemKind(MQSpellResult::kNoFinding);
        ClearSuggestions();
        Reset();
    }
}

// Dropping the walker makes the word actions return early and makes TargetChanged true, so the
// next Retarget starts afresh.
void MQSpellCheckDialog::Detach()
{
    SetChangeTo(MQString());
    ClearSuggestions();
    SetErrorWord(MQString());
    EnableLearn(false);
    EnableStart(false);
    EnableGuesses(false);
    EnableChangeTo(false);
    mWalker.reset();
}

// mLastRange is the selection seen by Reset or the last finding returned, so selecting that
// finding does not count as a change. A missing text or walker always does.
bool MQSpellCheckDialog::TargetChanged(MQTextInterface* text) const
{
    if (text == nullptr)
        return true;
    if (mWalker && mWalker->GetText() == text)
        return !(GetSelectionRange() == mLastRange);
    return true;
}

void MQSpellCheckDialog::ShowRange(const MQGenericRange<int>& range)
{
    Select(range.start, range.end);
    RevealSelection();
}

MQString MQSpellCheckDialog::GetSelectionText() const
{
    MQTextInterface* text = GetTarget();
    if (text == nullptr)
        return MQString();
    const MQRange selection = GetSelectionRange();
    return text->GetText(MQRangeSpec(selection.start, selection.end), false, true);
}

void MQSpellCheckDialog::ReplaceSelection(const MQString& replacement)
{
    if (!mWalker)
        return;
    // Read before the replacement, since the new bounds are worked out from the old positions.
    // Replacing 10 to 14 with six characters gives a start of 16 and moves the end by 2.
    const MQRange selection = GetSelectionRange();
    if (selection.start == selection.end) {
        Beep();
        return;
    }
    MQFindReplace::ReplaceSelection(GetSelectionText(), replacement);
    const std::int32_t length = static_cast<std::int32_t>(replacement.str().size());
    mCheckRange.start = selection.start + length;
    mCheckRange.end += selection.start + length - selection.end;
}

void MQSpellCheckDialog::ReplaceAll(const MQString& replacement)
{
    BeginSearch();
    if (!mWalker)
        return;
    const MQRange selection = GetSelectionRange();
    MQTelaText* text = GetTargetText();
    if (selection.start == selection.end || text == nullptr || text->IsReadOnly()) {
        Beep();
        return;
    }
    // The end moves by the change in the whole text's length: from 200 to 206, an end of 50
    // becomes 56.
    const std::int32_t before = text->GetTextLength();
    MQFindReplace::ReplaceAll(GetSelectionText(), replacement, true, true);
    mCheckRange.start = GetPosition();
    mCheckRange.end += text->GetTextLength() - before;
}

void MQSpellCheckDialog::DeleteSelection(bool withPrecedingCharacter)
{
    if (!mWalker)
        return;
    const MQRange selection = GetSelectionRange();
    MQTextInterface* text = GetTarget();
    if (selection.start == selection.end || text == nullptr) {
        Beep();
        return;
    }
    // With the preceding character, 10 to 13 becomes 9 to 13: the start goes to 9 and the end
    // drops by 4. At position 0 there is nothing before the word, so the start stays at 0.
    const std::int32_t from = withPrecedingCharacter ? std::max(0, selection.start - 1) : selection.start;
    text->DeleteRange(MQRangeSpec(from, selection.end));
    mCheckRange.start = from;
    mCheckRange.end -= selection.end - from;
}

void MQSpellCheckDialog::LearnSelection()
{
    if (!mWalker)
        return;
    SendUsageEvent(MQString("Learn Word"));
    std::string word = GetSelectionText().str();
    // Everything from the last period on is cut, so "etc." is learned as "etc".
    if (const std::size_t period = word.rfind('.'); period != std::string::npos)
        word.erase(period);
    MQSpellWalker(*mWalker).Learn(MQString(word));
    mCheckRange.start = GetSelectionRange().end;
}

void MQSpellCheckDialog::IgnoreAllSelection()
{
    if (!mWalker)
        return;
    SendUsageEvent(MQString("Ignore All"));
    MQSpellWalker(*mWalker).IgnoreAll(GetSelectionText());
    SkipSelection();
    // Tested again because SkipSelection is virtual and an override could have called Detach. The
    // visible text is invalidated because other occurrences of the word may be showing.
    if (mWalker)
        mWalker->InvalidateRange(MQVisibleRangeSpec(), true);
}

void MQSpellCheckDialog::IgnoreSelection()
{
    if (!mWalker)
        return;
    SendUsageEvent(MQString("Ignore Word"));
    // Records this one range, where IgnoreAllSelection passes on the word's text.
    MQSpellWalker(*mWalker).AddIgnoredRange(GetSelectionRange());
    SkipSelection();
    if (mWalker)
        mWalker->InvalidateRange(MQVisibleRangeSpec(), true);
}

void MQSpellCheckDialog::SkipSelection()
{
    if (!mWalker)
        return;
    const MQRange selection = GetSelectionRange();
    // The next search begins at the selection's end; with a bare caret there is nothing to skip,
    // and the range stays as it was.
    if (selection.start != selection.end)
        mCheckRange.start = selection.end;
    else
        Beep();
}
