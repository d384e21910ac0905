// RTF export, a run a step.
#include "Common/Formats/MQRTFExportObject.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaTextItems.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQFontTable.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQGraphicsFactory.h"
#include "Common/Framework/MQPrintAreaInfo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <vector>

namespace {

constexpr char kCR = '\r';
// The same bit marks capitals in an element's font style and in a run's style bits, so both the
// style entries and the run groups test it.
constexpr std::uint32_t kAllCapsBit = 0x8000;
// Spacing is a fixed-point factor with 16 fraction bits: 0x10000 is one line, 0x18000 one and a
// half, 0x20000 two.
constexpr std::int32_t kSingleSpacing = 0x10000;
// Stands in for the size of a run that reports 0.
constexpr int kDefaultSize = 12;

std::string Decimal(std::int64_t value) { return std::to_string(value); }

// The Windows-1252 byte of each Mac Roman byte from 0x80 on, 0 where that
// character set has none: the inverse of the engine's reading table.
const std::array<unsigned char, 128>& MacToWindows()
{
    // Built once, on the first call, and shared by all later ones.
    static const std::array<unsigned char, 128> table = [] {
        std::array<unsigned char, 128> t{};
        const std::uint8_t* windowsToMac = WindowsToMacRomanTable();
        // Goes up through the Windows bytes and fills only empty slots, so when two of them share
        // a Mac byte the lower one is kept. Entries below 0x80, among them the 0 for "no
        // counterpart", are passed over; they would index before the table's start.
        for (int w = 0x80; w <= 0xFF; ++w) {
            const std::uint8_t mac = windowsToMac[w - 0x80];
            if (mac >= 0x80 && t[mac - 0x80] == 0)
                t[mac - 0x80] = static_cast<unsigned char>(w);
        }
        return t;
    }();
    return table;
}

// The font table breaks its line after the 3rd, 7th, 11th ... entry.
bool EndsFontTableLine(int writtenBefore) { return writtenBefore % 4 == 2; }

} // namespace

MQRTFExportObject::Measures MQRTFExportObject::ProgramMeasures()
{
    Measures measures;
    measures.fonts = &MQFontTable::Instance();
    std::shared_ptr<MQGraphics> graphics;
    if (MQGraphicsFactory::GetInstance() != nullptr)
        graphics = MQGraphics::CreateMeasuringGraphics();
    // The lambda holds its own share of the graphics, so the measuring graphics lives as long as
    // any copy of the measures. With no graphics factory the plain font size serves as the line
    // height.
    measures.lineHeight = [graphics](const MQFontSpec& font) {
        return graphics ? graphics->GetFontMetrics(font).GetHeight() : font.GetSize();
    };
    MQPrintAreaInfo area;
    measures.pageWidth = area.GetPageRect().size.width;
    return measures;
}

MQRTFExportObject::MQRTFExportObject(MQTextInterface* text, std::unique_ptr<MQOStream> stream,
                                     const MQString& outputName, Measures measures, MQMemObject* memory)
    : MQExportObject(text, std::move(stream), outputName, memory), mMeasures(std::move(measures))
{
}

MQRTFExportObject::~MQRTFExportObject() = default;

// An empty or null text still takes two steps: the header moves progress to 1, the closing brace
// to 2.
int MQRTFExportObject::GetTotalSteps() { return (GetSourceText() ? GetSourceText()->GetTextLength() : 0) + 2; }

void MQRTFExportObject::OnStopped()
{
    // Without the walk, a further step has to build a new one from its progress, which also
    // empties the group openings kept for the old one.
    mPieces.reset();
}

