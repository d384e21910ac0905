/*
 * Completes cues, scene headings and transitions while the writer types, and keeps the word lists
 * that feed the completion. A key goes first to HandleKey, which may consume it, then to KeyTyped,
 * which starts or continues a completion from the text as it now stands; the session's done flag
 * and mExpectedCaret carry the outcome from the one to the other. One session per kind of element
 * is made on demand, and mSession points at the current one, whose mode decides how a key is read.
 * The popup and the grey suggestion both draw on Matches, which caches positions in a list, so
 * code that changes a list calls ForgetMatches. LearnParagraph and RebuildList fill the lists,
 * stored with the script's text data.
 */
#include "Common/WritingTools/MQSmartTypeMgrImp.h"

#include "Common/Navigator/MQScriptCast.h"

#include "Common/ScriptDocuments/MQAltCommands.h"
#include "Common/ScriptDocuments/MQCharacterElement.h"
#include "Common/ScriptDocuments/MQDerivedListAdapter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSceneHeading.h"
#include "Common/ScriptDocuments/MQSmartTypeLists.h"
#include "Common/ScriptDocuments/MQSmartTypeOffer.h"
#include "Common/ScriptDocuments/MQSmartTypeWords.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQTextKeyEvent.h"

#include "Common/ScriptModel/MQAltManager.h"
#include "Common/ScriptModel/MQMoreContinued.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQGraphicsFactory.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQWaitCursor.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <utility>

namespace {

// Undo kinds: an entry typed for the writer, an element chosen from the list.
constexpr std::int32_t kUndoEntry = 4;
constexpr std::int32_t kUndoElement = 1008;

// The source named by a list query without a list.
constexpr const char* kSourceName = "Common/MQSmartTypeMgrImp";

// LoadPreferences and SavePreferences share these keys, so a changed key loses the setting stored
// under the old one.
constexpr const char* kPrefCharacter = "SmartType Character";
constexpr const char* kPrefSceneHeading = "SmartType Scene Heading";
constexpr const char* kPrefTransition = "SmartType Transition";
constexpr const char* kPrefUseWindow = "SmartType Use SmartType Window";
constexpr const char* kPrefAlphabetize = "SmartType Alphabetize SmartType";
constexpr const char* kPrefGuess = "SmartType Guess Characters";
constexpr const char* kPrefColor = "SmartType Color";
constexpr const char* kPrefWindowRect = "SmartType Window Rect";
constexpr const char* kPrefAutoPosition = "SmartType Auto Position Window";
constexpr const char* kPrefTabToExtension = "SmartType Tab To Character Extension";

// The labels of the lists of the part kinds 0 to 4.
constexpr const char* kListLabels[] = {"Characters", "Extensions", "Scene Intros", "Locations", "Times of Day"};

// The painter lives in a function static, so it exists from the first use on and is shared by all
// managers. It is empty until SetSuggestionPainter is called, which is why the drawing code tests
// it before the call.
MQSmartTypeMgrImp::SuggestionPainter& Painter()
{
    static MQSmartTypeMgrImp::SuggestionPainter painter;
    return painter;
}

// The range is half open. A range whose end lies before its start gives an empty string, since the
// reserve is held at 0 and the loop does not run.
std::string TextOf(const MQSPText& text, const MQRange& range)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(std::max(range.end - range.start, 0)));
    for (std::int32_t i = range.start; i < range.end; ++i)
        out.push_back(static_cast<char>(text.CharAt(i)));
    return out;
}

// With a selection of several paragraphs this is the one where the selection starts.
MQRange ParagraphAtCaret(const MQSPText& text)
{
    return text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(text.SelectionRange().start)));
}

std::string Trimmed(std::string text)
{
    Trim(text);
    return text;
}

// Both sides of a comparison pass through here, so case and curly quotes make no difference: a
// typed straight apostrophe finds an entry stored with a curly one.
unsigned char FoldForMatch(unsigned char c)
{
    return StraightQuote(MQMacRoman::ToUpper(c));
}

// Null gives 0, a type that SessionFor has no case for, so it leads to the default session.
std::int32_t TypeOf(const MQElement* element)
{
    return element != nullptr ? element->GetType() : 0;
}

// Spelling ignores the word in the script, in all its cases.
void IgnoreInScript(MQSPText& script, const std::string& word)
{
    IgnoreWordInAllCases(script.GetSpellCheckDocData(), MQString(word));
}

// Centres a 200 by 150 window across the screen and leaves a third of the spare height above it.
// On the 1024 by 768 fallback that gives x = (1024 - 200) / 2 = 412 and y = (768 - 150) / 3 = 206.
MQRect DefaultWindowRect()
{
    // Without a screen (no graphics yet) a standard one serves.
    MQRect screen(0, 0, 1024, 768);
    if (MQGraphicsFactory::GetInstance() != nullptr) {
        const MQRect visible = MQGraphics::GetScreenVisibleRect(0, true);
        // An empty visible rectangle counts as no screen, so the fallback stays.
        if (visible.size.width > 0 && visible.size.height > 0)
            screen = visible;
    }
    return MQRect(screen.origin.x + (screen.size.width - 200) / 2, screen.origin.y + (screen.size.height - 150) / 3,
                  200, 150);
}

// What the script text asks of SmartType, answered by the installed manager.
class MQSmartTypeMgrOffer : public MQSmartTypeOffer {
public:
    bool IsEnabledFor(std::int32_t elementType) const override
    {
        return MQSmartTypeMgr::Get().IsEnabledFor(elementType);
    }
    void ShowListAtSelection(MQSPText& text) override { MQSmartTypeMgr::Get().ShowListAtSelection(text); }
    bool HandleKey(MQTextKeyEvent& event) override { return MQSmartTypeMgr::Get().HandleKey(event); }
    void KeyTyped(MQTextKeyEvent& event) override { MQSmartTypeMgr::Get().KeyTyped(event); }
    std::int32_t GetMode() const override { return MQSmartTypeMgr::Get().GetMode(); }
    bool IsWindowVisible() const override { return MQSmartTypeMgr::Get().IsWindowVisible(); }
    void MouseDown(MQSPText& text) override
    {
        // The running mode is dismissed before the new session is selected, because Dismiss works
        // on the current session and would otherwise act on the one under the click.
        MQSmartTypeMgr& manager = MQSmartTypeMgr::Get();
        if (manager.GetMode() != MQSmartTypeSession::kIdle)
            manager.Dismiss();
        manager.SelectSession(&text, text.GetElementTypeAt(MQRangeSpec(text.SelectionRange().start)));
    }
    bool ShowAlternates(MQSPText& text) override { return MQSmartTypeMgr::Get().ShowAlternates(text); }
};

} // namespace

// ---- Making and installing.

MQSmartTypeMgrImp::MQSmartTypeMgrImp()
{
    mSettings.windowRect = DefaultWindowRect();
}

MQSmartTypeMgrImp::~MQSmartTypeMgrImp() = default;

// Hands ownership of the manager to MQSmartTypeMgr and returns a plain reference to it.
// Preferences and window are not there yet; Startup provides them, and until then the methods work
// with a null mWindow.
MQSmartTypeMgrImp& MQSmartTypeMgrImp::Install()
{
    auto manager = std::make_unique<MQSmartTypeMgrImp>();
    // Taken before the move, which leaves the local pointer empty but the object at the same
    // address.
    MQSmartTypeMgrImp& installed = *manager;
    MQSmartTypeMgr::SetInstance(std::move(manager));
    MQSmartTypeOffer::SetInstance(std::make_unique<MQSmartTypeMgrOffer>());
    return installed;
}

// Preferences come first, so the settings are in place when MakeWindow runs. The offer is
// installed here just when Install or another caller has not set one.
void MQSmartTypeMgrImp::Startup()
{
    LoadPreferences();
    mWindow = MakeWindow();
    if (MQSmartTypeOffer::GetInstance() == nullptr)
        MQSmartTypeOffer::SetInstance(std::make_unique<MQSmartTypeMgrOffer>());
    mStarted = true;
}

