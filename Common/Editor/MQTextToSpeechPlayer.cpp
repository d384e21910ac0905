/*
 * Speaks a script one paragraph at a time by chaining callbacks: Start resolves a range and sets
 * the positions, SpeakNext hands one paragraph to the engine, and SpeechDone calls SpeakNext again
 * until the text or the selection runs out. mReadPosition marks where the next look begins, while
 * mCurrentPosition marks the paragraph last taken, from which skipping and going back move. Start
 * looks the display up afresh, and Notify drops it when its pane goes. The player must be owned by
 * a shared_ptr, because SpeakNext passes shared_from_this to the engine.
 */
#include "Common/Editor/MQTextToSpeechPlayer.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQEditorNotificationNames.h"
#include "Common/Editor/MQTextDisplay.h"

#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQString.h"

#include <algorithm>

namespace {

// Entry of the "Marrowquill" strings: read on from the top?
constexpr std::int32_t kEndOfScriptQuestion = 182;

// Compares byte by byte after Mac Roman upper-casing, so names of different sizes never match. The
// casts through unsigned char keep bytes above 127 from turning negative where char is signed.
bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (MQMacRoman::ToUpper(static_cast<unsigned char>(a[i])) != MQMacRoman::ToUpper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(MQMacRoman::ToUpper(static_cast<unsigned char>(c)));
    return text;
}

// "..." is read as a pause of its own.
std::string SpacedEllipses(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // Near the end of the text compare sees fewer than three characters and simply differs.
        // "Wait...what" becomes "Wait ... what"; a fourth dot is copied as it is.
        if (text.compare(i, 3, "...") == 0) {
            out += " ... ";
            i += 3;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

} // namespace

// An empty finder falls back to the active text display. mDisplay is filled by calling mFinder, so
// mFinder must stay declared before it in the class.
MQTextToSpeechPlayer::MQTextToSpeechPlayer(DisplayFinder finder)
    : mFinder(finder ? std::move(finder) : DisplayFinder(&MQDisplayMgr::ActiveTextDisplay)), mDisplay(mFinder())
{
    MQNotificationCenter& centre = MQNotificationCenter::GetInstance();
    centre.AddObserver(this, MQString(kEditingVoices));
    centre.AddObserver(this, MQString(MQNotificationNames::kTextPaneDestroyed));
}

MQTextToSpeechPlayer::~MQTextToSpeechPlayer()
{
    // A player that is already stopped leaves the shared engine alone, so destroying it does not
    // cut off speech it did not start.
    if (mState != kStopped)
        if (MQTextToSpeechEngine* engine = MQTextToSpeechEngine::GetInstance())
            engine->Stop();
    mState = kStopped;
    MQNotificationCenter::GetInstance().RemoveObserver(this, MQString(), nullptr);
}

MQSPText* MQTextToSpeechPlayer::Script() const
{
    // Null without a display, and also when the display shows a text that is not a script text.
    return mDisplay ? dynamic_cast<MQSPText*>(mDisplay->GetTelaText()) : nullptr;
}

bool MQTextToSpeechPlayer::IsPaused() const
{
    MQTextToSpeechEngine* engine = MQTextToSpeechEngine::GetInstance();
    return engine != nullptr && engine->IsPaused();
}

bool MQTextToSpeechPlayer::Start(const MQRangeSpec& range)
{
    mDisplay = mFinder();
    MQSPText* text = Script();
    if (text == nullptr || MQTextToSpeechEngine::GetInstance() == nullptr) {
        mState = kStopped;
        return false;
    }
    const MQRange r = text->ResolveRange(range);
    mReadPosition = r.start;
    mRangeEnd = r.end;
    mFollowed = mDisplay->GetCachedSelection();
    // A caret (start equal to end) reads on through the script, a real selection stops at its end.
    // While the engine is paused the earlier choice is kept.
    if (!IsPaused())
        mReadingSelection = r.start != r.end;
    // A copy, so a change of the skipped elements takes effect at the next Start.
    mSkipped = text->GetTextData().GetVoicePrefs().GetSkippedElements();
    mState = kPlaying;
    return SpeakNext();
}

// Walks back over dialogue and parentheticals to the nearest character cue. Any other element, or
// the top of the text, ends the walk with an empty name. The script is not checked here, so
// callers must have made sure there is one.
std::string MQTextToSpeechPlayer::SpeakerOf(std::int32_t paragraphStart) const
{
    MQSPText* text = Script();
    std::int32_t p = paragraphStart;
    while (p > 0) {
        // p is the start of a paragraph, so p - 1 lies in the one before it.
        const MQRange previous = text->ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(p - 1)));
        const std::int32_t type = text->GetElementAt(MQRangeSpec(previous.start)).GetType();
        if (type == MQElement::kCharacterType) {
            std::string cue = text->GetText(MQRangeSpec(previous.start, previous.end), false, true).str();
            // The cue without its extension: "MARY (V.O.)" is Mary.
            if (const std::size_t bracket = cue.find('('); bracket != std::string::npos)
                cue.erase(bracket);
            // Cutting "MARY (V.O.)" at the bracket leaves "MARY " with its space, which would fail
            // the size test in EqualsIgnoringCase.
            while (!cue.empty() && MQMacRoman::IsSpace(static_cast<unsigned char>(cue.back())))
                cue.pop_back();
            return cue;
        }
        if (type != MQElement::kDialogueType && type != MQElement::kParentheticalType)
            break;
        p = previous.start;
    }
    return std::string();
}