void MQRTFExportObject::Write(const std::string& bytes)
{
    GetStream()->WriteBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

// The number has to be the one WriteFontTable puts before the name: the font at index 2 is \f3 in
// both places. Numbers are remembered for the whole export, so the font table's order must not
// change while it runs. An absent font gives 0, and that answer is remembered too.
int MQRTFExportObject::FontNumber(std::string_view name)
{
    const auto known = mFontNumbers.find(name);
    if (known != mFontNumbers.end())
        return known->second;
    const int number = mMeasures.fonts ? mMeasures.fonts->IndexOf(std::string(name)) + 1 : 0;
    mFontNumbers.emplace(std::string(name), number);
    return number;
}

std::string MQRTFExportObject::LineSpacing(std::int32_t lineHeight, std::int32_t spacing)
{
    // Multiplied in 64 bits, because 16384 twips at double spacing already reach 2^31. A 12 point
    // line is 240 twips; at 0x20000 that gives 240 * 2, so \sl480.
    const std::int64_t twips = std::int64_t{PointsToTwips(lineHeight)} * spacing / kSingleSpacing;
    return "\\sl" + Decimal(twips) + "\\slmult0";
}

namespace {

// Appends the escaped characters up to the first NUL, where the text's
// plain reading stops; quotes straightened when asked.
void AppendEscapedRTF(std::string& out, std::string_view macRoman, bool straighten)
{
    // The bytes that go out as they are, taken in spans: most of a script.
    static constexpr auto kAsIs = [] {
        // NUL and everything from 0x80 on stay false, so the span loop stops at them as it does at
        // the characters to escape.
        std::array<bool, 256> asIs{};
        for (int c = 1; c < 0x80; ++c)
            asIs[c] = c != '\r' && c != '\n' && c != '\f' && c != '{' && c != '}' && c != '\\';
        return asIs;
    }();
    std::size_t from = 0;
    for (std::size_t at = 0;; ++at) {
        // Runs over plain characters without copying, then the whole span goes out at once. For
        // "a{b" the scan stops at 1, "a" is appended, from becomes 2 and "\{" follows; the next
        // round takes "b" and ends.
        while (at < macRoman.size() && kAsIs[static_cast<unsigned char>(macRoman[at])])
            ++at;
        out.append(macRoman.substr(from, at - from));
        if (at >= macRoman.size())
            return;
        // Set before any of the ways out below, so the stopping character is never copied again as
        // part of the next span.
        from = at + 1;
        char c = macRoman[at];
        if (c == 0)
            return;
        // Has to come before the test for high bytes: a curly quote made straight is ASCII by then
        // and leaves through the switch instead of the Windows table.
        if (straighten)
            c = static_cast<char>(StraightQuote(static_cast<unsigned char>(c)));
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const unsigned char windows = MacToWindows()[byte - 0x80];
            // A Mac 0x8E, e with acute, is 0xE9 in Windows and goes out as that one byte. A Mac
            // 0xD1, the em dash, is 0x97, below 0xA0, and becomes \'97.
            if (windows >= 0xA0) {
                out.push_back(static_cast<char>(windows));
            } else if (windows != 0) {
                static constexpr char kHex[] = "0123456789abcdef";
                const char hex[4] = {'\\', '\'', kHex[windows >> 4], kHex[windows & 0xF]};
                out.append(hex, 4);
            } else {
                // RTF's \u takes a signed 16-bit number; "?" is what a
                // reader without Unicode shows.
                const auto cp = static_cast<std::int32_t>(MQMacRoman::ToUnicode(byte));
                out += "\\u" + Decimal(cp > 0x7FFF ? cp - 0x10000 : cp) + "?";
            }
            continue;
        }
        switch (c) {
        case '\r': out += "\\par "; break;
        case '\n': out += "\\line "; break;
        case '\f': out += "\\pagebb "; break;
        case '{': out += "\\{"; break;
        case '}': out += "\\}"; break;
        case '\\': out += "\\\\"; break;
        default: out.push_back(c);
        }
    }
}

} // namespace

std::string MQRTFExportObject::EscapeText(const std::string& macRoman, bool atEnd)
{
    std::string out;
    // An eighth more than the input is a guess at the room for escapes; the string still grows
    // when there are more.
    out.reserve(macRoman.size() + macRoman.size() / 8 + 8);
    // AppendEscapedRTF ends at a NUL, so the text is handed over in the pieces between NULs and
    // each NUL is put back by hand. "a\0b" goes as 0 to 1, then 2 to 3. With no NUL left, from
    // becomes size + 1, which ends the loop.
    for (std::size_t from = 0; from <= macRoman.size();) {
        // Here a NUL is a character like the others.
        const std::size_t nul = std::min(macRoman.find('\0', from), macRoman.size());
        AppendEscapedRTF(out, std::string_view(macRoman).substr(from, nul - from), false);
        if (nul < macRoman.size())
            out.push_back('\0');
        from = nul + 1;
    }
    if (atEnd)
        out += "\\par ";
    return out;
}

