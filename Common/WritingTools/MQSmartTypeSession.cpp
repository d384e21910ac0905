/*
 * Works out, from the caret in a script text, which part of the paragraph is being typed, which
 * list completes it and what gets inserted. The base session holds the common work: SetText wraps
 * the script's six lists, Parser keeps a parse of the caret's paragraph, and the part ends,
 * insertion and drawing are built on that parse. The scene heading, cue and transition sessions
 * vary the parser, the parts and the lists, while popup and suggestion go through the manager. A
 * text has to be set first. Caret and paragraph are read afresh on each call, so an offset taken
 * before typing may be stale afterwards.
 */
#include "Common/WritingTools/MQSmartTypeSession.h"

#include "Common/WritingTools/MQSmartTypeMgrImp.h"

#include "Common/ScriptDocuments/MQCharacterElement.h"
#include "Common/ScriptDocuments/MQDerivedListAdapter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSceneHeading.h"
#include "Common/ScriptDocuments/MQSmartTypeLists.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQTextElement.h"
#include "Common/ScriptDocuments/MQTextKeyEvent.h"

#include "Common/ScriptModel/MQMoreContinued.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQUndoGroup.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"

namespace {

// Undo kind of a separator completed before a list shows.
constexpr std::int32_t kUndoSeparator = 16;

// Copies the characters from start up to, not including, end. Each text position becomes one char,
// so an index into the result plus start is again a text offset; the caret arithmetic below
// depends on that.
std::string TextOf(const MQSPText& text, std::int32_t start, std::int32_t end)
{
    std::string out;
    // A reversed range must give 0 here: a negative difference cast to size_t would become a huge
    // reservation.
    out.reserve(static_cast<std::size_t>(end > start ? end - start : 0));
    for (std::int32_t i = start; i < end; ++i)
        out.push_back(static_cast<char>(text.CharAt(i)));
    return out;
}

MQRange ParagraphAt(const MQSPText& text, std::int32_t offset)
{
    return text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(offset)));
}

} // namespace

MQSmartTypeSession::MQSmartTypeSession(MQSmartTypeMgrImp& manager) : mManager(manager) {}

MQSmartTypeSession::~MQSmartTypeSession() = default;

// Also lets go of the text, so a later SetText with the same text does its full setup instead of
// returning early. The lists and the kept parse are not touched here.
void MQSmartTypeSession::Reset()
{
    mMode = kIdle;
    mText = nullptr;
    repeatCount = 0;
    firstLetter = 0;
    done = true;
    lastCaret = -1;
}

std::unique_ptr<MQTextElement> MQSmartTypeSession::NewParser() const
{
    return std::make_unique<MQTextElement>(ParagraphText());
}

bool MQSmartTypeSession::PreviewKey(MQTextKeyEvent&)
{
    return false;
}

std::string MQSmartTypeSession::GetPartText() const
{
    return ParagraphText();
}

bool MQSmartTypeSession::HandleTab(MQTextKeyEvent&)
{
    return false;
}

bool MQSmartTypeSession::HandleRightArrow()
{
    return false;
}

bool MQSmartTypeSession::HandleReturn()
{
    return false;
}

std::string MQSmartTypeSession::GetIdleGhostText() const
{
    return std::string();
}

void MQSmartTypeSession::SetGuess(const std::string&) {}

void MQSmartTypeSession::AppendSeparator(std::string&) const {}

bool MQSmartTypeSession::Guess()
{
    return false;
}

bool MQSmartTypeSession::IsAtPartEnd() const
{
    return false;
}

bool MQSmartTypeSession::KeepsTrailingSpaces() const
{
    return false;
}

// Parses again only when the paragraph text or the list sizes differ from those of the kept parse.
// The reference lasts until the next reparse, so don't hold it across typing or a caret move to
// another paragraph.
const MQTextElement& MQSmartTypeSession::Parser() const
{
    // Folds the six counts into one number in which position matters: a single entry in the times
    // of day gives 31, a single one in the transitions gives 1. Overflow merely wraps, as the type
    // is unsigned.
    std::size_t sizes = 0;
    for (const auto& list : {mCharacters.get(), mExtensions.get(), mSceneIntros.get(), mLocations.get(),
                             mTimesOfDay.get(), mTransitions.get()})
        sizes = sizes * 31 + static_cast<std::size_t>(list != nullptr ? list->GetCount() : 0);
    std::string text = ParagraphText();
    if (!mParser || text != mParsedText || sizes != mParsedListSizes) {
        mParser = NewParser();
        mParsedText = std::move(text);
        mParsedListSizes = sizes;
    }
    return *mParser;
}