bool MQTextToSpeechPlayer::ShouldSpeak(const std::string& elementName) const
{
    MQSPText* text = Script();
    if (text != nullptr && text->GetScript() != nullptr) {
        // Dialogue is spoken even if the skipped set names it. Other names are looked up in upper
        // case, so the set has to hold them that way.
        const MQElement* dialogue = FindElementByType(text->GetScript()->GetElements().GetItems(), MQElement::kDialogueType);
        if (dialogue != nullptr && dialogue->GetName() == elementName)
            return true;
    }
    return mSkipped.count(Upper(elementName)) == 0;
}

void MQTextToSpeechPlayer::Finished()
{
    // Only the state changes here; listeners are told by SpeechDone or by the end of SpeakNext.
    mState = kStopped;
}

bool MQTextToSpeechPlayer::SpeakNext()
{
    MQSPText* text = Script();
    MQTextToSpeechEngine* engine = MQTextToSpeechEngine::GetInstance();
    if (text == nullptr || engine == nullptr) {
        Finished();
        return false;
    }
    const std::int32_t length = text->GetTextLength();
    // Reached on the call after the last paragraph was spoken, or after SetRangeToEnd. When the
    // remaining paragraphs are all skipped, the loop below runs out instead and no question is
    // asked.
    if (mReadPosition >= length) {
        const int answer = ShowAlert(MQString(MarrowquillString(kEndOfScriptQuestion)), MQString(), kMQButtonsYesNo,
                                     MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
        if (answer != kMQAnswerYes) {
            Finished();
            return false;
        }
        mReadPosition = 0;
    }
    MQVoiceSpec voice;
    MQSPTextData& data = text->GetTextData();
    while (mReadPosition < length) {
        const MQRange paragraph = text->ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(mReadPosition)));
        // This range gives the step to the next paragraph, the one above gives the words to speak.
        const MQRange whole = text->ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(mReadPosition)));
        const MQElement element = text->GetElementAt(MQRangeSpec(paragraph.start));
        const std::int32_t type = element.GetType();
        mCurrentPosition = mReadPosition;
        mCurrentEnd = mRangeEnd;
        // The + 1 guarantees progress even if the range comes back empty; otherwise the loop could
        // stay on one paragraph.
        mReadPosition = std::max(whole.end, mReadPosition + 1);
        // Only the start of a paragraph is tested. With paragraphs at 17 and 35 and a selection of
        // 20 to 30, the first is read whole and 35 ends the reading.
        if (mReadingSelection && mCurrentPosition >= mRangeEnd) {
            Finished();
            return false;
        }
        std::string actor;
        // Dialogue goes from cue to cast character to actor name, ignoring case; everything else
        // takes the narrator's actor. The actor is then looked up by exact name.
        if (type == MQElement::kDialogueType) {
            const std::string speaker = SpeakerOf(paragraph.start);
            for (const MQCharacter& member : data.GetSmartTypeCharacters()) {
                if (EqualsIgnoringCase(member.GetName(), speaker)) {
                    actor = member.GetActorName();
                    break;
                }
            }
        } else {
            actor = data.GetVoicePrefs().GetNarrator().GetActorName();
        }
        for (const MQActor& candidate : data.GetActors()) {
            if (candidate.GetName() == actor) {
                voice = candidate.GetVoiceSpec();
                break;
            }
        }
        // mReadPosition has already moved on, so the loop continues with the following paragraph.
        if (!ShouldSpeak(element.GetName()))
            continue;
        MQString said = text->GetText(MQRangeSpec(paragraph.start, paragraph.end), false, true);
        said.StraightenQuotes();
        std::string spoken = SpacedEllipses(said.str());
        // "INT. HOUSE - DAY" is spoken as "Interior HOUSE - DAY". The size test makes sure there
        // are four characters to compare and replace.
        if (type == MQElement::kSceneHeadingType && spoken.size() > 3) {
            const std::string head = Upper(spoken.substr(0, 4));
            if (head == "EXT.")
                spoken.replace(0, 4, "Exterior");
            else if (head == "INT.")
                spoken.replace(0, 4, "Interior");
        }
        if (mReadAlong) {
            mDisplay->SetSelection(MQRangeSpec(paragraph.start, paragraph.end), true);
            mDisplay->ScrollToRange(1, MQRangeSpec(paragraph.start, paragraph.end));
            mFollowed = {paragraph.start, paragraph.end};
        }
        // A failure ends the reading; the engine still reports the end
        // once, which posts the one "Finished Speaking".
        if (!engine->Speak(spoken, voice, shared_from_this())) {
            Finished();
            return false;
        }
        // One paragraph per call; SpeechDone carries the reading on.
        return true;
    }
    // Everything left is skipped: reading ends, and is reported as ended.
    Finished();
    MQNotificationCenter::GetInstance().PostNotification(kFinishedSpeaking);
    return false;
}

