// The statistics counter: one pass over the paragraphs, then the results.
#include "Common/Reports/MQStatisticsGetter.h"

#include "Common/Navigator/MQScriptCast.h"
#include "Common/ScriptDocuments/MQCharacterElement.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSceneHeading.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQWordBreaker.h"

#include "Common/Foundation/MQStringUtils.h"

namespace {

// Tallies a script text's words, paragraphs, scenes, characters and profanities in one pass, then
// turns the tallies into lists and percentages. DoStep drives it: CountParagraphs works through a
// batch while text remains, and a call with the step at the end runs Finish. mParagraph links the
// batches, since ReadParagraph starts at its end and takes over its speaker and running speech
// length. Finish relies on scene tallies being stored in the order of the scene index.
constexpr std::int32_t kCountSceneHeading = 3;
constexpr std::int32_t kCountCharacter = 5;
constexpr std::int32_t kCountParenthetical = 6;
constexpr std::int32_t kCountDialogue = 7;
// "Additional Strings": between a same-location heading and its page.
constexpr std::int32_t kSameLocationPageEntry = 144;

// What is taken off both ends of a word before it counts.
bool IsStatWordEdge(char c)
{
    return c == '!' || c == '.' || c == '?' || c == '\r' || c == ',' || c == ';';
}

std::int32_t CountPercent(std::int64_t part, std::int64_t whole)
{
    // A whole below 1 gives 0 instead of a division by zero. The 64-bit parameters leave room for
    // the multiplication by 100, and the result is cut, not rounded: 2 of 3 gives 66, so shares
    // may add up to less than 100.
    return whole < 1 ? 0 : static_cast<std::int32_t>(part * 100 / whole);
}

} // namespace

const std::vector<std::string>& MQStatisticsGetter::ProfanityTable()
{
    static const std::vector<std::string> table{
        "Fuck",   "Shit",    "Damn",    "Ass",    "Cunt",   "Pussy",   "Cock",     "Dick",      "Dildo",   "Tits",
        "Crap",   "Motherfucker", "Bitch", "Mofo", "Asshole", "Bullshit", "Fart",    "Cum",       "Fucked",  "Farted",
        "Damnit", "Crapped", "Piss",    "Pissed", "Fucking", "Fucker",  "Crapper",  "Cocksucker",
    };
    return table;
}

MQStatisticsGetter::MQStatisticsGetter(MQSPText* text) : mText(text) {}

MQStatisticsGetter::~MQStatisticsGetter() = default;

int MQStatisticsGetter::GetStepCount() const { return mText->GetTextLength(); }

bool MQStatisticsGetter::DoStep(int& step)
{
    // The batch that reaches the end still returns true, and Finish runs in the call after it. An
    // empty text goes straight to Finish.
    if (step < mText->GetTextLength()) {
        CountParagraphs(step);
        return true;
    }
    Finish();
    return false;
}

MQStatisticsGetter::Paragraph MQStatisticsGetter::ReadParagraph() const
{
    Paragraph next;
    std::int32_t at = 0;
    // An empty mParagraph means that nothing has been read yet, so reading starts at 0. Once the
    // last one ends at the end of the text, the empty paragraph returned tells CountParagraphs to
    // stop.
    if (!mParagraph.IsEmpty()) {
        if (mParagraph.end >= mText->GetTextLength())
            return next;
        at = mParagraph.end;
    }
    const MQRange range = mText->ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(at)));
    next.start = range.start;
    next.end = range.end;
    next.element = mText->FindElementAt(MQRangeSpec(range.start));
    // A paragraph without an element gets type 0, which matches none of the counted types.
    next.type = next.element != nullptr ? next.element->GetType() : 0;
    next.previousSpeaker = mParagraph.speaker;
    if (next.type == kCountCharacter) {
        std::string cue = mText->GetText(MQRangeSpec(range.start, range.end), true, true).str();
        if (!cue.empty() && cue.back() == '\r')
            cue.pop_back();
        next.speaker = MQCharacterElement::StripExtension(cue, true);
    } else {
        // Whatever is not a cue inherits the speaker, which is how a dialogue paragraph finds its
        // character.
        next.speaker = mParagraph.speaker;
    }
    // Names are map keys later, so cues typed as "Anna" and "ANNA" must come out the same.
    ToUpperRange(next.speaker.begin(), next.speaker.end());
    next.inSpeech = next.type == kCountCharacter || next.type == kCountParenthetical || next.type == kCountDialogue;
    next.pageIndex = mText->GetPageIndexAt(MQTextPosition(range.start), true);

    const MQWordBreaker breaker(mText);
    for (std::int32_t offset = range.start; offset < range.end;) {
        const MQWordBreaker::Word word = breaker.NextWord(offset);
        // A word starting at or behind the paragraph's end belongs to a later paragraph and would
        // be counted twice.
        if (!word.found || word.start >= range.end)
            break;
        std::string text = word.word.str();
        // Trims marks from both ends only: "Stop!?" becomes "Stop" and "a.m." becomes "a.m", while
        // a word made up of marks alone vanishes and is not counted.
        std::size_t first = 0;
        std::size_t last = text.size();
        while (first < last && IsStatWordEdge(text[first]))
            ++first;
        while (last > first && IsStatWordEdge(text[last - 1]))
            --last;
        if (last > first)
            next.words.push_back(text.substr(first, last - first));
        // Never standing still, whatever the breaker answers.
        offset = std::max(word.end, word.start + 1);
    }

    // The length of a speech runs on through its paragraphs. Dialogue of 30 words, a parenthetical
    // and dialogue of 25 words give 30, 30 and 55. Other types don't take the count over, so a new
    // cue starts afresh.
    const auto count = static_cast<std::int32_t>(next.words.size());
    if (next.type == kCountDialogue)
        next.speechWords = mParagraph.speechWords + count;
    else if (next.type == kCountParenthetical)
        next.speechWords = mParagraph.speechWords;
    return next;
}

