/*
 * Checks pending ranges of a text for spelling and turns the findings into adornments. Ranges
 * enter the queue through AddRange, from the constructor, from a change of the auto-check option
 * and from notifications. ProcessStep looks at the option and then runs the base class's step;
 * ProcessRange widens a range to whole paragraphs and marks or unmarks it, with SetMark as the one
 * place that writes the style. The script variant adds words to ignore and switches itself off
 * when its script is destroyed.
 */
#include "Common/WritingTools/MQAutoSpellChecker.h"

#include "Common/WritingTools/MQSpellWalker.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSmartTypeWords.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQSpellCheck.h"
#include "TelaText/Common/MQSpellCheckDocData.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextAttributeAccess.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"
#include "Common/Framework/MQTextUpdateGuard.h"

#include <algorithm>

namespace {

// The rate handed to the repeating timer: one step every 500 ms.
constexpr double kStepsPerSecond = 2.0;

// Registration and the comparison in Notify both go through this upcast, so they see the same
// subject pointer whatever the layout of the text's base classes.
MQSubject* SubjectOf(MQTextInterface* text)
{
    return static_cast<MQSubject*>(text);
}

} // namespace

// Reading the option here means the first step sees no change and does not queue the document for
// it. Without a timer factory no invoker is made, and this class then starts no steps of its own.
MQSpellCheckProcessor::MQSpellCheckProcessor(MQTextInterface* text, std::shared_ptr<MQSpellCheck> manager,
                                             bool registered)
    : MQTextProcessor(text, registered), mManager(std::move(manager))
{
    StartSpellCheckEngine();
    mAutoCheckSeen = GetSpellCheckOption(MQSpellCheckOption::kAutoCheck);
    if (MQPeriodicActionFactory* timers = MQPeriodicActionFactory::GetInstance())
        mInvoker = timers->CreateAtRateRepeating(this, kStepsPerSecond);
}

MQSpellCheckProcessor::~MQSpellCheckProcessor() = default;

bool MQSpellCheckProcessor::HasWork() const
{
    if (!IsEnabled())
        return false;
    const MQRangeRegion pending = GetCurrentRegion().Intersection(GetVisibleRange());
    if (pending.empty())
        return false;
    if (pending.size() > 1)
        return true;
    const MQRange typed = GetText()->ResolveRange(MQWordRangeSpec(MQSelectionRangeSpec(), false));
    return !(pending.front() == typed);
}

// The option is polled here rather than observed. mAutoCheckSeen changes before the base step, so
// ProcessRange already works with the new value. The whole document is queued because turning the
// option off has to clear old marks everywhere.
void MQSpellCheckProcessor::ProcessStep(std::int32_t budget)
{
    if (IsEnabled()) {
        const bool autoCheck = GetSpellCheckOption(MQSpellCheckOption::kAutoCheck);
        if (autoCheck != mAutoCheckSeen) {
            mAutoCheckSeen = autoCheck;
            AddRange(GetDocumentRange(), false);
        }
    }
    MQTextProcessor::ProcessStep(budget);
}

std::vector<MQSpellResult> MQSpellCheckProcessor::CheckRange(const MQRangeSpec& range, std::int32_t mode) const
{
    return mManager ? MQSpellWalker(*mManager).CheckRange(range, mode) : std::vector<MQSpellResult>{};
}

void MQSpellCheckProcessor::RedrawVisible()
{
    GetText()->InvalidateView();
}

// The range is changed in place to whole paragraphs, cut at the text's length, so the caller gets
// back what was really covered. A text that is not an MQTelaText is left alone.
void MQSpellCheckProcessor::ProcessRange(MQRange& range, std::vector<MQRange>& redo)
{
    auto* text = dynamic_cast<MQTelaText*>(GetText());
    if (text == nullptr)
        return;
    const MQRange first = text->ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(range.start)));
    // The end is exclusive, so the last character decides the paragraph: for 10..20 position 19 is
    // resolved, and a paragraph starting at 20 is not drawn in. The max keeps an empty range at
    // its start.
    const MQRange last = text->ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(std::max(range.start, range.end - 1))));
    range = MQRange{std::min(first.start, range.start), std::max(last.end, range.end)};
    range.end = std::min(range.end, text->GetTextLength());
    // Lives until the method returns, so it spans the marking on both branches.
    const MQTextUpdateGuard batch(text, false);
    if (!mAutoCheckSeen)
        SetMark(*text, range, false);
    else
        CheckAndMark(*text, range.start, range.end, redo);
}