void MQTextToSpeechPlayer::SpeechDone()
{
    // A callback arriving once the state is kStopped starts no further paragraph, but is still
    // announced.
    if (mState != kStopped) {
        mState = kPlaying;
        SpeakNext();
    }
    MQNotificationCenter::GetInstance().PostNotification(kFinishedSpeaking);
}

// The positions are kept, so SkipParagraph and PreviousParagraph can stop first and still know
// where they are.
void MQTextToSpeechPlayer::Stop()
{
    if (mState != kStopped)
        if (MQTextToSpeechEngine* engine = MQTextToSpeechEngine::GetInstance())
            engine->Stop();
    mState = kStopped;
}

void MQTextToSpeechPlayer::Pause()
{
    MQTextToSpeechEngine* engine = MQTextToSpeechEngine::GetInstance();
    // The engine's own flag decides, not mState; a second Pause changes nothing.
    if (engine != nullptr && !engine->IsPaused()) {
        engine->Pause();
        mState = kPaused;
    }
}

void MQTextToSpeechPlayer::Resume()
{
    MQTextToSpeechEngine* engine = MQTextToSpeechEngine::GetInstance();
    if (engine != nullptr && engine->IsPaused()) {
        engine->Continue();
        mState = kPlaying;
    }
}

void MQTextToSpeechPlayer::SkipParagraph()
{
    Stop();
    MQSPText* text = Script();
    if (text == nullptr)
        return;
    // The end of the whole paragraph is the start of the next one. From the last paragraph this is
    // the end of the text, so Start leads to the question about reading from the top.
    mCurrentPosition = text->ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(mCurrentPosition))).end;
    mCurrentEnd = mCurrentPosition;
    text->SetSelection(MQRangeSpec(mCurrentPosition), 0);
    Start(MQRangeSpec(mCurrentPosition));
}

void MQTextToSpeechPlayer::PreviousParagraph()
{
    MQSPText* text = Script();
    if (text == nullptr)
        return;
    for (;;) {
        Stop();
        const std::int32_t s = text->ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(mCurrentPosition))).start;
        // From 40, with paragraphs at 17, 35 and 40, s - 1 is 39 and the result is 35. If that
        // element is skipped, the next round gives 17. Position 0 ends the search even when its
        // element is skipped.
        mCurrentPosition = s < 1 ? 0 : text->ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(s - 1))).start;
        const MQElement element = text->GetElementAt(MQRangeSpec(mCurrentPosition));
        if (ShouldSpeak(element.GetName()) || mCurrentPosition <= 0)
            break;
        mDisplay->SetSelection(MQRangeSpec(mCurrentPosition), true);
    }
    mCurrentEnd = mCurrentPosition;
    mDisplay->SetSelection(MQRangeSpec(mCurrentPosition), true);
    Start(MQRangeSpec(mCurrentPosition));
}

void MQTextToSpeechPlayer::ReadAll()
{
    Stop();
    Start(MQDocumentRangeSpec());
}

void MQTextToSpeechPlayer::SetRangeToEnd()
{
    // With the read position at the end, the next SpeakNext asks about starting over instead of
    // speaking.
    if (MQSPText* text = Script())
        mReadPosition = mRangeEnd = text->GetTextLength();
}

void MQTextToSpeechPlayer::Notify(const MQNotification& notification)
{
    if (notification.GetName() == kEditingVoices) {
        Stop();
        return;
    }
    // The cast goes through MQDisplayPane to get the MQSubject address to compare with. Stop comes
    // before the pointer is cleared, and the positions are reset because they were offsets into
    // that display's text.
    if (mDisplay != nullptr && notification.GetSubject() == static_cast<MQSubject*>(static_cast<MQDisplayPane*>(mDisplay))) {
        Stop();
        mDisplay = nullptr;
        mReadPosition = mRangeEnd = mCurrentPosition = mCurrentEnd = 0;
    }
}
