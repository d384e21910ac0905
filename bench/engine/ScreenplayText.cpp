// The generator: scenes of a heading, some action and beats of dialogue
// exchanges or action, now and then a transition.
#include "bench/engine/ScreenplayText.h"

#include <algorithm>
#include <cctype>

namespace {

// Builds a script by drawing words from fixed tables with a seeded generator and appending
// paragraphs until the pages are full. Scene and Speech choose the content; Writer alone appends,
// keeping bytes, paragraph offsets and page starts in step while it counts wrapped lines. Its full
// flag is what ends the loops in Scene and MakeScreenplayText. The draws share one Random passed
// by reference, so adding, removing or moving a draw changes the text that follows. MiddleOfPage
// and CueEndAfter then look up offsets in the finished text.
constexpr char kCR = '\x0D';
constexpr int kLinesPerPage = 54;

// splitmix64: the standard distributions differ between libraries, this
// gives the same numbers everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : mState(seed) {}

    std::uint32_t Next()
    {
        mState += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = mState;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // n must be above zero, as it is the divisor. The result runs from 0 to n - 1, so Between
    // includes both ends: Between(4, 7) is 4 plus Below(4). Percent(8) holds for 0 to 7.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Percent(int p) { return Below(100) < p; }
    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N])
    {
        return items[Below(static_cast<int>(N))];
    }

private:
    std::uint64_t mState;
};

// Mac Roman: 0xD5 right single quote, 0xC9 ellipsis, 0xD1 em dash.
const char* const kNames[] = {"MARA", "DEV", "OKONKWO", "LUCILLE", "BEN", "TAVI", "GRETCHEN", "RAFAEL"};
const char* const kPlaces[] = {"KITCHEN",        "HOSPITAL CORRIDOR", "MARA\xD5S CAR",  "ROOFTOP",
                               "POLICE STATION", "DINER",             "SUBWAY PLATFORM", "BACKYARD",
                               "MOTEL ROOM",     "HIGHWAY",           "CHURCH",          "OFFICE - LOBBY"};
// Repeated entries act as weights, since Pick chooses by slot: DAY fills two of the eight, so it
// comes up about a quarter of the time.
const char* const kTimes[] = {"DAY", "NIGHT", "DAY", "NIGHT", "CONTINUOUS", "LATER", "MORNING", "DUSK"};
const char* const kTransitions[] = {"CUT TO:", "CUT TO:", "DISSOLVE TO:", "SMASH CUT TO:", "MATCH CUT TO:"};
// The last literal is split after the hex escape because D is itself a hex digit and would be read
// as part of the escape.
const char* const kExtensions[] = {" (V.O.)", " (O.S.)", " (CONT\xD5" "D)"};
const char* const kDirections[] = {"quietly", "beat", "to Dev", "not looking up", "laughing", "into the phone",
                                   "re: the envelope", "sotto", "beat; then", "off her look"};
const char* const kActionWords[] = {
    "the", "the",     "a",      "of",      "and",     "to",      "her",     "his",       "door",    "window",
    "light", "slowly", "table", "glass",   "rain",    "keys",    "phone",   "across",    "into",    "stares",
    "turns", "waits",  "room",  "empty",   "coffee",  "through", "behind",  "hallway",   "shadow",  "street",
    "she",  "he",     "they",  "nothing", "against", "coat",    "picks",   "up",        "sets",    "down",
    "quiet", "engine", "radio", "floor",   "watches", "steps",   "back",    "somewhere", "distant", "siren",
    "cold", "hands",  "over",  "at",      "on",      "with",    "old",     "photograph", "smoke",  "outside"};
const char* const kDialogueWords[] = {
    "I",     "you",   "you",   "we",    "it",    "don\xD5t", "can\xD5t", "it\xD5s", "I\xD5m", "we\xD5re",
    "know",  "think", "want",  "need",  "just",  "never",    "maybe",    "here",    "now",    "told",
    "me",    "him",   "her",   "that",  "this",  "what",     "why",      "how",     "is",     "was",
    "going", "right", "back",  "home",  "again", "tonight",  "please",   "okay",    "look",   "listen",
    "the",   "a",     "to",    "and",   "of",    "there",    "something", "wrong",  "all",    "over"};
const char* const kEnds[] = {".", ".", ".", ".", "?", "?", "!", "\xC9"};