// The caller's progress is the only record of the place in the text: character n is next when it
// is n + 1. True asks for another call; the closing brace is written by the call that finds no run
// left.
bool MQRTFExportObject::TakeStep(int* progress)
{
    MQMultiPageText* text = GetSourceText();
    const std::int32_t length = text ? text->GetTextLength() : 0;
    if (*progress <= 0) {
        WriteHeader();
        *progress = 1;
        return true;
    }
    // Runs are written a chunk of characters a step: a step per run would
    // cost more in progress than in writing. One walk serves every step.
    if (!mPieces && *progress - 1 < length) {
        // Group openings are kept by where the walk's fonts lie.
        mGroupStarts.clear();
        // Starts at the progress instead of at 0, so a walk made after a stop goes on where the
        // last one ended.
        mPieces = std::make_unique<MQTelaParagraphRunIterator>(*text, MQRangeSpec(*progress - 1, length));
    }
    std::int32_t written = 0;
    mOut.clear();
    // The limit is tested before a run, not within it, so a step may pass it: runs of 1000 and 500
    // characters both go into one step, 1500 in all.
    while (*progress - 1 < length && written < kChunk) {
        const MQTelaRun run = mPieces->Next();
        if (!run.IsValid())
            break;
        // A piece holds at least one character, so the walk always moves on.
        const std::int32_t count = std::max<std::int32_t>(WriteRunParagraph(run), 1);
        *progress += count;
        written += count;
    }
    // The groups of a step reach the stream in one write. mOut is cleared at the next step's start
    // but keeps its name as a member so its storage can be used again.
    if (!mOut.empty())
        Write(mOut);
    // Returns true even when the last character has just gone out; progress is then length + 1 and
    // the next call closes the file.
    if (written > 0)
        return true;
    // Closes the outer group that WriteHeader opened. The progress set below equals GetTotalSteps.
    Write("}");
    mPieces.reset();
    *progress = length + 2;
    return false;
}

void MQRTFExportObject::WriteHeader()
{
    // This first brace stays open for the whole document; the one closed two lines below belongs
    // to the font table alone.
    Write("{\\rtf1\\ansi\\deff" + Decimal(kDefaultFontNumber) + " {\\fonttbl");
    WriteFontTable();
    Write("}");
    if (MQSPText* script = GetScriptText()) {
        // "Normal" takes style number 0, which is why the elements' entries count from 1.
        Write("{\\stylesheet{\\f" + Decimal(kDefaultFontNumber) + " \\sbasedon222\\snext0 Normal;}" + kCR);
        const std::vector<MQElement>& elements = script->GetElementVector();
        for (std::size_t i = 0; i < elements.size(); ++i)
            WriteStyleEntry(i, elements[i]);
        Write(std::string("}") + kCR);
    }
    Write(std::string("\\widowctrl\\ftnbj\\ftnrestart\\fracwidth \\sectd \\linemod0\\linex0\\cols1\\endnhere ") + kCR);
    // Without a printer the text's own page is the page.
    std::int32_t width = mMeasures.pageWidth;
    if (width <= 0 && GetSourceText() != nullptr)
        width = GetSourceText()->GetPageRect().size.width;
    // With both margins at 0, the \li and \ri of styles and runs count from the paper's edges.
    Write("\\margl0\\margr0\\paperw" + Decimal(PointsToTwips(width)));
}

// Gathers the font names of the elements and of the runs, then goes through the program's table in
// its own order, so entries come out by rising number and each font once. A used font that the
// table lacks gets no entry here.
void MQRTFExportObject::WriteFontTable()
{
    std::set<std::string> used;
    if (MQSPText* script = GetScriptText()) {
        for (const MQElement& element : script->GetElementVector())
            used.insert(element.GetFontSpec().GetName());
    }
    MQMultiPageText* text = GetSourceText();
    if (text != nullptr && text->GetTextLength() > 0) {
        MQTelaRunIterator runs(*text, MQRangeSpec(0, text->GetTextLength()), 0);
        // Runs in a row mostly share their font's record.
        const char* last = nullptr;
        for (MQTelaRun run = runs.Next(); run.IsValid(); run = runs.Next()) {
            const std::string_view name = run.GetFontNameView();
            // Compares addresses, not letters. The same name at another address only costs a
            // second insertion, which the set ignores.
            if (name.data() != last)
                used.emplace(name);
            last = name.data();
        }
    }
    if (mMeasures.fonts == nullptr)
        return;
    int written = 0;
    for (int i = 0; i < mMeasures.fonts->GetCount(); ++i) {
        const std::string& name = *mMeasures.fonts->GetEntry(i);
        if (used.count(name) == 0)
            continue;
        Write("{\\f" + Decimal(i + 1) + "\\fcharset0 " + name + ";}");
        // Asked before the count goes up: written is 2 when the third entry has just gone out.
        if (EndsFontTableLine(written))
            Write(std::string(1, kCR));
        ++written;
    }
}