void MQSmartTypeMgrImp::SetSuggestionPainter(SuggestionPainter painter)
{
    Painter() = std::move(painter);
}

// ---- Settings.

void MQSmartTypeMgrImp::LoadPreferences()
{
    // These two fields get a fixed value before the reads; the others go into their reads with the
    // value they already hold, the window rectangle with the default from the constructor.
    mSettings.characters = true;
    mSettings.color = MQColor::kGranite;
    const MQPreference prefs;
    prefs.GetBool(MQString(kPrefCharacter), mSettings.characters);
    prefs.GetBool(MQString(kPrefSceneHeading), mSettings.sceneHeadings);
    prefs.GetBool(MQString(kPrefTransition), mSettings.transitions);
    prefs.GetBool(MQString(kPrefUseWindow), mSettings.useWindow);
    prefs.GetBool(MQString(kPrefAlphabetize), mSettings.alphabetize);
    prefs.GetBool(MQString(kPrefGuess), mSettings.guessCharacters);
    prefs.GetColor(MQString(kPrefColor), mSettings.color);
    prefs.GetWindowFrame(MQString(kPrefWindowRect), mSettings.windowRect);
    prefs.GetBool(MQString(kPrefAutoPosition), mSettings.autoPosition);
    prefs.GetBool(MQString(kPrefTabToExtension), mSettings.tabToExtension);
}

void MQSmartTypeMgrImp::SavePreferences() const
{
    const MQPreference prefs;
    prefs.SetBool(MQString(kPrefCharacter), mSettings.characters);
    prefs.SetBool(MQString(kPrefSceneHeading), mSettings.sceneHeadings);
    prefs.SetBool(MQString(kPrefTransition), mSettings.transitions);
    prefs.SetBool(MQString(kPrefUseWindow), mSettings.useWindow);
    prefs.SetBool(MQString(kPrefAlphabetize), mSettings.alphabetize);
    prefs.SetBool(MQString(kPrefGuess), mSettings.guessCharacters);
    prefs.SetColor(MQString(kPrefColor), mSettings.color);
    prefs.SetWindowFrame(MQString(kPrefWindowRect), mSettings.windowRect);
    prefs.SetBool(MQString(kPrefAutoPosition), mSettings.autoPosition);
    prefs.SetBool(MQString(kPrefTabToExtension), mSettings.tabToExtension);
}

// Three element types have a setting of their own; for the rest SmartType is off.
bool MQSmartTypeMgrImp::IsEnabledFor(std::int32_t elementType) const
{
    switch (elementType) {
    case MQElement::kCharacterType: return mSettings.characters;
    case MQElement::kSceneHeadingType: return mSettings.sceneHeadings;
    case MQElement::kTransitionType: return mSettings.transitions;
    default: return false;
    }
}

// The element carried by the event decides. Without one the current session's type stands in, and
// without a session the answer is no.
bool MQSmartTypeMgrImp::IsEnabledForEvent(const MQTextKeyEvent& event) const
{
    if (event.GetElement() != nullptr)
        return IsEnabledFor(event.GetElement()->GetType());
    return mSession != nullptr && IsEnabledFor(mSession->GetElementType());
}

// ---- Lists.

bool AddUniqueEntry(const std::string& text, MQNameListAdapter& list, MQSPText& script)
{
    // Pieces cut from a paragraph may be empty, for instance a heading without a time of day, so
    // callers pass them on unchecked.
    if (text.empty())
        return false;
    // The comparison ignores case and the first spelling wins: with "Kitchen" in the list,
    // "KITCHEN" is refused and the entry keeps its form.
    for (std::int32_t i = 0; i < list.GetCount(); ++i)
        if (EqualsIgnoringCase(list.GetAt(i)->GetNameRef(), text))
            return false;
    // New entries go to the end, so the order in which callers add them, such as the order by
    // frequency from RebuildList, is kept. FindBestMatch depends on that order.
    list.InsertAt(list.GetCount(), MQNameObject(text));
    IgnoreInScript(script, text);
    return true;
}

namespace {

MQDerivedListAdapter<MQNameObject, MQNameObject> Names(std::vector<MQNameObject>& list)
{
    return MQDerivedListAdapter<MQNameObject, MQNameObject>(list);
}

} // namespace

// Keeps the script's own continued mark out of the list. The straightened copy serves just for
// that comparison; the entry is stored with the quotes it came with.
void MQSmartTypeMgrImp::AddExtension(const std::string& text, MQSPText& script)
{
    std::string straight = text;
    StraightenQuotesRange(straight.begin(), straight.end());
    if (EqualsIgnoringCase(straight, script.GetMoreContinued().GetDialogueTop()))
        return;
    auto list = Names(script.GetTextData().GetSmartTypeExtensions());
    AddUniqueEntry(text, list, script);
}

// One fixed location text is refused whatever its case; the others go through the duplicate check.
void MQSmartTypeMgrImp::AddLocation(const std::string& text, MQSPText& script)
{
    if (EqualsIgnoringCase(text, kUnlearnedLocation))
        return;
    auto list = Names(script.GetTextData().GetSmartTypeLocations());
    AddUniqueEntry(text, list, script);
}

// Adds a name while keeping what is already recorded about the character: if the previous list
// knows the name, its whole record is taken over, not just the name. The previous list must not be
// the live one, since push_back may move the elements that the loop refers to.
void MQSmartTypeMgrImp::MergeCharacter(const std::string& name, MQSPText& script,
                                       const std::vector<MQCharacter>& previous)
{
    if (name.empty())
        return;
    std::vector<MQCharacter>& characters = script.GetTextData().GetSmartTypeCharacters();
    for (const MQCharacter& record : previous) {
        if (!EqualsIgnoringCase(record.GetName(), name))
            continue;
        const bool present = std::any_of(characters.begin(), characters.end(), [&](const MQCharacter& c) {
            return MQNameObject::NameEquals(c, record);
        });
        if (!present) {
            characters.push_back(record);
            IgnoreInScript(script, record.GetName());
        }
        // The first record with this name settles the matter, also when it was already present and
        // nothing was added.
        return;
    }
    // No earlier record has the name, so a new one is made from the name alone.
    MQDerivedListAdapter<MQNameObject, MQCharacter> list(characters);
    AddUniqueEntry(name, list, script);
}

void MQSmartTypeMgrImp::AddCharacter(const std::string& name, MQSPText& script)
{
    // A copy: the merge appends to the list it walks.
    const std::vector<MQCharacter> own = script.GetTextData().GetSmartTypeCharacters();
    MergeCharacter(name, script, own);
}

// Splits a finished paragraph into its parts and adds each to its own list. A heading feeds
// locations, intros and times of day, a cue feeds characters and extensions, and a transition is
// stored whole. Other element types teach nothing.
void MQSmartTypeMgrImp::LearnParagraph(const std::string& text, MQSPText& script, std::int32_t elementType)
{
    // Matches recognises a list by its address and count, so the cache is dropped before the lists
    // change.
    ForgetMatches();
    MQSPTextData& data = script.GetTextData();
    if (elementType == MQElement::kSceneHeadingType) {
        const MQSceneHeading heading(script, text);
        AddLocation(Trimmed(heading.GetLocation()), script);
        auto intros = Names(data.GetSmartTypeSceneIntros());
        AddUniqueEntry(heading.GetIntro(), intros, script);
        auto times = Names(data.GetSmartTypeTimesOfDay());
        AddUniqueEntry(heading.GetTimeOfDay(), times, script);
    } else if (elementType == MQElement::kTransitionType) {
        auto transitions = Names(data.GetSmartTypeTransitions());
        AddUniqueEntry(Trimmed(text), transitions, script);
    } else if (elementType == MQElement::kCharacterType) {
        AddCharacter(MQCharacterElement::StripExtension(text, true), script);
        AddExtension(MQCharacterElement::ExtractExtension(text, true), script);
    }
}

// The cue may carry an extension; it is stripped first, since the list holds bare names.
bool MQSmartTypeMgrImp::IsKnownCharacter(MQSPText& script, const std::string& cue) const
{
    const std::string name = MQCharacterElement::StripExtension(cue, true);
    const std::vector<MQCharacter>& characters = script.GetTextData().GetSmartTypeCharacters();
    return std::any_of(characters.begin(), characters.end(),
                       [&](const MQCharacter& c) { return EqualsIgnoringCase(c.GetName(), name); });
}