void MQSmartTypeSession::SetText(MQSPText* text)
{
    if (text == mText)
        return;
    // The order matters: the parse of the old text is dropped first, and since Reset clears mText,
    // the new text can only be stored after it.
    ForgetParse();
    Reset();
    mText = text;
    if (text == nullptr)
        return;
    MQSPTextData& data = text->GetTextData();
    mCharacters = std::make_unique<MQDerivedListAdapter<MQNameObject, MQCharacter>>(data.GetSmartTypeCharacters());
    mExtensions = std::make_unique<MQDerivedListAdapter<MQNameObject, MQNameObject>>(data.GetSmartTypeExtensions());
    mSceneIntros = std::make_unique<MQDerivedListAdapter<MQNameObject, MQNameObject>>(data.GetSmartTypeSceneIntros());
    mLocations = std::make_unique<MQDerivedListAdapter<MQNameObject, MQNameObject>>(data.GetSmartTypeLocations());
    mTimesOfDay = std::make_unique<MQDerivedListAdapter<MQNameObject, MQNameObject>>(data.GetSmartTypeTimesOfDay());
    mTransitions = std::make_unique<MQDerivedListAdapter<MQNameObject, MQNameObject>>(data.GetSmartTypeTransitions());
}

// The type of the element at the caret, or 0 without a text or an element.
std::int32_t MQSmartTypeSession::GetElementType() const
{
    if (mText == nullptr)
        return 0;
    const MQElement* element = mText->FindElementAt(MQRangeSpec(Caret()));
    return element != nullptr ? element->GetType() : 0;
}

void MQSmartTypeSession::UpdatePartKindFromCaret()
{
    if (mText == nullptr)
        return;
    partKind = Parser().GetCompletionKind(Caret() - ParagraphStart());
}

// With a range selected, its start counts as the caret.
std::int32_t MQSmartTypeSession::Caret() const
{
    return mText != nullptr ? mText->SelectionRange().start : 0;
}

std::int32_t MQSmartTypeSession::ParagraphStart() const
{
    return mText != nullptr ? ParagraphAt(*mText, Caret()).start : 0;
}

std::string MQSmartTypeSession::ParagraphText() const
{
    if (mText == nullptr)
        return std::string();
    const MQRange paragraph = ParagraphAt(*mText, Caret());
    return TextOf(*mText, paragraph.start, paragraph.end);
}

// The parser counts from the paragraph's start, the text from its own. With a paragraph at 100 and
// the caret at 103, the parser is asked about 3; if it answers 5, the part ends at 105.
std::int32_t MQSmartTypeSession::GetPartEnd(bool keepSpaces) const
{
    const std::int32_t start = ParagraphStart();
    return start + Parser().GetPartEnd(Caret() - start, keepSpaces);
}

// Types at the end of the part, wherever in it the caret stood, and replaces nothing, so the text
// passed is what is still missing after the typed letters. The separator is added only while
// completing.
void MQSmartTypeSession::InsertCompletion(const std::string& text)
{
    if (mText == nullptr)
        return;
    std::string inserted = text;
    if (mMode == kCompleting)
        AppendSeparator(inserted);
    mText->SetSelection(MQRangeSpec(GetPartEnd(KeepsTrailingSpaces())), 0);
    mText->TypeText(MQString(inserted));
}

void MQSmartTypeSession::CompleteSeparator()
{
    if (mText == nullptr || GetElementType() != MQElement::kSceneHeadingType)
        return;
    // The cast holds because the scene heading session's NewParser builds an MQSceneHeading; the
    // session in use has to match the element at the caret.
    const auto& heading = static_cast<const MQSceneHeading&>(Parser());
    const MQSPTextData& data = mText->GetTextData();
    const std::string missing = heading.GetRemainingSeparator(Caret() - ParagraphStart(), data.GetSceneIntroSeparator(),
                                                              data.GetTimeOfDaySeparator());
    if (missing.empty())
        return;
    MQUndoGroup group(mText, kUndoSeparator, false);
    mText->TypeText(MQString(missing));
}

void MQSmartTypeSession::Draw(const std::string& text)
{
    if (mText == nullptr)
        return;
    const std::string ghost = mManager.GetGhostText(text);
    // With nothing to suggest, the previous suggestion has to go, or it would stay beside text it
    // no longer fits.
    if (ghost.empty()) {
        mManager.EraseSuggestion();
        return;
    }
    const bool keep = GetElementType() == MQElement::kSceneHeadingType;
    mManager.DrawSuggestion(*mText, ghost, GetPartEnd(keep));
}