// An element's style number is its place in the vector + 1. MakeGroupStart works out \s the same
// way, and the two must stay in step or runs would point at the wrong style.
void MQRTFExportObject::WriteStyleEntry(std::size_t index, const MQElement& element)
{
    const MQSPText& script = *GetScriptText();
    const std::vector<MQElement>& elements = script.GetElementVector();
    const MQFontSpec& font = element.GetFontSpec();
    const MQParagraphSpec& paragraph = element.GetParagraphSpec();
    const std::int32_t lineHeight = mMeasures.lineHeight ? mMeasures.lineHeight(font) : font.GetSize();
    std::string entry = "{\\s" + Decimal(static_cast<std::int64_t>(index) + 1);
    if ((font.GetStyle() & kAllCapsBit) != 0)
        entry += "\\caps";
    // Zero and single spacing are left out, so the reader's own line height applies.
    if (paragraph.GetSpacing() != 0 && paragraph.GetSpacing() != kSingleSpacing)
        entry += LineSpacing(lineHeight, paragraph.GetSpacing());
    const MQRect page = script.GetPageRect();
    entry += "\\li" + Decimal(PointsToTwips(paragraph.GetLeftIndent()));
    // An element keeps its right indent as a position across the page, while \ri is a distance
    // from the right edge. On a page 612 wide from 0, an indent at 540 gives 72 points, so
    // \ri1440. A position beyond the page gives 0.
    entry += "\\ri" + Decimal(PointsToTwips(std::max(0, page.origin.x + page.size.width - paragraph.GetRightIndent())));
    entry += "\\f" + Decimal(FontNumber(font.GetName()));
    // Here the space before is counted in lines: 2 lines of 12 points are 24 points, or \sb480. A
    // run's value is already in points and is not multiplied.
    entry += "\\sb" + Decimal(PointsToTwips(paragraph.GetSpaceBefore() * lineHeight));
    // The style of the element that follows, by its place in the vector.
    const MQElement* next = FindElementByName(elements, element.GetNextElement());
    // A next element that no name matches falls back to the action element; with neither found,
    // \snext0 leads to "Normal".
    if (next == nullptr)
        next = FindElementByType(elements, MQElement::kActionType);
    const std::int32_t nextStyle = next != nullptr ? IndexOfElement(elements, next) + 1 : 0;
    entry += " \\sbasedon0\\snext" + Decimal(nextStyle);
    entry += " " + element.GetRTFStyleName() + ";}" + kCR;
    Write(entry);
}