// Collects the parts of one kind from the whole script and orders them by how often they occur,
// then lets SetList replace the old list. Entries that no longer occur in the script drop out this
// way.
void MQSmartTypeMgrImp::RebuildList(MQSPText& script, std::int32_t listType)
{
    const MQWaitCursor busy;
    // The comparisons rest on the numeric order of the list kinds: characters and extensions
    // first, then the three heading lists up to times of day, then transitions.
    const std::int32_t elementType = listType <= kExtensionList   ? MQElement::kCharacterType
                                     : listType <= kTimeOfDayList ? MQElement::kSceneHeadingType
                                                                  : MQElement::kTransitionType;
    std::vector<MQNameCount> counts;
    // Counts by exact spelling. "Kitchen" five times and "KITCHEN" twice are two counts here;
    // after the sort "Kitchen" comes first, and the duplicate check in SetList, which ignores
    // case, then refuses the other.
    const auto count = [&](const std::string& piece, std::int32_t initial) {
        if (piece.empty())
            return;
        for (MQNameCount& counted : counts) {
            if (counted.GetName() == piece) {
                // A cast name arrives with an initial count of 0. It must not raise the count of a
                // name that has cues, and if it is new it stays at 0 and sorts behind the names
                // with cues.
                if (initial > 0)
                    counted.Add();
                return;
            }
        }
        counts.emplace_back(piece, initial);
    };
    // A negative next start ends the walk.
    for (std::int32_t start = 0; start >= 0; start = script.NextParagraphStart(start)) {
        if (script.GetElementTypeAt(MQRangeSpec(start)) != elementType)
            continue;
        const std::string text = TextOf(script, script.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(start))));
        std::string piece;
        switch (listType) {
        case kExtensionList: piece = MQCharacterElement::ExtractExtension(text, true); break;
        case kSceneIntroList: piece = MQSceneHeading::ExtractIntro(text, true); break;
        case kLocationList: piece = MQSceneHeading::ExtractLocation(text, true); break;
        case kTimeOfDayList: piece = MQSceneHeading::ExtractTimeOfDay(text); break;
        case kTransitionList: piece = Trimmed(text); break;
        default: piece = MQCharacterElement::StripExtension(text, true); break;
        }
        count(piece, 1);
    }
    // The cast adds the non-speaking characters, who have no cue.
    if (listType == kCharacterList && script.GetScript())
        for (const MQCastEntry& entry : MQScriptCast(script.GetScript()).GetScriptCast())
            count(entry.name, 0);
    // The sort is stable, so names that occur equally often keep the order in which the script
    // first uses them.
    std::stable_sort(counts.begin(), counts.end(),
                     [](const MQNameCount& a, const MQNameCount& b) { return a.GetCount() > b.GetCount(); });
    std::vector<std::string> names;
    names.reserve(counts.size());
    for (const MQNameCount& counted : counts)
        names.push_back(counted.GetName());
    SetList(script, names, listType);
}

// Replaces one list as a whole. A list type outside the known range is treated as the character
// list.
void MQSmartTypeMgrImp::SetList(MQSPText& script, const std::vector<std::string>& names, std::int32_t listType)
{
    ForgetMatches();
    MQSPTextData& data = script.GetTextData();
    if (listType == kCharacterList || listType < kCharacterList || listType > kTransitionList) {
        // A copy taken before the clear, so that MergeCharacter can find the old records and carry
        // them over for the names that remain.
        const std::vector<MQCharacter> previous = data.GetSmartTypeCharacters();
        data.GetSmartTypeCharacters().clear();
        for (const std::string& name : names)
            MergeCharacter(name, script, previous);
        return;
    }
    std::vector<MQNameObject>* list = nullptr;
    switch (listType) {
    case kExtensionList: list = &data.GetSmartTypeExtensions(); break;
    case kSceneIntroList: list = &data.GetSmartTypeSceneIntros(); break;
    case kLocationList: list = &data.GetSmartTypeLocations(); break;
    case kTimeOfDayList: list = &data.GetSmartTypeTimesOfDay(); break;
    default: list = &data.GetSmartTypeTransitions(); break;
    }
    // The list is emptied and refilled through the adding functions, so duplicates, the continued
    // mark and the unlearned location are filtered as they are in learning.
    list->clear();
    auto adapter = Names(*list);
    for (const std::string& name : names) {
        if (listType == kExtensionList)
            AddExtension(name, script);
        else if (listType == kLocationList)
            AddLocation(name, script);
        else
            AddUniqueEntry(name, adapter, script);
    }
}

// Changes the text inside the entries of the five plain lists. The character list is left out;
// RenameCharacter handles it and calls this for the rest.
void MQSmartTypeMgrImp::ReplaceInLists(const std::string& oldName, const std::string& newName, MQSPText& script)
{
    // A changed name leaves address and count of a list as they were, so Matches could not notice
    // the change by itself.
    ForgetMatches();
    MQSPTextData& data = script.GetTextData();
    for (std::vector<MQNameObject>* list :
         {&data.GetSmartTypeSceneIntros(), &data.GetSmartTypeLocations(), &data.GetSmartTypeTransitions(),
          &data.GetSmartTypeTimesOfDay(), &data.GetSmartTypeExtensions()}) {
        for (MQNameObject& entry : *list) {
            std::string name = entry.GetName();
            ReplaceAll(name, oldName, newName, false, true);
            entry.SetName(name);
        }
    }
}

// Renames within the names, so a character whose name merely contains the old one is changed too.
// The other lists follow when at least one character really changes.
void MQSmartTypeMgrImp::RenameCharacter(const std::string& oldName, const std::string& newName, MQSPText& script)
{
    if (oldName.empty())
        return;
    std::vector<MQCharacter>& characters = script.GetTextData().GetSmartTypeCharacters();
    bool changed = false;
    for (MQCharacter& character : characters) {
        const std::string name = character.GetName();
        if (FindText(name, oldName, true) < 0)
            continue;
        std::string renamed = name;
        ReplaceAll(renamed, oldName, newName, false, true);
        // Finding the old name is not enough: if the replacement leaves the name as it was,
        // neither the other lists nor the order is touched.
        if (renamed == name)
            continue;
        character.SetName(renamed);
        ReplaceInLists(oldName, newName, script);
        changed = true;
    }
    // Sorting moves entries, and cached matches are positions. ReplaceInLists has dropped the
    // cache by now, since changed is set just after a call to it.
    if (changed)
        std::stable_sort(characters.begin(), characters.end(), MQNameObject::NameLess);
}

// Not a plain query: it makes the session for this element current, which can hide the popup and
// erase the suggestion.
std::string MQSmartTypeMgrImp::GetListLabel(MQSPText& script, const MQElement& element)
{
    SelectSession(&script, element.GetType());
    if (element.GetType() != MQElement::kSceneHeadingType && element.GetType() != MQElement::kCharacterType)
        return std::string();
    const std::int32_t kind = mSession->GetCurrentPart();
    // The part kind indexes the label table directly, so a kind outside 0 to 4, such as no part at
    // all, gives an empty label.
    return kind >= 0 && kind <= 4 ? kListLabels[kind] : std::string();
}

// Compares byte by byte after folding, so "jo" matches "JOHN". An empty typed text matches nothing
// here; Matches treats it separately and takes all entries.
bool MQSmartTypeMgrImp::IsPrefixMatch(const std::string& candidate, const std::string& typed)
{
    if (typed.empty() || typed.size() > candidate.size())
        return false;
    for (std::size_t i = 0; i < typed.size(); ++i)
        if (FoldForMatch(static_cast<unsigned char>(candidate[i])) != FoldForMatch(static_cast<unsigned char>(typed[i])))
            return false;
    return true;
}