// Tests the boundary by the element at the caret, not by the session's class. For a cue ANNA
// starting at 50 it is true at 54 only; a cue ending in a closing parenthesis gives false at every
// caret, and an empty cue gives true.
bool MQSmartTypeSession::IsAtEndOfPart() const
{
    if (mText == nullptr)
        return false;
    const std::int32_t type = GetElementType();
    if (type == MQElement::kCharacterType) {
        // A cue ends its part at its end, unless it is closed.
        const std::string text = ParagraphText();
        return Caret() == ParagraphStart() + static_cast<std::int32_t>(text.size())
               && (text.empty() || text.back() != ')');
    }
    if (type != MQElement::kSceneHeadingType)
        return false;
    return Parser().IsAtNextPartStart(Caret() - ParagraphStart());
}

// Closes what is open before something else happens: an element list is dropped without a choice,
// a completion is finished as accepted, and other modes are left alone.
void MQSmartTypeSession::Interrupt()
{
    if (mMode == kElementList)
        mManager.Cancel();
    else if (mMode == kCompleting)
        mManager.Finish(true);
}

// ---- Scene headings.

std::int32_t MQSceneHeadingSmartTypeSession::GetCurrentPart() const
{
    if (mText == nullptr)
        return kNoPart;
    const MQTextElement& heading = Parser();
    if (heading.IsEmpty())
        return GetDefaultPart();
    return heading.GetPartAt(Caret() - ParagraphStart());
}

// Takes the first list that has entries, in the order of a heading: intro, location, then time.
// Time is also the answer when all three are empty, so its list may have nothing to offer.
std::int32_t MQSceneHeadingSmartTypeSession::GetDefaultPart() const
{
    if (mSceneIntros && mSceneIntros->GetCount() > 0)
        return kIntroPart;
    if (mLocations && mLocations->GetCount() > 0)
        return kLocationPart;
    return kTimePart;
}

MQNameListAdapter* MQSceneHeadingSmartTypeSession::GetList(std::int32_t kind) const
{
    if (kind == kTimePart)
        return mTimesOfDay.get();
    if (kind == kIntroPart)
        return mSceneIntros.get();
    return mLocations.get();
}

// GetPartText and CompleteSeparator cast the parser to MQSceneHeading, so this must go on
// returning that type.
std::unique_ptr<MQTextElement> MQSceneHeadingSmartTypeSession::NewParser() const
{
    return std::make_unique<MQSceneHeading>(*mText, ParagraphText());
}

std::string MQSceneHeadingSmartTypeSession::GetPartText() const
{
    const auto& heading = static_cast<const MQSceneHeading&>(Parser());
    if (partKind == kLocationPart)
        return heading.GetLocation();
    if (partKind == kIntroPart)
        return heading.GetIntro();
    return heading.GetTimeOfDay();
}

bool MQSceneHeadingSmartTypeSession::HandleTab(MQTextKeyEvent& event)
{
    if (!mManager.IsEnabledForEvent(event) || ParagraphText().empty())
        return false;
    partText.clear();
    return mManager.OfferListAtPartEnd(event);
}

// Only an intro is followed by a separator. With ". " as the script's separator, INT becomes "INT.
// " and the location can be typed at once.
void MQSceneHeadingSmartTypeSession::AppendSeparator(std::string& text) const
{
    if (partKind == kIntroPart && mText != nullptr)
        text += mText->GetTextData().GetSceneIntroSeparator();
}

// Only the paragraph's end counts, so a caret between intro and location gives false;
// IsAtEndOfPart is the test that knows the inner boundaries.
bool MQSceneHeadingSmartTypeSession::IsAtPartEnd() const
{
    if (mText == nullptr)
        return false;
    return Caret() == ParagraphAt(*mText, Caret()).end;
}

// ---- Character cues.

void MQCharacterSmartTypeSession::Reset()
{
    MQSmartTypeSession::Reset();
    mGuess.clear();
}

std::int32_t MQCharacterSmartTypeSession::GetCurrentPart() const
{
    if (mText == nullptr)
        return kNoPart;
    const std::string text = ParagraphText();
    if (text.empty())
        return GetDefaultPart();
    return Parser().GetPartAt(Caret() - ParagraphStart());
}

