// The PDF writer's files as outside readers see them: pdfinfo's pages,
// pdftotext's text, pdffonts' embedded subset and pdftoppm's pixels.
#include "Common/Framework/MQPDFWriter.h"
#include "Common/Framework/MQTrueTypeSubset.h"

#include "Common/Foundation/MQException.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// A namespace of its own: the test files are compiled in batches.
namespace pdf_writer_test {

namespace fs = std::filesystem;

// The font the screenplay font is made from.
const char* const kFontFile = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty, which
// SetUp later reports as a missing font.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The tables of a font file, by tag.
std::map<std::uint32_t, std::string> TablesOf(const std::string& file)
{
    // Font files store numbers with the high byte first. The cast to an unsigned byte matters
    // where char is signed: without it, a byte such as 0x80 would spread its sign over the upper
    // bits.
    auto u16 = [&file](std::size_t at) { return (std::uint32_t(std::uint8_t(file[at])) << 8) | std::uint8_t(file[at + 1]); };
    auto u32 = [&u16](std::size_t at) { return (u16(at) << 16) | u16(at + 2); };
    std::map<std::uint32_t, std::string> tables;
    // The table directory starts after a 12-byte header, so a shorter file has no tables to list.
    if (file.size() < 12)
        return tables;
    const std::uint32_t count = u16(4);
    // The loop also ends at the first directory entry that does not fit wholly in the file,
    // whatever count the header claims.
    for (std::uint32_t i = 0; i < count && 12 + i * 16 + 16 <= file.size(); ++i) {
        const std::size_t entry = 12 + i * 16;
        // In each 16-byte entry the tag is at 0, the offset at 8 and the length at 12; the
        // checksum at 4 is not read.
        tables[u32(entry)] = file.substr(u32(entry + 8), u32(entry + 12));
    }
    return tables;
}

// The source refers to the map and does not copy it, so the map must live as long as the source is
// used. A table that is not there is answered with an empty string.
MQTrueTypeSubset::TableSource SourceOf(const std::map<std::uint32_t, std::string>& tables)
{
    return [&tables](std::uint32_t tag) {
        const auto found = tables.find(tag);
        return found == tables.end() ? std::string() : found->second;
    };
}

// Standard output of a tool run on a file of the test's own folder.
std::string RunTool(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        // The output is collected until fread returns nothing. A tool that cannot be started gives
        // empty output, so the comparison in the test fails rather than the helper.
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// A grey image from pdftoppm: width, height and a byte a pixel.
struct Grey {
    int width = 0;
    int height = 0;
    std::string pixels;
    // Rows follow each other from the top, so y counts downwards. The point must lie inside the
    // image.
    int At(int x, int y) const { return std::uint8_t(pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]); }
};

Grey Render(const fs::path& pdf, int page, int dpi)
{
    // With -singlefile, pdftoppm adds just the extension to this stem, so the file read back is
    // the stem plus ".pgm".
    const fs::path stem = pdf.parent_path() / ("page" + std::to_string(page));
    RunTool("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " + std::to_string(page)
        + " -singlefile " + Quoted(pdf) + " " + Quoted(stem));
    std::istringstream in(ReadFile(stem.string() + ".pgm"));
    Grey grey;
    std::string magic;
    int depth = 0;
    in >> magic >> grey.width >> grey.height >> depth;
    // Exactly one whitespace character separates the header from the pixels. It is taken here by
    // itself, as skipping more could swallow pixel bytes that look like blanks; the unformatted
    // iterators below skip nothing.
    in.get();
    grey.pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return grey;
}

class MQPDFWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test runs going on at the same time out of each other's
        // folders.
        mFolder = fs::temp_directory_path() / ("mq-pdf-writer-" + std::to_string(::getpid()));
        fs::create_directories(mFolder);
        mTables = TablesOf(ReadFile(kFontFile));
        ASSERT_FALSE(mTables.empty()) << "the font file " << kFontFile << " is missing";
        // Characters to glyphs, from the font's own map read the other way.
        MQTrueTypeSubset font(SourceOf(mTables));
        for (int g = 0; g < font.GlyphCount(); ++g) {
            // A 0 from CharacterOf marks a glyph without a character. Where several glyphs share a
            // character, the lowest glyph number is kept.
            if (const std::uint32_t c = font.CharacterOf(std::uint32_t(g)); c != 0 && mGlyphs.count(c) == 0)
                mGlyphs[c] = std::uint32_t(g);
        }
    }
    void TearDown() override { fs::remove_all(mFolder); }

    // A line of text at the place, each glyph its advance after the last.
    void Line(MQPDFWriter& pdf, int font, double size, double x, double y, const std::u32string& text)
    {
        // Each glyph is given its own absolute place. Advances are in thousandths of the font
        // size: at 12 points, an advance of 600 moves x by 600 * 12 / 1000 = 7.2.
        std::vector<std::uint32_t> glyphs;
        std::vector<double> xs;
        std::vector<double> ys;
        for (char32_t c : text) {
            glyphs.push_back(mGlyphs[c]);
            xs.push_back(x);
            ys.push_back(y);
            x += pdf.GlyphAdvance(font, glyphs.back()) * size / 1000;
        }
        pdf.Content().ShowGlyphs(font, size, glyphs.data(), xs.data(), ys.data(), int(glyphs.size()));
    }

    fs::path Write(const std::string& name, const std::function<void(MQPDFWriter&)>& draw)
    {
        // The stream is declared before the writer, so it is still open for all the writer sends
        // it. Finish comes after the drawing, and the stream is closed on return, so the caller
        // can hand the path to the tools at once.
        const fs::path path = mFolder / name;
        std::ofstream out(path, std::ios::binary);
        MQPDFWriter pdf([&out](std::string_view bytes) { out.write(bytes.data(), std::streamsize(bytes.size())); });
        draw(pdf);
        pdf.Finish(u"Pilot \u00e9t\u00e9", "Marrowquill");
        return path;
    }

    fs::path mFolder;
    std::map<std::uint32_t, std::string> mTables;
    std::map<std::uint32_t, std::uint32_t> mGlyphs;
};

