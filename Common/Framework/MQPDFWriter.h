// A PDF file written as it is drawn: each page's content stream is
// compressed on a thread of its own while the next page is drawn, and goes
// out then; fonts and the shared resources go out when the document ends. Text is glyph numbers of embedded TrueType fonts (each a
// subset of the glyphs used, with their widths and the characters they
// stand for, so that readers extract the text); the rest is paths, fills,
// strokes and images. Page coordinates are points from the top-left
// corner, y going down.
#pragma once

#include "Common/Framework/MQTrueTypeSubset.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The operators of one page, in page coordinates unless a Transform says
// otherwise.
class MQPDFContent {
public:
    void Save() { mBytes += "q\n"; }
    void Restore() { mBytes += "Q\n"; }
    void Transform(double a, double b, double c, double d, double e, double f);
    // Components 0 to 1.
    void SetFillColor(double r, double g, double b);
    void SetStrokeColor(double r, double g, double b);
    // Opacities go through the document's graphics states.
    void SetLineWidth(double width);
    // cap and join as PDF numbers them (0 butt / miter, 1 round, 2 square /
    // bevel); an empty dash is a solid line.
    void SetLineStyle(int cap, int join, const std::vector<double>& dash, double phase);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void ClosePath() { mBytes += "h\n"; }
    void Rectangle(double x, double y, double width, double height);
    // Ends the path: filled (by the even-odd rule or the nonzero one),
    // stroked, both, or neither; with clip, it also cuts the clip.
    void PaintPath(bool fill, bool stroke, bool evenOdd);
    void ClipPath(bool evenOdd);
    // The glyphs from their places on one line or several, in one text
    // object; places are the glyphs' origins on their baselines.
    void ShowGlyphs(int font, double size, const std::uint32_t* glyphs, const double* x, const double* y,
                    int count);
    void DrawImage(int image, double x, double y, double width, double height);
    // A graphics state with these opacities.
    void SetOpacity(double fill, double stroke);

    const std::string& Bytes() const { return mBytes; }
    // A number and a space.
    void Number(double value);

private:
    friend class MQPDFWriter;
    explicit MQPDFContent(class MQPDFWriter& writer) : mWriter(writer) {}

    MQPDFWriter& mWriter;
    std::string mBytes;
};

class MQPDFWriter {
public:
    // Where the file's bytes go, in order; it raises on failure, and the
    // writer is then of no further use.
    using Sink = std::function<void(std::string_view)>;
    explicit MQPDFWriter(Sink sink);
    ~MQPDFWriter();
    MQPDFWriter(const MQPDFWriter&) = delete;
    MQPDFWriter& operator=(const MQPDFWriter&) = delete;

    // A font to draw with, by its tables; name is its PostScript name.
    // MQException when it has no TrueType outlines (the caller then draws
    // its glyphs as paths).
    int AddTrueTypeFont(const std::string& name, const MQTrueTypeSubset::TableSource& tables);
    // In thousandths of the font size, as the file's widths give it.
    double GlyphAdvance(int font, std::uint32_t glyph) const;
    // Rows of 8-bit RGB, top row first; alpha, when not empty, a byte a pixel.
    int AddImage(int width, int height, std::string_view rgb, std::string_view alpha);

    void BeginPage(double width, double height);
    MQPDFContent& Content() { return mContent; }
    void EndPage();
    int PageCount() const { return mPageCount; }

    // Writes what is left, with the document's title and creator.
    void Finish(const std::u16string& title, const std::string& creator);

private:
    friend class MQPDFContent;
    struct Font;
    class Deflater;
    class PageDeflater;
    int NewObject();
    void BeginObject(int number);
    void Write(std::string_view bytes);
    void Flush();
    void WriteStream(int number, std::string_view dictionary, std::string_view data, bool compress);
    void WriteFont(Font& font, std::size_t index);
    // The page ended last, once its stream is compressed.
    void WritePendingPage();
    int OpacityState(double fill, double stroke);

    Sink mSink;
    std::unique_ptr<Deflater> mDeflater;
    std::string mOut;
    std::uint64_t mWritten = 0;
    std::vector<std::uint64_t> mOffsets; // by object number - 1
    std::vector<int> mPages;             // page objects written
    std::unique_ptr<PageDeflater> mPageDeflater;
    bool mPagePending = false;
    std::string mPendingBox;
    int mPageCount = 0;
    std::vector<std::unique_ptr<Font>> mFonts;
    std::vector<int> mImages;
    std::vector<std::pair<std::uint32_t, int>> mOpacities; // (fill, stroke) per mille, object
    MQPDFContent mContent;
    double mPageWidth = 0;
    double mPageHeight = 0;
    bool mInPage = false;
};