const std::vector<std::int32_t>& MQSmartTypeMgrImp::Matches(const MQNameListAdapter& list,
                                                            const std::string& partText) const
{
    // A list counts as unchanged when address and count agree. An entry altered in place is not
    // seen, hence the calls to ForgetMatches. The returned reference is to the cache, so a later
    // call with another part overwrites it.
    const bool same = &list == mMatchedList && list.GetCount() == mMatchedCount;
    if (same && partText == mMatchedPart)
        return mMatches;
    // A longer part matches only entries the shorter one did.
    const bool narrows = same && !mMatchedPart.empty() && partText.size() > mMatchedPart.size()
                         && partText.compare(0, mMatchedPart.size(), mMatchedPart) == 0;
    std::vector<std::int32_t> found;
    // Going from "J" to "JO" tests just the entries found for "J". Deleting a letter or typing a
    // different one takes the full scan below.
    if (narrows) {
        for (const std::int32_t i : mMatches)
            if (IsPrefixMatch(list.GetAt(i)->GetNameRef(), partText))
                found.push_back(i);
    } else {
        for (std::int32_t i = 0; i < list.GetCount(); ++i)
            if (partText.empty() || IsPrefixMatch(list.GetAt(i)->GetNameRef(), partText))
                found.push_back(i);
    }
    // Replaced after the scan, because the narrowing loop still reads the old positions.
    mMatches = std::move(found);
    mMatchedList = &list;
    mMatchedCount = list.GetCount();
    mMatchedPart = partText;
    return mMatches;
}

// Takes the first match in list order, not in the alphabetical order the popup may show. Without a
// session or a list it throws, so callers check GetList first. An empty part gives an empty
// result, although Matches would return the whole list.
std::string MQSmartTypeMgrImp::FindBestMatch(const std::string& partText) const
{
    const MQNameListAdapter* list = mSession != nullptr ? mSession->GetList(mSession->partKind) : nullptr;
    if (list == nullptr)
        throw MQAssert(__LINE__, kSourceName);
    if (partText.empty())
        return std::string();
    const std::vector<std::int32_t>& matches = Matches(*list, partText);
    return matches.empty() ? std::string() : list->GetAt(matches.front())->GetName();
}

// Turns the matches into rows for the popup. Where the element at the caret is set in all caps the
// names are capitalised, so they look as the text will. Sorting affects these rows and not the
// list itself.
MQSmartTypeItems MQSmartTypeMgrImp::FilterList(const MQNameListAdapter& list, const std::string& partText) const
{
    const MQElement* element = nullptr;
    if (mSession != nullptr && mSession->GetText() != nullptr)
        element = mSession->GetText()->FindElementAt(MQRangeSpec(mSession->Caret()));
    const bool allCaps = element != nullptr && (element->GetFontSpec().GetStyle() & MQFontSpec::kAllCaps) != 0;
    const std::vector<std::int32_t>& matches = Matches(list, partText);
    MQSmartTypeItems items;
    items.reserve(matches.size());
    for (const std::int32_t i : matches) {
        std::string name = list.GetAt(i)->GetNameRef();
        if (allCaps)
            ToUpperRange(name.begin(), name.end());
        items.emplace_back(std::move(name));
    }
    // A single row equal to the typed text has nothing left to complete. With "JOHN" typed and
    // JOHN the sole match the result is empty; with JOHNNY also listed both rows stay.
    if (items.size() == 1 && items.front().GetName() == partText)
        return MQSmartTypeItems();
    if (mSettings.alphabetize)
        std::stable_sort(items.begin(), items.end(), [](const MQSmartTypeListItem& a, const MQSmartTypeListItem& b) {
            return CompareIgnoringCase(a.GetName(), b.GetName()) < 0;
        });
    return items;
}

// ---- Sessions.

MQSmartTypeSession& MQSmartTypeMgrImp::SessionFor(std::int32_t elementType)
{
    // The pointer argument is null and passes just the type to make. Each slot is filled at first
    // use and then kept, so a session keeps its state while another one is current.
    const auto make = [this](std::unique_ptr<MQSmartTypeSession>& slot, auto* kind) -> MQSmartTypeSession& {
        using Kind = std::remove_pointer_t<decltype(kind)>;
        if (!slot)
            slot = std::make_unique<Kind>(*this);
        return *slot;
    };
    switch (elementType) {
    case MQElement::kTransitionType:
        return make(mTransitionSession, static_cast<MQTransitionSmartTypeSession*>(nullptr));
    case MQElement::kCharacterType:
        return make(mCharacterSession, static_cast<MQCharacterSmartTypeSession*>(nullptr));
    case MQElement::kSceneHeadingType:
        return make(mSceneHeadingSession, static_cast<MQSceneHeadingSmartTypeSession*>(nullptr));
    default: return make(mDefaultSession, static_cast<MQDefaultSmartTypeSession*>(nullptr));
    }
}

// Makes the session for the element type current and ties it to the text. Selecting the same
// session again keeps popup and suggestion, so this can run on each key.
void MQSmartTypeMgrImp::SelectSession(MQSPText* text, std::int32_t elementType)
{
    MQSmartTypeSession& next = SessionFor(elementType);
    // Another session or another script means other lists, so the cached positions no longer
    // apply.
    if (&next != mSession || next.GetText() != text)
        ForgetMatches();
    if (&next != mSession) {
        // The popup and the suggestion belong to the session being left, so they go before
        // mSession changes.
        if (mWindow && mWindow->IsVisible())
            mWindow->Hide();
        EraseSuggestion();
        mSession = &next;
    }
    // Set even when the session stays the same, as the text may be another one.
    next.SetText(text);
}

// The event's own element is preferred; otherwise the element at the caret is looked up. An event
// with neither text nor element gives type 0.
void MQSmartTypeMgrImp::SelectSessionForEvent(const MQTextKeyEvent& event)
{
    MQSPText* text = event.GetText();
    const std::int32_t type = event.GetElement() != nullptr || text == nullptr
                                  ? TypeOf(event.GetElement())
                                  : text->GetElementTypeAt(MQRangeSpec(text->SelectionRange().start));
    SelectSession(text, type);
}

std::int32_t MQSmartTypeMgrImp::GetMode() const
{
    return mSession != nullptr ? mSession->GetMode() : 0;
}

void MQSmartTypeMgrImp::SetMode(std::int32_t mode)
{
    if (mSession != nullptr)
        mSession->SetMode(mode);
}

std::int32_t MQSmartTypeMgrImp::GetPartKind() const
{
    return mSession != nullptr ? mSession->partKind : MQSmartTypeSession::kNoPart;
}

void MQSmartTypeMgrImp::SetPartKind(std::int32_t kind)
{
    if (mSession != nullptr)
        mSession->partKind = kind;
}

std::int32_t MQSmartTypeMgrImp::GetCurrentPart() const
{
    return mSession != nullptr ? mSession->GetCurrentPart() : MQSmartTypeSession::kNoPart;
}

// Asks the character session even when another is current. If it was never made, the cast of the
// null pointer gives null and the guess is empty.
std::string MQSmartTypeMgrImp::GetCharacterGuess() const
{
    const auto* session = dynamic_cast<const MQCharacterSmartTypeSession*>(mCharacterSession.get());
    return session != nullptr ? session->GetGuess() : std::string();
}

std::string MQSmartTypeMgrImp::GetParagraphText() const
{
    return mSession != nullptr ? mSession->ParagraphText() : std::string();
}