std::string Capitalised(std::string word)
{
    if (!word.empty())
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

// Turns a cue into the form used in prose, MARA into Mara. The cue needs at least one character,
// since the range starts at begin() + 1.
std::string Name(const char* cue)
{
    std::string name = cue;
    std::transform(name.begin() + 1, name.end(), name.begin() + 1,
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Joins low to high words and adds an end mark. A dash can replace the blank only from the fourth
// word on, and LinesOf then takes the joined pair as one word. With a null name the test stops
// early and spends no draw.
template <std::size_t N>
std::string Sentence(Random& random, const char* const (&words)[N], int low, int high, const char* name)
{
    const int count = random.Between(low, high);
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            s += (i > 2 && random.Percent(4)) ? "\xD1" : " ";
        if (name != nullptr && i == 0 && random.Percent(40))
            s += Name(name);
        else
            s += i == 0 ? Capitalised(random.Pick(words)) : std::string(random.Pick(words));
    }
    return s + random.Pick(kEnds);
}

template <std::size_t N>
std::string Sentences(Random& random, const char* const (&words)[N], int count, int low, int high,
                      const char* name)
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            s += "  ";
        s += Sentence(random, words, low, high, name);
    }
    return s;
}

// Greedy word wrap: the lines a paragraph takes at that width.
int LinesOf(const std::string& text, int columns)
{
    int lines = 1;
    int used = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // The second blank between sentences is read as a word of length 0, which adds its one
        // column to the line.
        const std::size_t blank = text.find(' ', i);
        const std::size_t end = blank == std::string::npos ? text.size() : blank;
        const int word = static_cast<int>(end - i);
        if (used > 0 && used + 1 + word > columns) {
            ++lines;
            used = word;
        } else {
            used += (used > 0 ? 1 : 0) + word;
        }
        i = end + 1;
    }
    return lines;
}

class Writer {
public:
    Writer(ScreenplayText& out, int pages) : mOut(out), mPages(pages) {}

    // False once the pages are full: the paragraph whose lines would run
    // past the last page is left out, leaving room for the empty line after
    // the text's last paragraph mark. Paragraphs run on from page to page,
    // as the engine lays them out.
    bool Add(ScreenplayElement element, const std::string& text)
    {
        if (Full())
            return false;
        const int lines = LinesOf(text, ScreenplayColumns(element));
        if (mLines + lines > kLinesPerPage * mPages - 1) {
            mFull = true;
            return false;
        }
        const auto start = static_cast<std::int32_t>(mOut.bytes.size());
        while (static_cast<int>(mOut.pageStarts.size()) * kLinesPerPage < mLines + lines)
            mOut.pageStarts.push_back(start);
        mLines += lines;
        mOut.bytes += text;
        mOut.bytes += kCR;
        // Measured after the CR is in, so each paragraph ends where the next one starts.
        mOut.paragraphs.push_back(
            ScreenplayParagraph{start, static_cast<std::int32_t>(mOut.bytes.size()) - start, element});
        return true;
    }
    bool Full() const { return mFull; }

private:
    ScreenplayText& mOut;
    int mPages;
    int mLines = 0;
    bool mFull = false;
};

// Adds a cue, sometimes a parenthetical, then dialogue, and now and then a second parenthetical
// with more dialogue. The results of Add are ignored: once one is refused, so are the rest, and
// the text may end on a cue.
void Speech(Writer& w, Random& random, const char* cue)
{
    std::string name = cue;
    if (random.Percent(8))
        name += random.Pick(kExtensions);
    w.Add(ScreenplayElement::kCharacter, name);
    if (random.Percent(18))
        w.Add(ScreenplayElement::kParenthetical, std::string("(") + random.Pick(kDirections) + ")");
    w.Add(ScreenplayElement::kDialogue,
          Sentences(random, kDialogueWords, random.Percent(20) ? 2 : 1, 4, 7, nullptr));
    if (random.Percent(6)) {
        w.Add(ScreenplayElement::kParenthetical, std::string("(") + random.Pick(kDirections) + ")");
        w.Add(ScreenplayElement::kDialogue, Sentences(random, kDialogueWords, 1, 2, 6, nullptr));
    }
}

