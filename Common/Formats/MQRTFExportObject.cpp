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
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQFontTable.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQGraphicsFactory.h"
#include "Common/Framework/MQPrintAreaInfo.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <vector>

namespace {

constexpr char kCR = '\r';
constexpr std::uint32_t kAllCapsBit = 0x8000;
constexpr std::int32_t kSingleSpacing = 0x10000;
constexpr int kDefaultSize = 12;

std::string Decimal(std::int64_t value) { return std::to_string(value); }

// The Windows-1252 byte of each Mac Roman byte from 0x80 on, 0 where that
// character set has none: the inverse of the engine's reading table.
const std::array<unsigned char, 128>& MacToWindows()
{
    static const std::array<unsigned char, 128> table = [] {
        std::array<unsigned char, 128> t{};
        const std::uint8_t* windowsToMac = WindowsToMacRomanTable();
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

int MQRTFExportObject::GetTotalSteps() { return (GetSourceText() ? GetSourceText()->GetTextLength() : 0) + 2; }

void MQRTFExportObject::OnStopped()
{
    mRun.Clear();
    mRuns.reset();
}

void MQRTFExportObject::Write(const std::string& bytes)
{
    GetStream()->WriteBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

int MQRTFExportObject::FontNumber(const std::string& name)
{
    const auto known = mFontNumbers.find(name);
    if (known != mFontNumbers.end())
        return known->second;
    const int number = mMeasures.fonts ? mMeasures.fonts->IndexOf(name) + 1 : 0;
    mFontNumbers.emplace(name, number);
    return number;
}

std::string MQRTFExportObject::LineSpacing(std::int32_t lineHeight, std::int32_t spacing)
{
    const std::int64_t twips = std::int64_t{PointsToTwips(lineHeight)} * spacing / kSingleSpacing;
    return "\\sl" + Decimal(twips) + "\\slmult0";
}

std::string MQRTFExportObject::EscapeText(const std::string& macRoman, bool atEnd)
{
    std::string out;
    out.reserve(macRoman.size() + macRoman.size() / 8 + 8);
    for (const char c : macRoman) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const unsigned char windows = MacToWindows()[byte - 0x80];
            if (windows >= 0xA0) {
                out.push_back(static_cast<char>(windows));
            } else if (windows != 0) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\'%02x", windows);
                out += hex;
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
    if (atEnd)
        out += "\\par ";
    return out;
}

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
    // cost more in progress than in writing.
    std::int32_t written = 0;
    while (*progress - 1 < length && written < kChunk) {
        const std::int32_t at = *progress - 1;
        // Runs are walked a paragraph at a time: a style run may span
        // paragraphs of different formats, and each group carries one.
        if (!mRun.IsValid()) {
            mRuns.reset();
            const std::int32_t end = std::max(text->ParagraphRangeAt(at).end, at + 1);
            mRuns = std::make_unique<MQTelaRunIterator>(*text, MQRangeSpec(at, std::min(end, length)), 1);
            mRun = mRuns->Next();
            if (!mRun.IsValid())
                break;
        }
        // A run holds at least one character, so the walk always moves on.
        const std::int32_t count = std::max<std::int32_t>(WriteRunParagraph(), 1);
        *progress += count;
        written += count;
        mRun = mRuns->Next();
    }
    if (written > 0)
        return true;
    Write("}");
    mRun.Clear();
    mRuns.reset();
    *progress = length + 2;
    return false;
}

void MQRTFExportObject::WriteHeader()
{
    Write("{\\rtf1\\ansi\\deff" + Decimal(kDefaultFontNumber) + " {\\fonttbl");
    WriteFontTable();
    Write("}");
    if (MQSPText* script = GetScriptText()) {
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
    Write("\\margl0\\margr0\\paperw" + Decimal(PointsToTwips(width)));
}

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
        for (MQTelaRun run = runs.Next(); run.IsValid(); run = runs.Next())
            used.insert(run.GetFontName().str());
    }
    if (mMeasures.fonts == nullptr)
        return;
    int written = 0;
    for (int i = 0; i < mMeasures.fonts->GetCount(); ++i) {
        const std::string& name = *mMeasures.fonts->GetEntry(i);
        if (used.count(name) == 0)
            continue;
        Write("{\\f" + Decimal(i + 1) + "\\fcharset0 " + name + ";}");
        if (EndsFontTableLine(written))
            Write(std::string(1, kCR));
        ++written;
    }
}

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
    if (paragraph.GetSpacing() != 0 && paragraph.GetSpacing() != kSingleSpacing)
        entry += LineSpacing(lineHeight, paragraph.GetSpacing());
    const MQRect page = script.GetPageRect();
    entry += "\\li" + Decimal(PointsToTwips(paragraph.GetLeftIndent()));
    entry += "\\ri" + Decimal(PointsToTwips(std::max(0, page.origin.x + page.size.width - paragraph.GetRightIndent())));
    entry += "\\f" + Decimal(FontNumber(font.GetName()));
    entry += "\\sb" + Decimal(PointsToTwips(paragraph.GetSpaceBefore() * lineHeight));
    // The style of the element that follows, by its place in the vector.
    const MQElement* next = FindElementByName(elements, element.GetNextElement());
    if (next == nullptr)
        next = FindElementByType(elements, MQElement::kActionType);
    const std::int32_t nextStyle = next != nullptr ? IndexOfElement(elements, next) + 1 : 0;
    entry += " \\sbasedon0\\snext" + Decimal(nextStyle);
    entry += " " + element.GetRTFStyleName() + ";}" + kCR;
    Write(entry);
}

std::int32_t MQRTFExportObject::WriteRunParagraph()
{
    MQMultiPageText& text = *GetSourceText();
    std::string group = "{\\pard\\plain ";
    switch (mRun.GetAlignment()) {
    case 0: group += "\\ql "; break;
    case 1: group += "\\qc "; break;
    case 2: group += "\\qr "; break;
    default: group += "\\qj "; break;
    }
    const std::uint32_t style = mRun.GetStyleBits();
    if ((style & 0x1) != 0)
        group += "\\b";
    if ((style & 0x2) != 0)
        group += "\\i";
    if ((style & 0x4) != 0)
        group += "\\ul";
    if ((style & kAllCapsBit) != 0)
        group += "\\caps";
    group += "\\sb" + Decimal(PointsToTwips(mRun.GetSpaceBefore()));
    group += "\\f" + Decimal(FontNumber(mRun.GetFontName().str()));
    const std::int32_t size = mRun.GetSize() != 0 ? mRun.GetSize() : kDefaultSize;
    group += "\\fs" + Decimal(std::int64_t{size} * 2);
    if (mRun.GetSpacingKind() != 1) {
        const MQFontSpec font(mRun.GetFontName().str(), size, style, MQColor::kBlack, MQColor::kWhite, 0, 0);
        const std::int32_t lineHeight = mMeasures.lineHeight ? mMeasures.lineHeight(font) : size;
        group += LineSpacing(lineHeight, mRun.GetSpacing());
    }
    if (MQSPText* script = GetScriptText()) {
        const std::vector<MQElement>& elements = script->GetElementVector();
        const MQElement* element = FindElementByStyleSheet(elements, mRun.GetStyleSheetID());
        group += "\\s" + Decimal(element != nullptr ? IndexOfElement(elements, element) + 1 : 0);
    }
    group += "\\fi" + Decimal(PointsToTwips(mRun.GetFirstIndent())) + "\\ri"
             + Decimal(PointsToTwips(mRun.GetRightIndent())) + "\\li" + Decimal(PointsToTwips(mRun.GetLeftIndent()))
             + " ";
    const MQRange range = mRun.GetRange();
    // A run lies in one style run: only one that holds an embedded object
    // has brackets to strip, and looking for them walks the runs again.
    MQString characters =
        text.GetText(MQRangeSpec(range.start, range.end), false, mRun.GetEmbedRef() != kTeNoBlock);
    characters.StraightenQuotes();
    group += EscapeText(characters.str(), range.end >= text.GetTextLength());
    group += '}';
    group += kCR;
    Write(group);
    return range.end - range.start;
}