// p is the position up to which the marks are settled. For 0..30 with one finding 5..9 away from
// the caret, MarkOne clears 0..5, marks 5..9 and returns 9, and the last SetMark clears 9..30.
// Without a manager old marks stay as they are.
void MQSpellCheckProcessor::CheckAndMark(MQTelaText& text, std::int32_t start, std::int32_t end,
                                         std::vector<MQRange>& redo)
{
    if (!mManager)
        return;
    const MQSpellWalker walker(*mManager);
    walker.SetInteractive(0);
    std::int32_t p = start;
    for (const MQSpellResult& finding : walker.CheckRange(MQRangeSpec(start, end), 0)) {
        if (!finding.IsFinding())
            break;
        p = MarkOne(text, p, finding, redo);
    }
    SetMark(text, MQRange{p, end}, false);
}

// Returns the new settled position. An empty selection that touches the finding, ends included,
// counts as typing: for 5..9 a caret at 9 holds the mark back and a caret at 10 does not. A
// non-empty selection does not hold it back.
std::int32_t MQSpellCheckProcessor::MarkOne(MQTelaText& text, std::int32_t from, const MQSpellResult& finding,
                                            std::vector<MQRange>& redo)
{
    const MQRange selection = GetSelectionRange();
    const MQRange found{finding.range.start, finding.range.end};
    if (selection.start != selection.end || selection.start < found.start || selection.start > found.end) {
        // Findings overlap (a repeat that is also misspelled): never unmark
        // backwards over what was just marked.
        if (from < found.start)
            SetMark(text, MQRange{from, found.start}, false);
        SetMark(text, found, true);
        // A finding that lies inside one already marked must not move the position back.
        return std::max(from, found.end);
    }
    // The word being typed: checked again once the caret leaves it.
    const MQRange word = text.ResolveRange(MQWordRangeSpec(MQRangeSpec(found.start, found.end), false));
    if (word.start >= word.end)
        return from;
    SetMark(text, word, false);
    // The word goes on the redo list for a later check. The settled position stays where it was,
    // so the next finding or the closing SetMark also clears the text before this word.
    redo.push_back(word);
    return from;
}

// Writes only where the style differs, which keeps unchanged text out of the dirty ranges. A range
// of mixed styles reads as inconsistent and is rewritten even if its value matches.
void MQSpellCheckProcessor::SetMark(MQTelaText& text, const MQRange& range, bool marked)
{
    if (range.start >= range.end)
        return;
    MQTextAttributeAccess access(text);
    const MQRangeSpec spec(range.start, range.end);
    const MQTextAttributeAccess::Reading<std::int32_t> now = access.GetAdornmentStyle(spec);
    const std::int32_t wanted = marked ? kMisspellingAdornment : 0;
    if (now.consistent && now.value == wanted)
        return;
    AddDirtyRange(range);
    access.SetAdornmentStyle(MQTextAttributeAccess::OptionalValue{wanted, true}, 0, spec);
}

MQAutoSpellChecker::MQAutoSpellChecker(MQTextInterface* text, std::shared_ptr<MQSpellCheck> manager)
    : MQSpellCheckProcessor(text, std::move(manager), true)
{
    if (const std::shared_ptr<MQSpellCheck>& walker = GetManager()) {
        walker->SetAdopted(0);
        MQSpellWalker(*walker).AddObserver(this);
        // A document of its own towards the engine, with the words it
        // ignores.
        if (MQSpellCheckDocData* data = walker->GetDocData()) {
            // Data that already has a tag keeps it; 0 means none has been given yet.
            if (data->GetTag() == 0)
                data->SetTag(NewSpellDocumentTag());
            const std::set<std::string>& words = data->GetIgnoredWords();
            MQSpellWalker(*walker).ApplyIgnoredWords(std::vector<std::string>(words.begin(), words.end()));
        }
    }
    MQNotificationCenter& centre = MQNotificationCenter::GetInstance();
    centre.AddObserver(this, MQString(MQSpellingInvalidateRangeMessage::kName), SubjectOf(text));
    centre.AddObserver(this, MQString(kSpellingOptionsChanged));
    SetEnabled(true);
    AddRange(GetDocumentRange(), false);
}

MQAutoSpellChecker::~MQAutoSpellChecker()
{
    MQNotificationCenter& centre = MQNotificationCenter::GetInstance();
    centre.RemoveObserver(this, MQString(MQSpellingInvalidateRangeMessage::kName), nullptr);
    centre.RemoveObserverForName(this, MQString(kSpellingOptionsChanged));
    if (const std::shared_ptr<MQSpellCheck>& walker = GetManager())
        MQSpellWalker(*walker).RemoveObserver(this);
}