void MQStatisticsGetter::CountParagraphs(int& step)
{
    MQScript* script = mText->GetScript();
    const MQScriptCast cast(script);
    for (int i = 0; i < kParagraphsPerStep; ++i) {
        Paragraph paragraph = ReadParagraph();
        if (paragraph.IsEmpty()) {
            // Nothing further: a text whose last paragraph was read ends here.
            step = mText->GetTextLength();
            // An empty mParagraph would send ReadParagraph back to offset 0. The step set to the
            // text's length prevents that, as DoStep goes on to Finish.
            mParagraph = paragraph;
            return;
        }
        mParagraph = std::move(paragraph);
        // The local paragraph has been moved from, so everything below reads the member.
        const Paragraph& p = mParagraph;
        const auto n = static_cast<std::int32_t>(p.words.size());

        if (p.type == kCountSceneHeading) {
            // The scene is opened before the words are added, so a heading's own words count
            // towards its scene.
            ++mSceneIndex;
            std::string heading = mText->GetText(MQRangeSpec(p.start, p.end), true, true).str();
            if (!heading.empty() && heading.back() == '\r')
                heading.pop_back();
            mScenes.push_back(SceneTally{IntToString(mSceneIndex), heading, 0, p.pageIndex});
            if (script != nullptr && mSceneIndex < script->GetSceneCount()) {
                const MQSceneRef scene = script->GetSceneHeading(mSceneIndex);
                for (const MQCastEntry& entry : cast.GetSceneCast(scene)) {
                    // The merged entry knows afresh who speaks; the kept
                    // list may predate the cues.
                    if (entry.speaking || cast.IsSpeakingInScene(entry.name, scene))
                        continue;
                    // The lookup creates the tally, so a character who never speaks still appears
                    // in the results, with 0 cues.
                    CharacterTally& tally = mCharacters[entry.name];
                    ++tally.nonSpeakingScenes;
                    ++tally.perScene[mSceneIndex];
                }
            }
        }

        ++mParagraphs;
        mWords += n;
        // Text ahead of the first heading has a negative index and counts in the totals but in no
        // scene.
        if (mSceneIndex >= 0)
            mScenes.back().words += n;

        if (p.type == kCountCharacter) {
            CharacterTally& tally = mCharacters[p.speaker];
            ++tally.cues;
            if (mSceneIndex >= 0)
                ++tally.perScene[mSceneIndex];
            ++mCues;
            // A change of speaker counts for both sides: BEN's cue after ANNA's adds one to each
            // as the other's partner. Repeated cues of one speaker add nothing.
            if (!p.previousSpeaker.empty() && p.previousSpeaker != p.speaker) {
                ++tally.partners[p.previousSpeaker];
                ++mCharacters[p.previousSpeaker].partners[p.speaker];
            }
        } else if (p.type == kCountDialogue) {
            CharacterTally& tally = mCharacters[p.speaker];
            tally.dialogueWords += n;
            // The running length is tested, so each further dialogue paragraph of a speech already
            // over the limit adds its page again.
            if (p.speechWords > kLongSpeechWords)
                tally.longSpeechPages.push_back(p.pageIndex);
        }

        const std::string element = p.element != nullptr ? p.element->GetName() : std::string();
        ++mElementParagraphs[element];
        mElementWords[element] += n;

        for (const std::string& word : p.words) {
            // Whole words are compared without regard to case, so an inflected form counts only if
            // it has its own entry. The break keeps a word to one entry.
            for (const std::string& entry : ProfanityTable()) {
                if (!EqualsIgnoringCase(word, entry))
                    continue;
                ProfanityTally& tally = mProfanities[entry];
                ++tally.uses;
                // Action and headings inherit a speaker too, so the name is noted only for words
                // within a speech.
                if (p.inSpeech)
                    tally.speakers.insert(p.speaker);
                tally.pages.insert(p.pageIndex);
                break;
            }
        }
        step = p.end;
    }
}