// Returns the piece of the paragraph that completion compares with the list, as chosen by
// partKind. Cue and heading pieces come from the session's parse and not from the argument, so the
// argument must be the text of the caret's paragraph.
std::string MQSmartTypeMgrImp::GetPartText(const std::string& paragraphText) const
{
    if (mSession == nullptr || mSession->GetText() == nullptr)
        return paragraphText;
    // The paragraph is the caret's: the session's parse of it serves.
    const std::int32_t type = mSession->GetElementType();
    const std::int32_t kind = mSession->partKind;
    if (type == MQElement::kCharacterType) {
        // The static casts here and below rely on the element type: a character session parses
        // with MQCharacterElement, a scene heading session with MQSceneHeading.
        const auto& cue = static_cast<const MQCharacterElement&>(mSession->Parser());
        return kind == MQSmartTypeSession::kExtensionPart ? cue.GetExtension() : cue.GetName();
    }
    if (type == MQElement::kSceneHeadingType) {
        const auto& heading = static_cast<const MQSceneHeading&>(mSession->Parser());
        if (kind == MQSmartTypeSession::kTimePart)
            return heading.GetTimeOfDay();
        if (kind == MQSmartTypeSession::kIntroPart)
            return heading.GetIntro();
        std::string location = heading.GetLocation();
        // Just the left side is trimmed. The part must begin with its first letter for the prefix
        // test, while a space typed at its end belongs to what is being matched.
        TrimLeft(location);
        return location;
    }
    if (type == MQElement::kTransitionType) {
        std::string transition = paragraphText;
        TrimLeft(transition);
        return transition;
    }
    return paragraphText;
}

// ---- Completion.

void MQSmartTypeMgrImp::FillWindow(const MQNameListAdapter* list, const std::string& partText)
{
    if (!mWindow)
        return;
    // A letter more that leaves the same entries leaves the rows as they are.
    const bool same = list != nullptr && list == mFilledList && mWindow->GetReloadCount() == mFilledReloads
                      && mMatchedList == list && mFilledPart.size() > 0 && partText.size() > mFilledPart.size()
                      && partText.compare(0, mFilledPart.size(), mFilledPart) == 0
                      && Matches(*list, partText) == mFilledMatches;
    // The reload count tells whether the window was filled by someone else since, for example with
    // the element list; then the rows must be set again even though the matches are the same.
    if (!same) {
        mWindow->SetItems(list != nullptr ? FilterList(*list, partText) : MQSmartTypeItems());
        mFilledList = list;
        mFilledMatches = list != nullptr ? Matches(*list, partText) : std::vector<std::int32_t>();
        // Read after SetItems, so the remembered count includes this fill.
        mFilledReloads = mWindow->GetReloadCount();
    }
    mFilledPart = partText;
    // A refill or a longer part starts again at the first row. ContinueCompletion moves the
    // selection afterwards if a letter was repeated.
    mWindow->SelectRow(0);
}

void MQSmartTypeMgrImp::UpdateSuggestion(bool force)
{
    // A fresh start reads the lists afresh.
    ForgetMatches();
    MQSmartTypeSession* session = mSession;
    if (session == nullptr || session->GetText() == nullptr)
        return;
    // Comes before GetList and GetPartText, which both depend on the part kind.
    session->UpdatePartKind();
    const MQNameListAdapter* list = session->GetList(session->partKind);
    if (list == nullptr)
        return;
    const std::string paragraph = session->ParagraphText();
    const std::string part = GetPartText(paragraph);
    // Capitalised for the test below, which therefore finds equality just when the typed part is
    // in capitals as well.
    const std::string best = UpperCopy(FindBestMatch(part));
    FillWindow(list, part);
    const std::size_t rows = mWindow ? mWindow->GetItems().size() : 0;
    // Nothing is offered when there is text but no match, or when the sole match is already typed
    // in full. With "JOHN" typed and JOHN and JOHNNY listed there are two rows, so the offer goes
    // on. An empty paragraph or force skips this test.
    if (!paragraph.empty() && !force && (best.empty() || (best == part && rows <= 1)))
        return;
    session->SetMode(MQSmartTypeSession::kCompleting);
    session->partText = part;
    // The grey suggestion is drawn even without the popup, so completion works with the window
    // switched off.
    if (UseSmartTypeWindow() && rows > 0) {
        mWindow->ShowList(kCompletionTitle, true);
        session->SetMode(MQSmartTypeSession::kCompleting);
    }
    session->Draw(part);
}

// Gives the text to show after the caret. In other modes than completing the session supplies its
// own, such as a guess.
std::string MQSmartTypeMgrImp::GetGhostText(const std::string& partText) const
{
    if (mSession == nullptr)
        return std::string();
    if (mSession->GetMode() != MQSmartTypeSession::kCompleting)
        return mSession->GetIdleGhostText();
    std::string name;
    // A visible popup decides by its selected row, so moving through the rows changes the
    // suggestion. Otherwise the best match serves.
    if (mWindow && mWindow->IsVisible())
        name = mWindow->GetSelectedItem().GetName();
    else if (mSession->GetList(mSession->partKind) != nullptr)
        name = FindBestMatch(partText);
    // For the part "JO" and the name "JOHN" the ghost is "HN". A name no longer than the part
    // leaves nothing, and then no separator is appended either.
    std::string ghost = name.size() > partText.size() ? name.substr(partText.size()) : std::string();
    if (!ghost.empty())
        mSession->AppendSeparator(ghost);
    return ghost;
}

// Like the ghost text but without the separator, since this is what goes to InsertCompletion.
std::string MQSmartTypeMgrImp::GetCompletionRemainder() const
{
    if (mSession == nullptr || mSession->GetMode() != MQSmartTypeSession::kCompleting)
        return std::string();
    std::string candidate;
    if (mWindow && mWindow->IsVisible())
        candidate = mWindow->GetSelectedItem().GetName();
    else if (mSession->GetList(mSession->partKind) != nullptr)
        candidate = FindBestMatch(mSession->partText);
    const std::string& part = mSession->partText;
    // Equal lengths are allowed: substr at the very end gives an empty string, while a shorter
    // candidate would make it throw.
    return candidate.size() >= part.size() ? candidate.substr(part.size()) : std::string();
}

// Returns true just when text was inserted. With nothing left to insert it moves the caret to the
// end of the part instead, and HandleCompletingKey uses the result to decide whether Tab is used
// up.
bool MQSmartTypeMgrImp::AcceptCompletion()
{
    if (mSession == nullptr || mSession->GetText() == nullptr || mSession->GetMode() != MQSmartTypeSession::kCompleting)
        return false;
    const std::string remainder = GetCompletionRemainder();
    // The ghost stands where the completion will be inserted, so it is erased first.
    EraseSuggestion();
    if (!remainder.empty()) {
        mSession->InsertCompletion(remainder);
        return true;
    }
    mSession->GetText()->SetSelection(MQRangeSpec(mSession->GetPartEnd(true)), 0);
    return false;
}

// Ends a completion, with or without taking it. Accepting must come first: it needs the completing
// mode, which Reset is about to end, and the selected row of a popup that is still visible.
void MQSmartTypeMgrImp::Finish(bool accept)
{
    ForgetMatches();
    if (accept)
        AcceptCompletion();
    EraseSuggestion();
    if (mWindow && mWindow->IsVisible())
        mWindow->Hide();
    if (mSession != nullptr)
        mSession->Reset();
}

// Closes the popup and goes idle, without inserting anything or resetting the rest of the session.
void MQSmartTypeMgrImp::Cancel()
{
    if (mWindow && mWindow->IsVisible())
        mWindow->Hide();
    SetMode(MQSmartTypeSession::kIdle);
}

// Reports whether there was something to break off, so Esc is consumed just in that case. Setting
// done keeps KeyTyped from starting a new completion for the same key.
bool MQSmartTypeMgrImp::Abort()
{
    EraseSuggestion();
    if (mWindow && mWindow->IsVisible())
        mWindow->Hide();
    if (mSession == nullptr || mSession->GetMode() == MQSmartTypeSession::kIdle)
        return false;
    mSession->SetMode(MQSmartTypeSession::kIdle);
    mSession->done = true;
    return true;
}

// Picks the way out that fits the mode: lists are cancelled, a completion is finished without
// being accepted, and in idle mode nothing happens.
void MQSmartTypeMgrImp::Dismiss()
{
    const std::int32_t mode = GetMode();
    if (mode == MQSmartTypeSession::kElementList || mode == MQSmartTypeSession::kAlternates) {
        Cancel();
    } else if (mode == MQSmartTypeSession::kCompleting) {
        EraseSuggestion();
        Finish(false);
    }
}

void MQSmartTypeMgrImp::HideAndReset()
{
    ForgetMatches();
    if (mWindow && mWindow->IsVisible())
        mWindow->Hide();
    EraseSuggestion();
    if (mSession != nullptr)
        mSession->Reset();
}