void Scene(Writer& w, Random& random)
{
    std::string heading = random.Percent(70) ? "INT. " : "EXT. ";
    heading += random.Pick(kPlaces);
    heading += " - ";
    heading += random.Pick(kTimes);
    w.Add(ScreenplayElement::kSceneHeading, heading);
    const char* cast[3] = {random.Pick(kNames), random.Pick(kNames), random.Pick(kNames)};
    w.Add(ScreenplayElement::kAction, Sentences(random, kActionWords, random.Between(1, 3), 5, 12, cast[0]));
    const int beats = random.Between(6, 18);
    for (int b = 0; b < beats && !w.Full(); ++b) {
        if (random.Percent(24)) {
            const int speeches = random.Between(1, 3);
            // Takes speaker s or the next one in the cast, so the same entry may speak twice
            // running: s at 0 and then at 1 can both give cast[1].
            for (int s = 0; s < speeches; ++s)
                Speech(w, random, cast[(s + random.Below(2)) % 3]);
        } else {
            w.Add(ScreenplayElement::kAction,
                  Sentences(random, kActionWords, random.Percent(20) ? 2 : 1, 7, 10, cast[random.Below(3)]));
        }
    }
    if (random.Percent(20))
        w.Add(ScreenplayElement::kTransition, random.Pick(kTransitions));
}

} // namespace

const char* ScreenplayElementName(ScreenplayElement element)
{
    switch (element) {
    case ScreenplayElement::kSceneHeading: return "Scene Heading";
    case ScreenplayElement::kAction: return "Action";
    case ScreenplayElement::kCharacter: return "Character";
    case ScreenplayElement::kParenthetical: return "Parenthetical";
    case ScreenplayElement::kDialogue: return "Dialogue";
    case ScreenplayElement::kTransition: return "Transition";
    }
    return "General";
}

// These widths go with the indents in ScreenplayFormat: a cue's 144 points are 20 columns, and 60
// - 20 is 40. Change one without the other and the line counts in Writer no longer fit the
// indents.
int ScreenplayColumns(ScreenplayElement element)
{
    switch (element) {
    case ScreenplayElement::kCharacter:
        return 40;
    case ScreenplayElement::kParenthetical:
        return 25;
    case ScreenplayElement::kDialogue:
        return 35;
    case ScreenplayElement::kSceneHeading:
    case ScreenplayElement::kAction:
    case ScreenplayElement::kTransition:
        break;
    }
    return 60;
}

std::int32_t ScreenplayText::MiddleOfPage(std::size_t page) const
{
    if (paragraphs.empty())
        return 0;
    page = std::min(page, pageStarts.size() - 1);
    const std::int32_t end =
        page + 1 < pageStarts.size() ? pageStarts[page + 1] : static_cast<std::int32_t>(bytes.size());
    const std::int32_t middle = (pageStarts[page] + end) / 2;
    // Finds the first paragraph starting after the middle; the one before it holds the middle.
    // This relies on paragraphs being sorted by start, as Add leaves them.
    auto p = std::upper_bound(paragraphs.begin(), paragraphs.end(), middle,
                              [](std::int32_t at, const ScreenplayParagraph& q) { return at < q.start; });
    if (p != paragraphs.begin())
        --p;
    auto prose = [](const ScreenplayParagraph& q) {
        return q.element == ScreenplayElement::kAction || q.element == ScreenplayElement::kDialogue;
    };
    auto found = std::find_if(p, paragraphs.end(), prose);
    // With no action or dialogue from there to the end of the text, the paragraph at the middle
    // serves, whatever its element.
    if (found == paragraphs.end())
        found = p;
    // Between two letters, so that every edit lands inside a word.
    const std::int32_t last = found->start + found->length - 1;
    auto letter = [this](std::int32_t at) { return std::isalpha(static_cast<unsigned char>(bytes[at])) != 0; };
    // Searches forward from the paragraph's midpoint and stops short of the CR. With start 100 and
    // length 11 it tries 105 to 109, and 105 is taken if bytes 104 and 105 are both letters.
    // Failing that, the midpoint itself is returned.
    for (std::int32_t at = found->start + found->length / 2; at < last; ++at) {
        if (at > found->start && letter(at - 1) && letter(at))
            return at;
    }
    return found->start + found->length / 2;
}

ScreenplayText MakeScreenplayText(int pages, std::uint64_t seed)
{
    ScreenplayText out;
    Random random(seed);
    Writer w(out, std::max(pages, 1));
    w.Add(ScreenplayElement::kTransition, "FADE IN:");
    // Ends because each scene adds at least a heading and an action paragraph, so the line count
    // grows until one is refused.
    while (!w.Full())
        Scene(w, random);
    return out;
}

// A cue that starts before the offset is passed over, even if it contains it. For "MARA" at 200
// the length is 5, so the result is 204, the offset of its CR.
std::int32_t ScreenplayText::CueEndAfter(std::int32_t offset) const
{
    for (const ScreenplayParagraph& p : paragraphs) {
        if (p.start >= offset && p.element == ScreenplayElement::kCharacter)
            return p.start + p.length - 1;
    }
    return offset;
}