void MQStatisticsGetter::Finish()
{
    MQStatisticsResults results;
    results.totalWords = mWords;
    results.totalParagraphs = mParagraphs;
    for (const MQElement& element : mText->GetElementVector()) {
        // Looked up with find, so an element the text never uses gets 0 and adds no entry to the
        // tallies. Both result lists follow the order of the text's element list.
        const auto paragraphs = mElementParagraphs.find(element.GetName());
        const auto words = mElementWords.find(element.GetName());
        results.elementParagraphs.push_back(paragraphs == mElementParagraphs.end() ? 0 : paragraphs->second);
        results.elementWordShares.push_back(CountPercent(words == mElementWords.end() ? 0 : words->second, mWords));
    }

    std::vector<std::string> locations;
    locations.reserve(mScenes.size());
    for (const SceneTally& scene : mScenes)
        locations.push_back(MQSceneHeading::ExtractLocation(scene.heading, true));
    // Scenes by location, so that each lists the others of its location
    // without a walk over every scene.
    std::map<std::string, std::vector<std::size_t>> byLocation;
    for (std::size_t i = 0; i < mScenes.size(); ++i)
        byLocation[locations[i]].push_back(i);
    const std::string pageWord = AdditionalString(kSameLocationPageEntry);
    for (std::size_t i = 0; i < mScenes.size(); ++i) {
        const SceneTally& tally = mScenes[i];
        MQSceneStatistics scene;
        scene.heading = tally.heading;
        scene.words = tally.words;
        scene.pageIndex = tally.pageIndex;
        for (const std::size_t other : byLocation[locations[i]]) {
            // The group holds the scene itself, which is skipped by its number. A scene alone at
            // its location lists nothing.
            if (mScenes[other].number == tally.number)
                continue;
            scene.sameLocation.push_back(mScenes[other].heading + " " + pageWord + " "
                                         + mText->FormatPageNumber(mScenes[other].pageIndex));
        }
        results.scenes.push_back(std::move(scene));
    }

    // Each scene's characters from the characters' own scene counts, in
    // name order: asking every character about every scene would grow with
    // their product.
    for (const auto& [name, character] : mCharacters) {
        for (const auto& [index, count] : character.perScene) {
            if (count > 0 && index >= 0 && static_cast<std::size_t>(index) < results.scenes.size())
                results.scenes[static_cast<std::size_t>(index)].characters.push_back(name);
        }
    }

    for (const auto& [word, tally] : mProfanities)
        results.profanities.push_back(MQProfanityStatistics{word, tally.uses, tally.speakers, tally.pages});

    const auto dialogue = mElementWords.find("Dialogue");
    const std::int32_t dialogueWords = dialogue == mElementWords.end() ? 0 : dialogue->second;
    for (const auto& [name, tally] : mCharacters) {
        MQCharacterStatistics character;
        character.name = name;
        character.nonSpeakingScenes = tally.nonSpeakingScenes;
        character.dialogueWords = tally.dialogueWords;
        character.cues = tally.cues;
        character.cueShare = CountPercent(tally.cues, mCues);
        character.dialogueShare = CountPercent(tally.dialogueWords, dialogueWords);
        for (const auto& [scene, count] : tally.perScene) {
            if (count <= 0 || scene < 0 || static_cast<std::size_t>(scene) >= results.scenes.size())
                continue;
            const MQSceneStatistics& stats = results.scenes[static_cast<std::size_t>(scene)];
            // The scene lists built above supply heading and page, so this loop has to come after
            // them.
            character.scenes.push_back(MQCharacterSceneEntry{stats.heading, stats.pageIndex, count});
        }
        character.longSpeechPages = tally.longSpeechPages;
        // Only a higher count replaces the best, so of two partners with 4 exchanges each the
        // first one visited stays.
        std::int32_t best = 0;
        for (const auto& [partner, count] : tally.partners) {
            if (count > best) {
                best = count;
                character.partner = partner;
            }
        }
        results.characters.push_back(std::move(character));
    }
    // The results are put together in a local and handed over at the end, so an exception on the
    // way leaves the earlier ones untouched.
    mResults = std::move(results);
}