// An alternate is taken just from a visible popup, as the choice is its selected row.
void MQSmartTypeMgrImp::AcceptChoice()
{
    const std::int32_t mode = GetMode();
    if (mode == MQSmartTypeSession::kAlternates && mWindow && mWindow->IsVisible())
        AcceptAlternate();
    else if (mode == MQSmartTypeSession::kElementList)
        AcceptElement();
    else if (mode == MQSmartTypeSession::kCompleting)
        Finish(true);
}

// Opens the list for the part at the caret with a given filter text. Returns false without opening
// anything when there is no list or no row would remain; the part kind has been updated by then.
bool MQSmartTypeMgrImp::ShowPartList(const std::string& partText)
{
    MQSmartTypeSession* session = mSession;
    if (session == nullptr || session->GetText() == nullptr)
        return false;
    session->UpdatePartKindFromCaret();
    const MQNameListAdapter* list = session->GetList(session->partKind);
    if (list == nullptr || FilterList(*list, partText).empty())
        return false;
    FillWindow(list, partText);
    if (UseSmartTypeWindow() && mWindow)
        mWindow->ShowList(kCompletionTitle, true);
    session->SetMode(MQSmartTypeSession::kCompleting);
    session->partText = partText;
    session->CompleteSeparator();
    // The list has been dealt with for this key, so KeyTyped must not start or continue a
    // completion on top of it.
    session->done = true;
    DrawPart();
    return true;
}

bool MQSmartTypeMgrImp::OfferListAtPartEnd(const MQTextKeyEvent& event)
{
    if (mSession == nullptr || !IsEnabledForEvent(event) || !mSession->IsAtEndOfPart())
        return false;
    return ShowPartList(mSession->partText);
}

// Types just what the paragraph does not already hold of the entry, by finding the longest end of
// the paragraph that is also a beginning of the entry.
void MQSmartTypeMgrImp::InsertEntry(const std::string& text)
{
    if (mSession == nullptr || mSession->GetText() == nullptr)
        return;
    const std::string paragraph = mSession->ParagraphText();
    // For the paragraph "INT. KIT" and the entry "KITCHEN", k falls from 7 to 3, where "KIT"
    // agrees, and "CHEN" is typed. With no overlap k reaches 0 and the whole entry is typed. This
    // comparison is case-sensitive.
    std::size_t k = std::min(paragraph.size(), text.size());
    while (k > 0 && paragraph.compare(paragraph.size() - k, k, text, 0, k) != 0)
        --k;
    MQSPText& script = *mSession->GetText();
    MQUndoGroup group(&script, kUndoEntry, false);
    script.TypeText(MQString(text.substr(k)));
}

void MQSmartTypeMgrImp::ShowElementList()
{
    // The mode is set before the test for the window, so without a popup the next key still goes
    // to HandleListKey.
    SetMode(MQSmartTypeSession::kElementList);
    if (!UseSmartTypeWindow() || !mWindow || mSession == nullptr || mSession->GetText() == nullptr)
        return;
    MQSPText& text = *mSession->GetText();
    MQSmartTypeItems rows;
    // Each name gets its first letter that no earlier row has taken. If "Action" holds A and
    // "Character" holds C, "Act Break" gets T. When none is free the letter stays 0.
    std::string taken;
    for (const MQElement& element : text.GetElementVector()) {
        const std::string name = element.GetLocalizedName();
        unsigned char letter = 0;
        for (const char c : name) {
            const unsigned char upper = MQMacRoman::ToUpper(static_cast<unsigned char>(c));
            if (taken.find(static_cast<char>(upper)) == std::string::npos) {
                letter = upper;
                taken.push_back(static_cast<char>(upper));
                break;
            }
        }
        rows.emplace_back(name, letter);
    }
    mWindow->SetItems(rows);
    const MQElement* current = text.FindElementAt(MQRangeSpec(text.SelectionRange().start));
    mWindow->SelectByName(current != nullptr ? current->GetLocalizedName() : std::string());
    mWindow->ShowList(kElementListTitle, true);
}

// Applies the chosen element if it differs from the one at the caret, so choosing the current one
// leaves no undo step. The mode ends in either case.
void MQSmartTypeMgrImp::AcceptElement()
{
    if (mWindow && mWindow->IsVisible() && mSession != nullptr && mSession->GetText() != nullptr) {
        MQSPText& text = *mSession->GetText();
        const std::string chosen = mWindow->GetSelectedItem().GetName();
        const MQElement* current = text.FindElementAt(MQRangeSpec(text.SelectionRange().start));
        if (current == nullptr || current->GetLocalizedName() != chosen) {
            if (const MQElement* found = FindElementByLocalizedName(text.GetElementVector(), chosen)) {
                // A copy, so the change does not work through a pointer into the text's own
                // element vector.
                const MQElement element = *found;
                MQUndoGroup group(&text, kUndoElement, false);
                text.ChangeElement(element, MQSelectionRangeSpec(), false, true);
            }
        }
    }
    Cancel();
}

// Looks up the position of the selected row, because the position is what AltsChooseAlt receives.
// It relies on ShowAlternates having filled the rows in the order of the versions.
void MQSmartTypeMgrImp::AcceptAlternate()
{
    if (mWindow && mSession != nullptr && mSession->GetText() != nullptr) {
        const MQSmartTypeListItem chosen = mWindow->GetSelectedItem();
        const MQSmartTypeItems& rows = mWindow->GetItems();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].GetName() == chosen.GetName() && rows[i].GetAccelerator() == chosen.GetAccelerator()) {
                MQSPText& text = *mSession->GetText();
                const std::int32_t start = text.ParagraphRangeAt(text.SelectionRange().start).start;
                if (text.GetParagraphRunAt(start) != nullptr)
                    AltsChooseAlt(text, start, static_cast<std::int32_t>(i));
                break;
            }
        }
    }
    Cancel();
}

bool MQSmartTypeMgrImp::ShowAlternates(MQSPText& text)
{
    // The run of the caret's paragraph, also with the caret at its end.
    const std::int32_t caret = text.SelectionRange().start;
    const MQSPParagraphRun* run = text.GetParagraphRunAt(text.ParagraphRangeAt(caret).start);
    // Without alternates nothing is selected or shown, and the caller learns that from the result.
    if (run == nullptr || !run->HasAlts())
        return false;
    // Type 0 leads to the default session, which also hides a popup still open for another one.
    SelectSession(&text, 0);
    if (!mWindow)
        return false;
    // The versions in their order, the one shown where it belongs.
    const MQRange paragraph = text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(run->GetRange().start)));
    const std::string shown = TextOf(text, paragraph);
    const std::vector<std::int32_t> ids = run->GetAlts();
    // Clamped so that the shown version gets a row even if the stored number lies outside the
    // list.
    const std::int32_t current = std::clamp(run->GetCurrentAlt(), 0, static_cast<std::int32_t>(ids.size()));
    MQSmartTypeItems rows;
    // The ids do not include the version shown, so there is one row more than ids. With two ids
    // and current 1, the rows are the first alternate, the shown text and the second alternate,
    // and row 1 is selected.
    for (std::size_t i = 0; i <= ids.size(); ++i) {
        if (static_cast<std::int32_t>(i) == current)
            rows.emplace_back(shown);
        if (i < ids.size()) {
            const MQTelaText* alt = text.GetAltManager().GetAlt(ids[i]);
            // An alternate that cannot be found gets an empty row, so the rows after it keep their
            // positions.
            rows.emplace_back(alt != nullptr ? alt->GetText(MQDocumentRangeSpec(), false, false).str() : std::string());
        }
    }
    mWindow->SetRowImage(MQSmartTypeWindow::kAlternateRowImage);
    mWindow->SetItems(rows);
    mWindow->SelectRow(current);
    // Set before the window is shown, since GetWindowPosition reads the stored origin as a place
    // on the text surface in this mode alone.
    SetMode(MQSmartTypeSession::kAlternates);
    // The list opens at the paragraph, the stored place kept.
    const MQRect saved = mSettings.windowRect;
    const MQRect at = text.GetCharRect(true, true, MQTextPosition(paragraph.start));
    // Placed 5 units below the first line of the paragraph. This overwrites the setting that
    // SavePreferences stores, so the saved rectangle is put back after the list is shown.
    SetWindowOrigin(at.origin.x, at.origin.y + at.size.height + 5);
    mWindow->ShowList(kAlternatesTitle, false);
    mSettings.windowRect = saved;
    return true;
}