// Names come first; without any, extensions are the answer even if that list is empty too.
std::int32_t MQCharacterSmartTypeSession::GetDefaultPart() const
{
    return mCharacters && mCharacters->GetCount() > 0 ? kNamePart : kExtensionPart;
}

MQNameListAdapter* MQCharacterSmartTypeSession::GetList(std::int32_t kind) const
{
    return kind == kNamePart ? mCharacters.get() : mExtensions.get();
}

// GetPartText casts the parser to MQCharacterElement, so this must go on returning that type.
std::unique_ptr<MQTextElement> MQCharacterSmartTypeSession::NewParser() const
{
    return std::make_unique<MQCharacterElement>(ParagraphText(), mText->GetSmartTypeLists(),
                                                mText->GetMoreContinued().GetDialogueTop());
}

bool MQCharacterSmartTypeSession::PreviewKey(MQTextKeyEvent& event)
{
    const MQKey key = event.GetKey();
    if (!key.IsCharacterKey() || key.GetCharacter() != '(' || event.IsCommandDown())
        return false;
    return StartExtension(event);
}

std::string MQCharacterSmartTypeSession::GetPartText() const
{
    const auto& cue = static_cast<const MQCharacterElement&>(Parser());
    return partKind == kNamePart ? cue.GetName() : cue.GetExtension();
}

// A pending guess takes the Tab first. Otherwise, if the setting allows it, Tab after a name opens
// an extension by adding " (" and forces a new suggestion.
bool MQCharacterSmartTypeSession::HandleTab(MQTextKeyEvent&)
{
    if (InsertGuess())
        return true;
    if (ParagraphText().empty() || GetCurrentPart() != kNamePart || !mManager.GetSettings().tabToExtension)
        return false;
    const std::int32_t start = ParagraphStart();
    // Either end will do: that of the name without its trailing spaces, or that of the paragraph,
    // so a caret after "ANNA " still qualifies.
    if (GetPartEnd(false) != Caret() && Caret() != start + static_cast<std::int32_t>(ParagraphText().size()))
        return false;
    mManager.InsertEntry(" (");
    mManager.UpdateSuggestion(true);
    return true;
}

// Answers false even when a guess went in, so the Return is not reported as used up and can still
// do its own work after the name.
bool MQCharacterSmartTypeSession::HandleReturn()
{
    InsertGuess();
    return false;
}

// The guess shows only while the cue is empty; typing hides it without clearing it.
std::string MQCharacterSmartTypeSession::GetIdleGhostText() const
{
    return ParagraphText().empty() ? mGuess : std::string();
}

namespace {

// The nearest cue before the offset, searching back: its paragraph start
// (-1 for none), its name, and whether a scene heading lay between.
struct FoundCue {
    std::int32_t position = -1;
    std::string name;
    bool crossedHeading = false;
};

// Steps back one paragraph at a time. A cue with nothing left once its extension is stripped is
// passed over, and a heading met on the way stays noted whether or not a cue is found. A negative
// offset finds nothing.
FoundCue FindCueBefore(const MQSPText& text, std::int32_t from)
{
    FoundCue found;
    for (std::int32_t at = from; at >= 0;) {
        const MQRange paragraph = ParagraphAt(text, at);
        const std::int32_t type = text.GetElementTypeAt(MQRangeSpec(paragraph.start));
        if (type == MQElement::kCharacterType) {
            std::string name =
                MQCharacterElement::StripExtension(TextOf(text, paragraph.start, paragraph.end), true);
            if (!name.empty()) {
                found.position = paragraph.start;
                found.name = name;
                return found;
            }
        } else if (type == MQElement::kSceneHeadingType) {
            found.crossedHeading = true;
        }
        // The offset before a paragraph's start lies in the paragraph above; for the first
        // paragraph it is -1, which ends the loop.
        at = paragraph.start - 1;
    }
    return found;
}

} // namespace