TEST_F(MQPDFWriterTest, PagesTextAndTheEmbeddedSubsetReadBackThroughOutsideReaders)
{
    const fs::path pdf = Write("script.pdf", [this](MQPDFWriter& pdf) {
        const int font = pdf.AddTrueTypeFont("Liberation Mono", SourceOf(mTables));
        pdf.BeginPage(612, 792);
        Line(pdf, font, 12, 108, 100, U"INT. KITCHEN - NIGHT");
        Line(pdf, font, 12, 252, 124, U"MARA");
        // Glyphs placed apart from their advances, as justified text is.
        std::vector<std::uint32_t> glyphs{mGlyphs[U'W'], mGlyphs[U'i'], mGlyphs[U'd'], mGlyphs[U'e']};
        // The glyphs are 20 points apart although the font advances 7.2 at this size. The gaps are
        // wide enough for pdftotext to report four separate words, hence "W i d e" below.
        std::vector<double> xs{180, 200, 220, 240};
        std::vector<double> ys{148, 148, 148, 148};
        pdf.Content().ShowGlyphs(font, 12, glyphs.data(), xs.data(), ys.data(), 4);
        pdf.EndPage();
        pdf.BeginPage(792, 612);
        Line(pdf, font, 12, 72, 72, U"Caf\u00e9 \u00c1lvaro \u2014 2.");
        pdf.EndPage();
    });

    const std::string info = RunTool("pdfinfo " + Quoted(pdf));
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       612 x 792 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           Pilot \u00e9t\u00e9"), std::string::npos) << info;

    EXPECT_EQ(RunTool("pdftotext -f 1 -l 1 -raw " + Quoted(pdf) + " -"), "INT. KITCHEN - NIGHT\nMARA\nW i d e\n\f");
    EXPECT_EQ(RunTool("pdftotext -f 2 -l 2 -raw " + Quoted(pdf) + " -"), "Caf\u00e9 \u00c1lvaro \u2014 2.\n\f");
    // Where a glyph sits on the page is where pdftotext finds it, within
    // a hundredth of a point.
    const std::string boxes = RunTool("pdftotext -bbox -f 1 -l 1 " + Quoted(pdf) + " -");
    // The word's closing text is found first, then the nearest xMin before it, which belongs to
    // the same word. A word that is not there gives -1, so the check fails with the boxes printed
    // instead of stod throwing.
    auto left = [&boxes](const std::string& word) {
        const std::size_t end = boxes.find("\">" + word + "</word>");
        const std::size_t start = boxes.rfind("xMin=\"", end);
        return end == std::string::npos || start == std::string::npos ? -1.0 : std::stod(boxes.substr(start + 6));
    };
    // Fifteen characters come before NIGHT, each 7.2 wide, so it starts at 108 + 108 = 216.
    EXPECT_NEAR(left("NIGHT"), 108 + 15 * 7.2, 0.01) << boxes;
    EXPECT_NEAR(left("MARA"), 252, 0.01) << boxes;
    EXPECT_NEAR(left("d"), 220, 0.01) << boxes;
    EXPECT_NEAR(left("e"), 240, 0.01) << boxes;

    const std::string fonts = RunTool("pdffonts " + Quoted(pdf));
    // The plus sign ends the prefix that PDF puts before the name of a subset font.
    EXPECT_NE(fonts.find("+LiberationMono"), std::string::npos) << fonts;
    // The three answers are pdffonts' columns for embedded, subset and having a map to Unicode;
    // the last is what lets text be copied out.
    EXPECT_NE(fonts.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos) << fonts;
    // The subset holds what the pages use, far less than the font.
    EXPECT_LT(fs::file_size(pdf), fs::file_size(kFontFile) / 4);
}