void MQSmartTypeMgrImp::DrawPart()
{
    if (mSession != nullptr)
        mSession->Draw(mSession->partText);
}

void MQSmartTypeMgrImp::RedrawSuggestion(MQSPText& text)
{
    if (mSession == nullptr)
        return;
    SelectSession(&text, text.GetElementTypeAt(MQRangeSpec(text.SelectionRange().start)));
    DrawPart();
}

// Selecting the session first also guarantees that mSession is set for the call below.
bool MQSmartTypeMgrImp::GuessAtSelection(MQSPText& text)
{
    SelectSession(&text, text.GetElementTypeAt(MQRangeSpec(text.SelectionRange().start)));
    return mSession->Guess();
}

void MQSmartTypeMgrImp::ShowListAtSelection(MQSPText& text)
{
    // The guess of the speaker first; the names when there is none.
    if (text.GetElementTypeAt(MQRangeSpec(text.SelectionRange().start)) != MQElement::kCharacterType)
        return;
    // The guess is tried first, and if one is made the list stays closed. Without known characters
    // there is nothing to list.
    if (GuessAtSelection(text) || text.GetTextData().GetSmartTypeCharacters().empty())
        return;
    UpdateSuggestion(false);
}

// ---- The popup's place.

MQPoint MQSmartTypeMgrImp::GetWindowPosition()
{
    // Answers in screen coordinates. The stored origin is used as it is when there is no text or
    // automatic placing is off; alternates are tested before that setting, because their origin is
    // on the text surface and needs converting.
    MQSPText* text = mSession != nullptr ? mSession->GetText() : nullptr;
    const MQPoint stored(mSettings.windowRect.origin.x, mSettings.windowRect.origin.y);
    if (text == nullptr)
        return stored;
    if (GetMode() == MQSmartTypeSession::kAlternates)
        return text->SurfaceToScreen(stored);
    if (!mSettings.autoPosition)
        return stored;
    // Scrolled first, so that the caret is measured where it finally stands.
    text->ScrollSelectionIntoView();
    const MQRect caret = text->GetCharRect(true, true, MQTextPosition(text->SelectionRange().start));
    return text->SurfaceToScreen(MQPoint(caret.origin.x, caret.origin.y + caret.size.height + 5));
}

std::int32_t MQSmartTypeMgrImp::GetCaretLineHeight() const
{
    const MQSPText* text = mSession != nullptr ? mSession->GetText() : nullptr;
    if (text == nullptr)
        return 0;
    return text->GetCharRect(true, true, MQTextPosition(text->SelectionRange().start)).size.height;
}

void MQSmartTypeMgrImp::SetWindowOrigin(std::int32_t x, std::int32_t y)
{
    mSettings.windowRect.origin.x = x;
    mSettings.windowRect.origin.y = y;
}

// ---- The suggestion.

void MQSmartTypeMgrImp::DrawSuggestion(MQSPText& text, const std::string& ghost, std::int32_t partEnd)
{
    const MQRect at = text.GetCharRect(true, true, MQTextPosition(partEnd));
    const MQRect page = text.GetPageRectInView();
    // The ghost may run to the right edge of the page. If the caret is already past it, say at 620
    // with the edge at 600, right becomes 621 and the rectangle is still 1 wide.
    const std::int32_t right = std::max(page.origin.x + page.size.width, at.origin.x + 1);
    MQFontSpec font;
    if (const MQElement* element = text.FindElementAt(MQRangeSpec(partEnd)))
        font = element->GetFontSpec();
    font.SetTextColor(mSettings.color);
    mSuggestion.text = &text;
    mSuggestion.ghost = ghost;
    mSuggestion.rect = MQRect(at.origin.x, at.origin.y, right - at.origin.x, at.size.height);
    mSuggestion.font = font;
    mSuggestion.background = text.GetBackgroundColor();
    // The painter gets the same structure for drawing and erasing and tells them apart by this
    // flag, so it is set before the call.
    mSuggestion.shown = true;
    if (Painter())
        Painter()(mSuggestion);
}

// Does nothing when no suggestion is shown, so callers need not check. Text, rectangle and
// background stay in the structure, which tells the painter the area to restore.
void MQSmartTypeMgrImp::EraseSuggestion()
{
    if (!mSuggestion.shown)
        return;
    mSuggestion.shown = false;
    mSuggestion.ghost.clear();
    if (Painter())
        Painter()(mSuggestion);
}

// ---- Keys.

bool MQSmartTypeMgrImp::HandleKey(MQTextKeyEvent& event)
{
    const MQKey key = event.GetKey();
    MQSPText* text = event.GetText();
    if (text == nullptr)
        return false;
    // Commands and function keys are not typing: the session is interrupted and the key passes on.
    if (event.IsCommandDown() || key.IsFunctionKey()) {
        if (mSession != nullptr)
            mSession->Interrupt();
        return false;
    }
    SelectSessionForEvent(event);
    MQSmartTypeSession& session = *mSession;
    // The text may have changed since the last key, so the old parse of the paragraph is dropped
    // before it is asked for again.
    session.ForgetParse();
    // Cleared for each key that gets this far. Whoever deals with the key fully sets it, and
    // KeyTyped then leaves the completion alone.
    session.done = false;
    bool consumed = false;
    // A visible popup gets character keys before the session does, and may use them to move its
    // selection; the suggestion is then drawn anew for the selected row.
    if (mWindow && mWindow->IsVisible() && key.IsCharacterKey() && mWindow->HandleCharacterKey(event)) {
        if (mSession != nullptr) {
            mSession->done = true;
            DrawPart();
        }
        return true;
    }
    if (session.PreviewKey(event)) {
        consumed = true;
    } else if (key.IsCharacterKey() && key.GetCharacter() == ' ') {
        // In an empty paragraph the space bar opens the list and no space is typed. Elsewhere a
        // space is left to the text and does not reach the mode handlers.
        if (session.ParagraphText().empty() && IsEnabledForEvent(event) && session.IsAtPartEnd()) {
            UpdateSuggestion(false);
            session.done = true;
            consumed = true;
        }
    } else {
        switch (session.GetMode()) {
        case MQSmartTypeSession::kCompleting: consumed = HandleCompletingKey(event); break;
        case MQSmartTypeSession::kElementList:
        case MQSmartTypeSession::kAlternates: consumed = HandleListKey(event); break;
        default: consumed = HandleIdleKey(event); break;
        }
    }
    // Notes where the caret should be when KeyTyped runs. With the caret at 10, a letter that is
    // passed on gives 11, Delete gives 9 and a consumed key leaves 10. A different caret there
    // means that something else moved it, and the completion ends.
    if (mSession != nullptr && mSession->GetMode() == MQSmartTypeSession::kCompleting) {
        const std::int32_t start = text->SelectionRange().start;
        if (consumed)
            mExpectedCaret = start;
        else
            mExpectedCaret = key.GetCode() == MQKey::kDelete ? start - 1 : start + 1;
    }
    return consumed;
}

