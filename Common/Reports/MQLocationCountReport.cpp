// The location report: headings parsed step by step, then the listing.
#include "Common/Reports/MQLocationCountReport.h"

#include "Common/Reports/MQReportHeader.h"
#include "Common/Reports/MQReportPrefs.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSceneHeading.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQStyleSheetID.h"

#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <array>

namespace {

// "Marrowquill" entries.
constexpr std::int32_t kLocProgress = 86;
constexpr std::int32_t kLocDocumentTitle = 87;
// The six sort choices from here to kLocByTime (88 to 93) must stay consecutive and in this range,
// because GetSortEntry finds the stored choice by walking from the first to the last.
constexpr std::int32_t kLocSceneList = 88;
constexpr std::int32_t kLocByLocation = 89;
constexpr std::int32_t kLocMostScenes = 90;
constexpr std::int32_t kLocFewestScenes = 91;
constexpr std::int32_t kLocByIntro = 92;
constexpr std::int32_t kLocByTime = 93;
constexpr std::int32_t kLocEmptyLocation = 94;
constexpr std::int32_t kLocEmptyIntro = 95;
constexpr std::int32_t kLocEmptyHeading = 96;
constexpr std::int32_t kLocEmptyTime = 97;
constexpr std::int32_t kLocScenesWord = 98;
constexpr std::int32_t kLocSceneWord = 99;

constexpr std::int32_t kLocSceneHeadingType = 3;

// Byte order: unsigned bytes, a shorter text first on a common prefix.
bool LocationKeyLess(const std::string& a, const std::string& b)
{
    // Plain char can be signed, and byte 0xC3 would then count as -61 and sort before 'A' (65).
    // Cast to unsigned it is 195 and sorts after the ASCII letters.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// The key parts of a sort choice, first to third.
std::array<std::int32_t, 3> LocationKeyParts(std::int32_t entry)
{
    using E = MQLocationEntry;
    // Each choice names all three parts once, which GetPartText relies on. The order sets the
    // grouping levels; for kLocSceneList it has no effect on the listing, which reads the keys by
    // part. An entry of 0 yields parts that match nothing, so CollectHeadings then stores three
    // empty keys.
    switch (entry) {
    case kLocSceneList:
        return {E::kIntro, E::kLocation, E::kTime};
    case kLocByLocation:
    case kLocMostScenes:
    case kLocFewestScenes:
        return {E::kLocation, E::kIntro, E::kTime};
    case kLocByIntro:
        return {E::kIntro, E::kLocation, E::kTime};
    case kLocByTime:
        return {E::kTime, E::kLocation, E::kIntro};
    default:
        return {0, 0, 0};
    }
}

// The labels of an empty first and second key.
std::array<std::string, 2> LocationEmptyLabels(std::int32_t entry)
{
    // The two labels must follow the first two parts that LocationKeyParts gives for the same
    // choice. An empty third key needs no label, since WriteGroupedList just leaves that part out
    // of the line.
    switch (entry) {
    case kLocByLocation:
    case kLocMostScenes:
    case kLocFewestScenes:
        return {MarrowquillString(kLocEmptyLocation), MarrowquillString(kLocEmptyIntro)};
    case kLocByIntro:
        return {MarrowquillString(kLocEmptyIntro), MarrowquillString(kLocEmptyLocation)};
    case kLocByTime:
        return {MarrowquillString(kLocEmptyTime), MarrowquillString(kLocEmptyLocation)};
    default:
        return {};
    }
}

} // namespace

// Lets the writers rebuild a heading as intro, location, time whatever the sort order. The third
// key is returned without a look at its part, so the three keys must hold three different parts.
// Sorted by time the parts are 3, 2, 1: asking for kIntro (1) misses the first two and falls
// through to the third key.
std::string MQLocationEntry::GetPartText(std::int32_t part) const
{
    if (mFirstPart == part)
        return mFirstKey;
    if (mSecondPart == part)
        return mSecondKey;
    return mThirdKey;
}

void MQLocationEntry::SetFirstKey(std::int32_t part, const std::string& text)
{
    mFirstPart = part;
    mFirstKey = text;
}
void MQLocationEntry::SetSecondKey(std::int32_t part, const std::string& text)
{
    mSecondPart = part;
    mSecondKey = text;
}
void MQLocationEntry::SetThirdKey(std::int32_t part, const std::string& text)
{
    mThirdPart = part;
    mThirdKey = text;
}

bool CompareLocationFirstKey(const MQLocationEntry& a, const MQLocationEntry& b)
{
    return LocationKeyLess(a.GetFirstKey(), b.GetFirstKey());
}
bool CompareLocationSecondKey(const MQLocationEntry& a, const MQLocationEntry& b)
{
    return LocationKeyLess(a.GetSecondKey(), b.GetSecondKey());
}
bool CompareLocationThirdKey(const MQLocationEntry& a, const MQLocationEntry& b)
{
    return LocationKeyLess(a.GetThirdKey(), b.GetThirdKey());
}
// Orders by the first key that differs. Entries with three equal keys compare as equivalent, so a
// stable sort leaves them in the order they were collected.
bool CompareLocationEntries(const MQLocationEntry& a, const MQLocationEntry& b)
{
    if (a.GetFirstKey() != b.GetFirstKey())
        return CompareLocationFirstKey(a, b);
    if (a.GetSecondKey() != b.GetSecondKey())
        return CompareLocationSecondKey(a, b);
    return CompareLocationThirdKey(a, b);
}

MQLocationCountReport::MQLocationCountReport(const MQString& title, MQSPText* source, MQTelaText* output,
                                             MQReportPrefs* options)
    : MQReportImp(source, output, options, title)
{
}

MQLocationCountReport::~MQLocationCountReport() = default;

// Steps are counted in text offsets, not headings, to match the step value that DoStep moves
// forward; reaching the text length means the search is over.
int MQLocationCountReport::GetStepCount() { return GetSource()->GetTextLength(); }
MQString MQLocationCountReport::GetReportName() const { return MQString(MarrowquillString(kLocDocumentTitle)); }
MQString MQLocationCountReport::GetProgressMessage() const { return MQString(MarrowquillString(kLocProgress)); }
MQString MQLocationCountReport::GetTitleSuffix() const
{
    return MQString(" -- " + MarrowquillString(kLocDocumentTitle));
}

// The preference holds the choice as text, so it is matched against the string list entries.
// Missing options, or options of another type, fall back to the default entry. The choice is read
// again at collecting, sorting and writing, and must not change in between, because the keys are
// stored in the order that held at collecting.
std::int32_t MQLocationCountReport::GetSortEntry() const
{
    const auto* prefs = dynamic_cast<const MQLocationReportPrefs*>(GetOptions());
    const std::string choice =
        prefs != nullptr ? prefs->GetSortOrder() : MarrowquillString(MQLocationReportPrefs::kDefaultSortEntry);
    for (std::int32_t entry = kLocSceneList; entry <= kLocByTime; ++entry) {
        if (choice == MarrowquillString(entry))
            return entry;
    }
    return 0;
}

bool MQLocationCountReport::DoStep(int& step)
{
    // Must run before CollectHeadings, which clears mFirstSearch at its first search; this way the
    // header is written once, ahead of the listing.
    if (mFirstSearch) {
        SetUpReportHeaderAndFooter(*this);
        WriteHeader();
    }
    CollectHeadings(step);
    const std::int32_t length = GetSource()->GetTextLength();
    // CollectHeadings sets step to the text length only when no heading is left, so the listing is
    // written once, in the last step. With exactly 100 headings the first call takes them all and
    // returns true; the second finds none, writes the report and returns false.
    if (step == length)
        WriteReport();
    return step != length;
}

void MQLocationCountReport::CollectHeadings(int& step)
{
    MQSPText& source = *GetSource();
    const MQElement* heading = FindElementByType(source.GetElementVector(), kLocSceneHeadingType);
    const std::int32_t entry = GetSortEntry();
    // Looked up once per step, since the choice is the same for each heading taken in it.
    const std::array<std::int32_t, 3> parts = LocationKeyParts(entry);
    for (int i = 0; i < kHeadingsPerStep; ++i) {
        // The first search may take a heading right at the start position. Later ones start on a
        // heading already recorded and must skip it, or it would be counted twice. The flag is a
        // member so that this also holds for the first search of the next step.
        const bool skipCurrent = !mFirstSearch;
        mFirstSearch = false;
        const std::int32_t found =
            heading == nullptr ? -1
                               : source.FindNextParagraphWithStyle(MQStyleSheetID(0, ParagraphSheetOf(*heading)),
                                                                   skipCurrent, MQStyleSheetID(), nullptr, step);
        // Besides a failed search, a result that does not move past the current heading ends the
        // collection, so the loop can't record a heading again or run on without progress. A
        // script without a heading element arrives here at once with -1. Setting step to the text
        // length is what tells DoStep to write.
        if (found < 0 || (skipCurrent && found <= step) || found >= source.GetTextLength()) {
            step = source.GetTextLength();
            return;
        }
        step = found;
        const std::string text = source.GetText(MQParagraphRangeSpec(1, MQRangeSpec(found)), true, true).str();
        const MQSceneHeading parsed(source, text);
        // Picks the parsed text for a part number, so the same three calls below serve each sort
        // choice. The part 0 of an unmatched choice gives an empty string.
        const auto partText = [&parsed](std::int32_t part) {
            switch (part) {
            case MQLocationEntry::kIntro:
                return parsed.GetIntro();
            case MQLocationEntry::kLocation:
                return parsed.GetLocation();
            case MQLocationEntry::kTime:
                return parsed.GetTimeOfDay();
            default:
                return std::string();
            }
        };
        MQLocationEntry location;
        location.SetFirstKey(parts[0], partText(parts[0]));
        location.SetSecondKey(parts[1], partText(parts[1]));
        location.SetThirdKey(parts[2], partText(parts[2]));
        // The offset is kept because the page label is looked up only when the line is written.
        location.SetPosition(found);
        mEntries.push_back(std::move(location));
    }
}

void MQLocationCountReport::WriteReport()
{
    // The scene list skips SortEntries, so its lines stay in the order the headings were found.
    if (GetSortEntry() == kLocSceneList)
        WriteSceneList();
    else
        WriteGroupedList();
}

void MQLocationCountReport::WriteSceneList()
{
    MQSPText& source = *GetSource();
    const MQReportStyle style = GetStyle(7);
    const MQFontSpec& font = style.element.GetFontSpec();
    const MQParagraphDesc& desc = style.element.GetParagraphDesc();
    const std::string introSeparator = source.GetTextData().GetSceneIntroSeparator();
    const std::string timeSeparator = source.GetTextData().GetTimeOfDaySeparator();
    for (const MQLocationEntry& entry : mEntries) {
        InsertStyled(style, MQString());
        const std::string page = "P." + source.PageLabelAt(MQTextPosition(entry.GetPosition()), 1);
        const std::string intro = entry.GetPartText(MQLocationEntry::kIntro);
        const std::string location = entry.GetPartText(MQLocationEntry::kLocation);
        const std::string time = entry.GetPartText(MQLocationEntry::kTime);
        // The separator goes in only after an intro, so a heading without one starts directly with
        // its location.
        const std::string head = intro.empty() ? location : intro + introSeparator + location;
        const std::string tail = time.empty() ? std::string() : timeSeparator + time;
        // Only intro and location are shortened; the time and the page keep their full width, and
        // one indent step is left as a gap. With indents at 50 and 500, a tail and page 120 wide
        // and a step of 20, the head gets 500 - 120 - 50 - 20 = 310.
        const std::int32_t room =
            desc.GetRightIndent() - MeasureWidth(tail + page, font) - desc.GetLeftIndent() - IndentStep();
        AddRightTab(desc.GetRightIndent() - 1);
        InsertText(MQString(CutToWidth(head, room, font) + tail + "\t" + page + "\r"));
    }
}

void MQLocationCountReport::SortEntries()
{
    // Brings equal keys next to each other, which the run search below and the loops of
    // WriteGroupedList depend on. Being stable, it keeps equal headings in script order, so the
    // first of them is the earliest.
    std::stable_sort(mEntries.begin(), mEntries.end(), CompareLocationEntries);
    const std::int32_t entry = GetSortEntry();
    if (entry != kLocMostScenes && entry != kLocFewestScenes)
        return;
    // The runs of one first key, reordered by size; a tie keeps byte order.
    struct Run {
        std::size_t begin;
        std::size_t size;
    };
    std::vector<Run> runs;
    // First keys A, A, B, C, C, C give the runs (0, 2), (2, 1) and (3, 3). By most scenes they
    // come out as C, A, B, by fewest as B, A, C.
    for (std::size_t i = 0; i < mEntries.size();) {
        std::size_t j = i + 1;
        while (j < mEntries.size() && mEntries[j].GetFirstKey() == mEntries[i].GetFirstKey())
            ++j;
        runs.push_back(Run{i, j - i});
        i = j;
    }
    const bool largest = entry == kLocMostScenes;
    std::stable_sort(runs.begin(), runs.end(),
                     [largest](const Run& a, const Run& b) { return largest ? a.size > b.size : a.size < b.size; });
    std::vector<MQLocationEntry> ordered;
    ordered.reserve(mEntries.size());
    // Runs move as a whole, so the order by second and third key inside each stays as sorted. The
    // runs cover each index once, so no entry is moved from twice.
    for (const Run& run : runs)
        for (std::size_t k = 0; k < run.size; ++k)
            ordered.push_back(std::move(mEntries[run.begin + k]));
    mEntries = std::move(ordered);
}

void MQLocationCountReport::WriteGroupedList()
{
    // Has to come first: the loops below detect a group by comparing neighbours, and unsorted
    // entries would split one location into several groups.
    SortEntries();
    MQSPText& source = *GetSource();
    const std::int32_t choice = GetSortEntry();
    const std::array<std::string, 2> labels = LocationEmptyLabels(choice);
    const MQReportStyle group = GetStyle(2);
    const MQReportStyle subgroup = GetIndentedStyle(3, IndentStep());
    const MQReportStyle line = GetIndentedStyle(7, 2 * IndentStep());
    const MQFontSpec& font = line.element.GetFontSpec();
    const MQParagraphDesc& desc = line.element.GetParagraphDesc();
    const std::string introSeparator = source.GetTextData().GetSceneIntroSeparator();
    const std::string timeSeparator = source.GetTextData().GetTimeOfDaySeparator();

    const std::size_t n = mEntries.size();
    // Three nested scans, each ending where the next key differs. Keys are compared exactly, so
    // texts that differ in case form separate groups. Without entries nothing is written.
    for (std::size_t g = 0; g < n;) {
        std::size_t gEnd = g + 1;
        while (gEnd < n && mEntries[gEnd].GetFirstKey() == mEntries[g].GetFirstKey())
            ++gEnd;
        const std::string first = mEntries[g].GetFirstKey();
        const std::size_t groupSize = gEnd - g;
        InsertStyled(group, MQString("\r" + (first.empty() ? labels[0] : first) + " ("
                                     + IntToString(static_cast<int>(groupSize)) + " "
                                     + MarrowquillString(groupSize == 1 ? kLocSceneWord : kLocScenesWord) + ")\r"));
        for (std::size_t s = g; s < gEnd;) {
            std::size_t sEnd = s + 1;
            // Bounded by gEnd and not n, so that a second key shared by two neighbouring groups is
            // not counted across them.
            while (sEnd < gEnd && mEntries[sEnd].GetSecondKey() == mEntries[s].GetSecondKey())
                ++sEnd;
            const std::string second = mEntries[s].GetSecondKey();
            InsertStyled(subgroup, MQString("\r" + (second.empty() ? labels[1] : second) + " ("
                                            + IntToString(static_cast<int>(sEnd - s)) + ")\r"));
            for (std::size_t l = s; l < sEnd;) {
                std::size_t lEnd = l + 1;
                while (lEnd < sEnd && mEntries[lEnd].GetThirdKey() == mEntries[l].GetThirdKey())
                    ++lEnd;
                // Headings equal in all three parts share one line, and the first stands for them:
                // its page is the one shown, the count tells how many there are. Three equal
                // headings on pages 2, 5 and 9 give one line with (3) and the label of page 2.
                const MQLocationEntry& e = mEntries[l];
                InsertStyled(line, MQString());
                const std::string page = "P." + source.PageLabelAt(MQTextPosition(e.GetPosition()), 1);
                const std::string intro = e.GetPartText(MQLocationEntry::kIntro);
                const std::string introPart = intro.empty() ? std::string() : intro + introSeparator;
                const std::string locationPart = e.GetPartText(MQLocationEntry::kLocation);
                const std::string time = e.GetPartText(MQLocationEntry::kTime);
                const std::string timePart = time.empty() ? std::string() : timeSeparator + time;
                const std::string count = " (" + IntToString(static_cast<int>(lEnd - l)) + ")";
                // As in the scene list, but the count is reserved as well, so a long location is
                // cut before it can push out the time, count or page.
                const std::int32_t room = desc.GetRightIndent() - MeasureWidth(timePart + count + page, font)
                                          - desc.GetLeftIndent() - IndentStep();
                AddRightTab(desc.GetRightIndent() - 1);
                // A heading with no parts at all gets its own label, as the line would otherwise
                // show a bare count.
                const std::string text = introPart.empty() && locationPart.empty() && timePart.empty()
                                             ? MarrowquillString(kLocEmptyHeading) + count
                                             : CutToWidth(introPart + locationPart, room, font) + timePart + count;
                InsertText(MQString(text + "\t" + page + "\r"));
                l = lEnd;
            }
            s = sEnd;
        }
        g = gEnd;
    }
}