// The result is kept by GroupStart under a key of the run's values, so a property read here must
// also be part of that key; otherwise two runs that differ only in it would share one opening.
std::string MQRTFExportObject::MakeGroupStart(const MQTelaRun& run)
{
    // Resets paragraph and character format first, so a group never depends on what an earlier one
    // left behind.
    std::string group = "{\\pard\\plain ";
    switch (run.GetAlignment()) {
    case 0: group += "\\ql "; break;
    case 1: group += "\\qc "; break;
    case 2: group += "\\qr "; break;
    default: group += "\\qj "; break;
    }
    const std::uint32_t style = run.GetStyleBits();
    if ((style & 0x1) != 0)
        group += "\\b";
    if ((style & 0x2) != 0)
        group += "\\i";
    if ((style & 0x4) != 0)
        group += "\\ul";
    if ((style & kAllCapsBit) != 0)
        group += "\\caps";
    group += "\\sb" + Decimal(PointsToTwips(run.GetSpaceBefore()));
    const std::string_view fontName = run.GetFontNameView();
    group += "\\f" + Decimal(FontNumber(fontName));
    const std::int32_t size = run.GetSize() != 0 ? run.GetSize() : kDefaultSize;
    // \fs counts half points: a size of 12 is \fs24.
    group += "\\fs" + Decimal(std::int64_t{size} * 2);
    // Spacing of kind 1 is not written at all, and GroupStart puts 0 in its key for it.
    if (run.GetSpacingKind() != 1) {
        // Font, size and style are what the height is measured from, so each combination is
        // measured once per export. Unlike the group openings, this key holds the name itself and
        // stays valid from one walk to another.
        auto key = std::make_tuple(std::string(fontName), size, style);
        auto known = mLineHeights.find(key);
        if (known == mLineHeights.end()) {
            const MQFontSpec font(std::string(fontName), size, style, MQColor::kBlack, MQColor::kWhite, 0, 0);
            known = mLineHeights.emplace(std::move(key), mMeasures.lineHeight ? mMeasures.lineHeight(font) : size)
                        .first;
        }
        group += LineSpacing(known->second, run.GetSpacing());
    }
    if (MQSPText* script = GetScriptText()) {
        const std::vector<MQElement>& elements = script->GetElementVector();
        const MQElement* element = FindElementByStyleSheet(elements, run.GetStyleSheetID());
        // A run whose style sheet fits no element gets \s0, "Normal".
        group += "\\s" + Decimal(element != nullptr ? IndexOfElement(elements, element) + 1 : 0);
    }
    // The space at the end closes the last control word. Without it, text starting with "5" after
    // \li72 would be read as \li725.
    group += "\\fi" + Decimal(PointsToTwips(run.GetFirstIndent())) + "\\ri"
             + Decimal(PointsToTwips(run.GetRightIndent())) + "\\li" + Decimal(PointsToTwips(run.GetLeftIndent()))
             + " ";
    return group;
}

const std::string& MQRTFExportObject::GroupStart(const MQTelaRun& run)
{
    const MQStyleSheetID sheet = run.GetStyleSheetID();
    // The font name enters by address and length, which is quicker than its letters but holds only
    // while the walk's fonts stay where they are; TakeStep empties the map whenever it makes a new
    // walk.
    const GroupKey key{run.GetAlignment(),
                       run.GetStyleBits(),
                       run.GetSpaceBefore(),
                       static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(run.GetFontNameView().data())),
                       run.GetSize(),
                       run.GetSpacingKind() != 1 ? run.GetSpacing() : 0,
                       sheet.GetStyleID(),
                       sheet.GetParagraphStyleID(),
                       run.GetFirstIndent(),
                       run.GetRightIndent(),
                       run.GetLeftIndent(),
                       static_cast<std::int64_t>(run.GetFontNameView().size())};
    auto known = mGroupStarts.find(key);
    if (known == mGroupStarts.end())
        known = mGroupStarts.emplace(key, MakeGroupStart(run)).first;
    // Map entries do not move when others are added, so the reference holds until the map is
    // cleared.
    return known->second;
}

std::int32_t MQRTFExportObject::WriteRunParagraph(const MQTelaRun& run)
{
    MQMultiPageText& text = *GetSourceText();
    mOut += GroupStart(run);
    const MQRange range = run.GetRange();
    const bool atEnd = range.end >= text.GetTextLength();
    if (run.GetEmbedRef() != kTeNoBlock) {
        // Only a run that holds an embedded object has brackets to strip.
        MQString characters = text.GetText(MQRangeSpec(range.start, range.end), false, true);
        characters.StraightenQuotes();
        mOut += EscapeText(characters.str(), atEnd);
    } else {
        // GetBytes takes no run: it answers for the piece the walk gave last, so it has to be
        // called before the next Next.
        AppendEscapedRTF(mOut, mPieces->GetBytes(), true);
        if (atEnd)
            mOut += "\\par ";
    }
    // The line end lies outside the group and is layout for the file only; readers do not take it
    // as text.
    mOut += '}';
    mOut += kCR;
    // The length in the document, not the bytes written: escapes, stripped brackets or a NUL that
    // cuts the piece short do not change how far progress moves.
    return range.end - range.start;
}