bool MQSmartTypeMgrImp::HandleCompletingKey(MQTextKeyEvent& event)
{
    MQSmartTypeSession& session = *mSession;
    MQSPText& text = *event.GetText();
    const MQKey key = event.GetKey();
    switch (key.GetCode()) {
    case MQKey::kUpArrow:
    case MQKey::kDownArrow:
    case MQKey::kRightArrow:
        // These three arrows take the completion and are used up, so the caret does not move
        // further.
        Finish(true);
        session.done = true;
        return true;
    case MQKey::kLeftArrow:
        // Left drops the completion and passes on, so the caret moves as usual.
        Finish(false);
        session.done = true;
        return false;
    case MQKey::kEnter: {
        // Read before Finish resets the session. The paragraph is learned after the completion has
        // been inserted, so the list receives the full text; the key then passes on to the script.
        const std::int32_t type = session.GetElementType();
        Finish(true);
        if (IsEnabledForEvent(event))
            LearnParagraph(TextOf(text, ParagraphAtCaret(text)), text, type);
        return false;
    }
    case MQKey::kDelete:
        // While there is text left, KeyTyped adjusts the completion to the shorter part.
        if (session.ParagraphText().empty())
            Abort();
        return false;
    case MQKey::kTab: {
        const std::int32_t type = session.GetElementType();
        const bool inserted = AcceptCompletion();
        if (IsEnabledForEvent(event))
            LearnParagraph(TextOf(text, ParagraphAtCaret(text)), text, type);
        // Read between inserting and Finish, as it depends on the new caret and on a session not
        // yet reset.
        const std::int32_t part = session.GetCurrentPart();
        // Tab is used up when it completed a part after which the same paragraph goes on, such as
        // the intro of a heading. After a time of day or a transition it passes on and does its
        // normal work.
        const bool stays = type == MQElement::kCharacterType
                           || (type == MQElement::kSceneHeadingType
                               && (part == MQSmartTypeSession::kIntroPart || part == MQSmartTypeSession::kLocationPart));
        Finish(false);
        return inserted && stays;
    }
    case MQKey::kEsc: return Abort();
    default:
        break;
    }
    // Typing the first letter again steps through the rows instead of adding a letter. After "J",
    // a second J is consumed with repeatCount 1, done stays false, and ContinueCompletion selects
    // row 1.
    if (key.IsCharacterKey() && session.partText.size() == 1
        && MQMacRoman::ToUpper(key.GetCharacter()) == MQMacRoman::ToUpper(session.firstLetter)) {
        ++session.repeatCount;
        return true;
    }
    return false;
}

// Enter takes the selected row. Other keys close the list and pass on to the text, except Delete,
// which is used up by the closing.
bool MQSmartTypeMgrImp::HandleListKey(MQTextKeyEvent& event)
{
    const MQKey key = event.GetKey();
    if (key.GetCode() == MQKey::kEnter) {
        if (GetMode() == MQSmartTypeSession::kElementList)
            AcceptElement();
        else
            AcceptAlternate();
        Cancel();
        return true;
    }
    Cancel();
    // The key that closed the list should not start a completion in KeyTyped.
    if (mSession != nullptr)
        mSession->done = true;
    return key.GetCode() == MQKey::kDelete;
}

bool MQSmartTypeMgrImp::HandleIdleKey(MQTextKeyEvent& event)
{
    if (mSession == nullptr || event.GetText() == nullptr)
        return false;
    MQSmartTypeSession& session = *mSession;
    MQSPText& text = *event.GetText();
    const MQKey key = event.GetKey();
    switch (key.GetCode()) {
    case MQKey::kRightArrow: return IsEnabledForEvent(event) && session.HandleRightArrow();
    case MQKey::kEnter: {
        // Return with Shift passes straight on, without learning the paragraph or opening the
        // element list.
        if (event.IsShiftDown())
            return false;
        // Read before HandleReturn gets a chance to act on the text.
        const std::int32_t type = session.GetElementType();
        bool consumed = session.HandleReturn();
        // If the session has no use for Return, an empty paragraph or an empty parenthetical opens
        // the list of elements instead of a new paragraph.
        if (!consumed && (session.ParagraphText().empty() || text.IsEmptyParenthetical())) {
            ShowElementList();
            consumed = true;
        }
        if (IsEnabledForEvent(event))
            LearnParagraph(TextOf(text, ParagraphAtCaret(text)), text, type);
        return consumed;
    }
    case MQKey::kDelete:
        // This Delete acts on more than the letters of the paragraph, so KeyTyped should not offer
        // completions for whatever the caret then stands in. Forward delete at the end of the
        // paragraph is treated alike.
        if (session.ParagraphText().empty() || text.IsEmptyParenthetical())
            session.done = true;
        return false;
    case MQKey::kFwdDelete:
        if (text.SelectionRange().start == ParagraphAtCaret(text).end)
            session.done = true;
        return false;
    case MQKey::kTab:
        // Learned before HandleTab, which may act on the paragraph or the caret.
        LearnParagraph(TextOf(text, ParagraphAtCaret(text)), text, session.GetElementType());
        return session.HandleTab(event);
    default: return false;
    }
}

// Runs on the text as the key has left it. It relies on HandleKey having been called for the same
// key, which sets done and mExpectedCaret.
void MQSmartTypeMgrImp::KeyTyped(MQTextKeyEvent& event)
{
    const MQKey key = event.GetKey();
    MQSPText* text = event.GetText();
    if (event.IsCommandDown() || key.IsFunctionKey() || mSession == nullptr || text == nullptr)
        return;
    if (!mSession->done) {
        SelectSessionForEvent(event);
        mSession->ForgetParse();
        if (mSession->GetMode() == MQSmartTypeSession::kCompleting) {
            if (text->SelectionRange().start == mExpectedCaret)
                ContinueCompletion(event);
            else
                Finish(false);
        } else {
            StartCompletion(event);
        }
        // The letter is remembered while the part is one letter long, which is the state in which
        // HandleCompletingKey treats a repetition as a step through the rows.
        if (mSession->GetMode() == MQSmartTypeSession::kCompleting && mSession->partText.size() == 1)
            mSession->firstLetter = key.GetCharacter();
    }
    // Recorded also for keys that were already dealt with, so the session knows the latest caret.
    mSession->lastCaret = text->SelectionRange().start;
}

void MQSmartTypeMgrImp::StartCompletion(const MQTextKeyEvent& event)
{
    if (!IsEnabledForEvent(event) || event.IsCommandDown())
        return;
    const MQKey key = event.GetKey();
    if (key.IsCharacterKey() || key.GetCode() == MQKey::kDelete || key.GetCode() == MQKey::kFwdDelete) {
        // Completion starts just at the end of a part; typing in the middle of a word offers
        // nothing.
        if (mSession->IsAtPartEnd())
            UpdateSuggestion(false);
    } else if (key.GetCode() == MQKey::kTab && !mSession->ParagraphText().empty() && mSettings.tabToExtension) {
        // An empty part matches all entries, so Tab offers the complete list for the part at the
        // caret.
        mSession->partText.clear();
        OfferListAtPartEnd(event);
    }
}

void MQSmartTypeMgrImp::ContinueCompletion(const MQTextKeyEvent& event)
{
    MQSmartTypeSession& session = *mSession;
    const std::string paragraph = session.ParagraphText();
    const std::string part = GetPartText(paragraph);
    session.partText = part;
    const MQNameListAdapter* list = session.GetList(session.partKind);
    // FindBestMatch throws without a list, so the list is tested first.
    const std::string best = list != nullptr ? FindBestMatch(part) : std::string();
    // An empty paragraph has no best match either, but there the complete list may stay open.
    if (best.empty() && !paragraph.empty()) {
        Finish(false);
        return;
    }
    FillWindow(list, part);
    const std::int32_t rows = mWindow ? static_cast<std::int32_t>(mWindow->GetItems().size()) : 0;
    const MQKey key = event.GetKey();
    if (mWindow && mWindow->IsVisible() && key.IsCharacterKey()
        && MQMacRoman::ToUpper(key.GetCharacter()) == MQMacRoman::ToUpper(session.firstLetter)) {
        // Steps round to the top: with 3 rows the counts 1 and 2 select those rows, and 3 becomes
        // 0. This comes after FillWindow, which has put the selection back on row 0.
        if (session.repeatCount >= rows)
            session.repeatCount = 0;
        mWindow->SelectRow(session.repeatCount);
    }
    // Without a popup window the list is filtered directly, so the completion ends under the same
    // condition.
    const bool empty = mWindow ? rows == 0 : (list == nullptr || FilterList(*list, part).empty());
    if (empty) {
        Finish(false);
        return;
    }
    // Drawn last, as the ghost depends on the row selected above.
    session.Draw(part);
}