// A range message counts only when it is about this text and comes from this checker's manager,
// from no manager, or from another manager that is adopted. A change of the options queues the
// whole document.
void MQAutoSpellChecker::Notify(const MQNotification& notification)
{
    const MQString& name = notification.GetName();
    if (name == MQSpellingInvalidateRangeMessage::kName) {
        if (notification.GetSubject() != SubjectOf(GetText()))
            return;
        const auto* message = dynamic_cast<const MQSpellingInvalidateRangeMessage*>(notification.GetMessage());
        if (message == nullptr)
            return;
        MQSpellCheck* sender = message->GetManager();
        if (sender != GetManager().get() && sender != nullptr && sender->GetAdopted() == 0)
            return;
        MQRange range = message->GetRange();
        const MQRange document = GetDocumentRange();
        // The start is clamped first and then bounds the end, so the range cannot turn inside out:
        // in a document 0..100, 90..150 becomes 90..100 and 120..150 becomes the empty 100..100.
        range.start = std::clamp(range.start, document.start, document.end);
        range.end = std::clamp(range.end, range.start, document.end);
        AddRange(range, message->GetFlag());
    } else if (name == kSpellingOptionsChanged) {
        AddRange(GetDocumentRange(), true);
    }
}

MQString MQAutoSpellChecker::RangeText(const MQRange& range) const
{
    return GetText()->GetText(MQRangeSpec(range.start, range.end), false, true);
}

void MQAutoSpellChecker::InvalidateVisible()
{
    if (const std::shared_ptr<MQSpellCheck>& walker = GetManager())
        walker->InvalidateRange(MQVisibleRangeSpec(), true);
}

// The old mark stays on the text after the manager's words change, so the visible range is
// invalidated to have it checked again. The other ignore and learn methods end the same way.
void MQAutoSpellChecker::IgnoreRange(const MQRange& range)
{
    if (const std::shared_ptr<MQSpellCheck>& walker = GetManager())
        MQSpellWalker(*walker).AddIgnoredRange(range);
    InvalidateVisible();
}

void MQAutoSpellChecker::IgnoreAllInRange(const MQRange& range)
{
    if (const std::shared_ptr<MQSpellCheck>& walker = GetManager())
        MQSpellWalker(*walker).IgnoreAll(RangeText(range));
    InvalidateVisible();
}

void MQAutoSpellChecker::LearnRange(const MQRange& range)
{
    if (const std::shared_ptr<MQSpellCheck>& walker = GetManager())
        MQSpellWalker(*walker).Learn(RangeText(range));
    InvalidateVisible();
}

void MQAutoSpellChecker::IgnoreSelection()
{
    IgnoreRange(GetSelectionRange());
}

MQSpellResult MQAutoSpellChecker::FindNextInRange(const MQRange& range)
{
    const std::shared_ptr<MQSpellCheck>& walker = GetManager();
    return walker ? MQSpellWalker(*walker).FindNext(MQRangeSpec(range.start, range.end), 0) : MQSpellResult::None();
}

void MQAutoSpellChecker::SetInteractive0()
{
    SetInteractiveSpellCheck(0);
}

// Without a script mScript stays null, no observer is registered, and the destructor has none to
// remove.
MQSPAutoSpellChecker::MQSPAutoSpellChecker(MQSPText* text, std::shared_ptr<MQSpellCheck> manager)
    : MQAutoSpellChecker(text, std::move(manager)), mScriptText(text)
{
    if (text != nullptr && text->GetScript() != nullptr) {
        mScript = text->GetScript();
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(kMQScriptDestroyedNotification), mScript);
    }
    UpdateSpellingCache();
}

MQSPAutoSpellChecker::~MQSPAutoSpellChecker()
{
    if (mScript != nullptr)
        MQNotificationCenter::GetInstance().RemoveObserver(this, MQString(kMQScriptDestroyedNotification), mScript);
}

// When the script is destroyed both pointers are cleared, so neither UpdateSpellingCache nor the
// destructor uses them afterwards. Names not handled here go on to the base class.
void MQSPAutoSpellChecker::Notify(const MQNotification& notification)
{
    const MQString& name = notification.GetName();
    if (name == kUpdateSpellingCache) {
        UpdateSpellingCache();
    } else if (name == kMQScriptDestroyedNotification) {
        SetEnabled(false);
        mScript = nullptr;
        mScriptText = nullptr;
    } else {
        MQAutoSpellChecker::Notify(notification);
    }
}

// Does nothing once the script is gone or while no engine is available. The document's ignored
// words are passed on under its own tag.
void MQSPAutoSpellChecker::UpdateSpellingCache()
{
    if (mScriptText == nullptr || !IsSpellCheckEngineAvailable())
        return;
    LearnSmartTypeWords(mScriptText);
    const MQSpellCheckDocData& data = mScriptText->GetSpellCheckDocData();
    for (const std::string& word : data.GetIgnoredWords())
        IgnoreWordInSpellDocument(word, data.GetTag());
}