// Guesses who speaks in an empty cue. With ANNA at 100, BEN at 200 and the caret at 300, the first
// search finds BEN and the second, from 199, finds ANNA, who is guessed. If the second finds no
// cue, the first name stands. A scene heading crossed in either search, or a name the manager does
// not know, means no guess.
bool MQCharacterSmartTypeSession::Guess()
{
    mGuess.clear();
    if (mText == nullptr || !mManager.GetSettings().guessCharacters)
        return false;
    const std::int32_t caret = Caret();
    // One before the caret, so that from the start of a new cue the search begins in the paragraph
    // above it.
    const FoundCue first = FindCueBefore(*mText, caret > 0 ? caret - 1 : caret);
    std::string name = first.name;
    bool crossed = first.crossedHeading;
    // In an exchange the speaker two cues back speaks next.
    if (first.position > 0 && !first.crossedHeading) {
        const FoundCue second = FindCueBefore(*mText, first.position - 1);
        crossed = second.crossedHeading;
        if (second.position >= 0)
            name = second.name;
    }
    if (first.position - 1 <= 0 || crossed || !mManager.IsKnownCharacter(*mText, name))
        return false;
    // Stored before drawing, because Draw asks the manager for the ghost text again.
    SetGuess(name);
    Draw(partText);
    return true;
}

bool MQCharacterSmartTypeSession::IsAtPartEnd() const
{
    if (mText == nullptr)
        return false;
    return Parser().IsAtNextPartStart(Caret() - ParagraphStart());
}

// Goes only into an empty paragraph, so it never mixes with typed letters. The guess is cleared
// after typing, which keeps a second Tab or Return from inserting it again.
bool MQCharacterSmartTypeSession::InsertGuess()
{
    if (mText == nullptr || !ParagraphText().empty() || mGuess.empty())
        return false;
    mManager.EraseSuggestion();
    mText->TypeText(MQString(mGuess));
    done = true;
    mGuess.clear();
    return true;
}

// Puts the caret before the script's continued mark if the cue has one, else at the paragraph's
// end. With "ANNA (CONT'D)" at 50 and the mark "(CONT'D)", the mark is found at 5 and the caret
// goes to 55 rather than 63.
void MQCharacterSmartTypeSession::MoveCaretToNameEnd()
{
    std::string paragraph = ParagraphText();
    // Only the copy is changed, so a mark with a straight apostrophe is also found in a cue typed
    // with a curly one. The length stays the same, so the index found still fits the text.
    StraightenQuotesRange(paragraph.begin(), paragraph.end());
    const std::string top = mText->GetMoreContinued().GetDialogueTop();
    const std::int32_t start = ParagraphStart();
    // Searching for an empty string succeeds at 0, which would send the caret to the start of the
    // cue.
    const std::size_t at = top.empty() ? std::string::npos : paragraph.find(top);
    const std::int32_t caret = at != std::string::npos ? start + static_cast<std::int32_t>(at)
                                                       : start + static_cast<std::int32_t>(paragraph.size());
    mText->SetSelection(MQRangeSpec(caret), 0);
}

// The caret is moved first because the tests after it look at the caret's place. What is missing
// of " (" is then typed, and the extension list is offered for the new part.
bool MQCharacterSmartTypeSession::StartExtension(MQTextKeyEvent& event)
{
    MoveCaretToNameEnd();
    if (!mManager.IsEnabledForEvent(event) || !IsAtEndOfPart())
        return false;
    const std::int32_t caret = Caret();
    const std::int32_t start = ParagraphStart();
    const bool hasExtension = ParagraphText().find('(') != std::string::npos;
    std::string inserted;
    // At the paragraph's start a tab stands for the missing character, so no space is added there:
    // an empty cue gets "(", ANNA gets " (", and "ANNA " gets "(".
    const char before = caret > start ? static_cast<char>(mText->CharAt(caret - 1)) : '\t';
    if (!hasExtension) {
        if (before != '\t' && before != ' ')
            inserted += ' ';
        inserted += '(';
    }
    if (!inserted.empty())
        mText->TypeText(MQString(inserted));
    // Typing may have moved the caret into another part. The kind has to be renewed before
    // GetPartText, which chooses between name and extension by it.
    UpdatePartKind();
    partText = GetPartText();
    mManager.ShowPartList(partText);
    const std::int32_t now = Caret();
    // The length is tested first, since at the end of the text there is no character to look at.
    if (now < mText->GetTextLength() && mText->CharAt(now) == '(') {
        mText->TypeText(MQString(" "));
        mText->SetSelection(MQRangeSpec(now), 0);
    }
    return true;
}

// ---- Transitions.

MQNameListAdapter* MQTransitionSmartTypeSession::GetList(std::int32_t) const
{
    // The kind is ignored, as there is one list for the whole transition.
    return mTransitions.get();
}

// There are no inner boundaries to consider, so the parser is not asked.
bool MQTransitionSmartTypeSession::IsAtPartEnd() const
{
    if (mText == nullptr)
        return false;
    return Caret() == ParagraphAt(*mText, Caret()).end;
}