TEST_F(MQPDFWriterTest, FillsStrokesImagesAndClipsLandWhereTheyWereDrawn)
{
    const fs::path pdf = Write("marks.pdf", [this](MQPDFWriter& pdf) {
        const int font = pdf.AddTrueTypeFont("Liberation Mono", SourceOf(mTables));
        // A 2 x 1 image: a black pixel, then a white one.
        const int image = pdf.AddImage(2, 1, std::string("\0\0\0\xff\xff\xff", 6), {});
        pdf.BeginPage(200, 100);
        MQPDFContent& page = pdf.Content();
        page.SetFillColor(0, 0, 0);
        page.Rectangle(10, 10, 20, 20);
        page.PaintPath(true, false, false);
        page.SetStrokeColor(0, 0, 0);
        // The stroke lies half on each side of its path, so a width of 4 at x = 50 covers 48 to
        // 52. The check at 54 is just outside.
        page.SetLineWidth(4);
        page.MoveTo(50, 10);
        page.LineTo(50, 90);
        page.PaintPath(false, true, false);
        // Two pixels stretched over 40 points take 20 each: black from 100 to 120, white from 120
        // to 140. The checks at 110 and 130 hit their middles.
        page.DrawImage(image, 100, 10, 40, 20);
        // Only the clip's part of a big fill is painted.
        page.Save();
        page.Rectangle(150, 60, 10, 10);
        page.ClipPath(false);
        page.Rectangle(140, 50, 50, 50);
        page.PaintPath(true, false, false);
        // The clip lasts until the saved state comes back. Without this, the capital drawn next
        // would be cut to the small clip rectangle and not appear.
        page.Restore();
        // A composite glyph draws its parts: an accented capital, large.
        Line(pdf, font, 60, 10, 95, U"\u00c1");
        pdf.EndPage();
    });

    // At 72 dots an inch, one pixel is one point, so the places checked below are the ones used
    // for drawing.
    const Grey grey = Render(pdf, 1, 72);
    ASSERT_EQ(grey.width, 200);
    ASSERT_EQ(grey.height, 100);
    struct Case {
        const char* name;
        int x;
        int y;
        bool ink;
    };
    const Case cases[] = {
        {"inside the filled rectangle", 20, 20, true}, {"beside it", 35, 20, false},
        {"on the stroke", 50, 50, true},               {"beside the stroke", 54, 50, false},
        {"the image's black pixel", 110, 20, true},    {"the image's white pixel", 130, 20, false},
        {"inside the clip", 155, 65, true},            {"the fill outside the clip", 145, 55, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Edges may be smoothed to in-between greys, so the middle of the scale, 128, separates
        // ink from paper.
        EXPECT_EQ(grey.At(c.x, c.y) < 128, c.ink) << grey.At(c.x, c.y);
    }
    // The accent above the capital's top: its own part of the glyph.
    int accent = 0;
    // The baseline is at 95, so these rows are 47 to 60 points above it. The columns are the
    // glyph's advance, 0.6 * 60 = 36 points from x = 10.
    for (int y = 35; y < 48; ++y) {
        for (int x = 10; x < 46; ++x)
            accent += grey.At(x, y) < 128;
    }
    EXPECT_GT(accent, 10);
}

TEST_F(MQPDFWriterTest, FontsWithoutOutlinesOrWithDamagedTablesAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(std::map<std::uint32_t, std::string>&)> damage;
    };
    const Case cases[] = {
        {"no glyph outlines (a CFF font)", [](auto& t) { t.erase(MQTrueTypeSubset::Tag("glyf")); }},
        {"a cut header", [](auto& t) { t[MQTrueTypeSubset::Tag("head")].resize(20); }},
        {"glyph offsets past the outlines",
         [](auto& t) { t[MQTrueTypeSubset::Tag("glyf")].resize(t[MQTrueTypeSubset::Tag("glyf")].size() / 2); }},
        {"a cut metrics table", [](auto& t) { t[MQTrueTypeSubset::Tag("hmtx")].resize(8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one kind of damage does not carry over into the
        // next.
        auto tables = mTables;
        c.damage(tables);
        MQPDFWriter pdf([](std::string_view) {});
        // The writer drops its output, and no page is begun: the damage has to be noticed when the
        // font is added, before a glyph is drawn with it.
        EXPECT_THROW(pdf.AddTrueTypeFont("Damaged", SourceOf(tables)), MQException);
    }
}

TEST_F(MQPDFWriterTest, ASubsetKeepsGlyphNumbersAndOnlyTheGlyphsAsked)
{
    MQTrueTypeSubset font(SourceOf(mTables));
    const std::string subset = font.MakeSubset({mGlyphs[U'M'], mGlyphs[U'A']});
    // Kept in a variable because the source made on the next line refers to this map.
    const auto tables = TablesOf(subset);
    MQTrueTypeSubset reread(SourceOf(tables));
    // The count stays the same although most outlines are gone. Glyph numbers therefore mean the
    // same in both fonts, and mGlyphs can be used with either.
    EXPECT_EQ(reread.GlyphCount(), font.GlyphCount());
    EXPECT_EQ(reread.Advance(mGlyphs[U'M']), font.Advance(mGlyphs[U'M']));
    // Two glyphs and the missing glyph, out of thousands.
    EXPECT_LT(tables.at(MQTrueTypeSubset::Tag("glyf")).size(), mTables.at(MQTrueTypeSubset::Tag("glyf")).size() / 50);
}

} // namespace pdf_writer_test
