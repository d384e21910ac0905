// PDF files written page by page.
#include "Common/Framework/MQPDFWriter.h"

#include "Common/Foundation/MQException.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The page, font and image streams are written as they come: the fastest
// level keeps compression a small part of the print.
constexpr int kCompressionLevel = 1;
// 256 KiB. Write gathers bytes up to this size before it calls the sink, so that many small pieces
// cost one call.
constexpr std::size_t kFlushSize = 1 << 18;
// Objects every file has, by number.
constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
// WritePendingPage and Finish spell these numbers out as "2 0 R", "3 0 R" and "1 0 R", so a change
// here has to be made there too.
constexpr int kResources = 3;

} // namespace

// One deflate stream for every stream of the file: a stream of its own
// each time would set up and clear its tables again.
class MQPDFWriter::Deflater {
public:
    Deflater()
    {
        if (::deflateInit2(&mZ, kCompressionLevel, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw MQException("The PDF file could not be compressed.");
    }
    ~Deflater() { ::deflateEnd(&mZ); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The view points into mOut and holds only until the next call. deflateBound gives a size that
    // one Z_FINISH pass fits into, so any answer but Z_STREAM_END is a failure.
    std::string_view Deflate(std::string_view data)
    {
        if (::deflateReset(&mZ) != Z_OK)
            throw MQException("The PDF file could not be compressed.");
        const std::size_t room = ::deflateBound(&mZ, static_cast<uLong>(data.size()));
        // The buffer only grows, so later streams reuse it; room, not its full size, is what zlib
        // is told.
        if (mOut.size() < room)
            mOut.resize(room);
        mZ.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        mZ.avail_in = static_cast<uInt>(data.size());
        mZ.next_out = reinterpret_cast<Bytef*>(mOut.data());
        mZ.avail_out = static_cast<uInt>(room);
        if (::deflate(&mZ, Z_FINISH) != Z_STREAM_END)
            throw MQException("The PDF file could not be compressed.");
        // avail_out is what was left free: a room of 1000 with 300 left gives a view of 700 bytes.
        return std::string_view(mOut.data(), room - mZ.avail_out);
    }

private:
    z_stream mZ{};
    std::string mOut;
};

// Compresses each page's stream on a thread of its own while the next page
// is drawn: the writer hands a page over when it ends and takes it back,
// compressed, when the next one ends.
class MQPDFWriter::PageDeflater {
public:
    PageDeflater() : mThread([this] { Work(); }) {}
    ~PageDeflater()
    {
        {
            // Set under the lock, so that the worker cannot miss it between testing its condition
            // and going to sleep.
            std::lock_guard<std::mutex> lock(mMutex);
            mStopping = true;
        }
        mChanged.notify_all();
        // The worker may still be compressing, so it has to end before the buffers it uses are
        // destroyed.
        mThread.join();
    }
    PageDeflater(const PageDeflater&) = delete;
    PageDeflater& operator=(const PageDeflater&) = delete;

    // Swaps the bytes in: the caller gets back an empty buffer with room.
    void Start(std::string& bytes)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Wait must have returned for the last page first: while mBusy is set the worker reads
        // mInput and writes mOutput without the lock.
        mInput.swap(bytes);
        bytes.clear();
        mBusy = true;
        mChanged.notify_all();
    }

    // The compressed bytes of the last start, valid until the next start;
    // the compression's failure is raised here.
    std::string_view Wait()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // mBusy starts out false, so a wait without a start returns at once with empty output.
        mChanged.wait(lock, [this] { return !mBusy; });
        // The exchange clears the failure, so it is raised once and not again for a later page.
        if (mFailure)
            std::rethrow_exception(std::exchange(mFailure, nullptr));
        return mOutput;
    }

private:
    // The thread's body: sleeps until there is a page or a stop, compresses, publishes the outcome
    // and sleeps again. Stopping is tested first, so a page started but not yet picked up is
    // dropped.
    void Work()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;) {
            mChanged.wait(lock, [this] { return mStopping || mBusy; });
            if (mStopping)
                return;
            // Compressing without the lock lets Start return and the next page be drawn meanwhile.
            lock.unlock();
            std::exception_ptr failure;
            try {
                const std::string_view packed = mDeflater.Deflate(mInput);
                mOutput.assign(packed.data(), packed.size());
            } catch (...) {
                // An exception that left the thread's function would end the program, so it is
                // kept for Wait to raise on the caller's thread.
                failure = std::current_exception();
            }
            lock.lock();
            // The failure and mBusy change under one lock, so Wait never sees a finished page
            // without its failure.
            mFailure = failure;
            mBusy = false;
            mChanged.notify_all();
        }
    }

    // The worker's own, because the writer's mDeflater may be compressing an image at the same
    // time and one z_stream cannot serve two threads.
    Deflater mDeflater;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::string mInput;
    std::string mOutput;
    std::exception_ptr mFailure;
    bool mBusy = false;
    bool mStopping = false;
    std::thread mThread; // last: it starts once the rest is made
};

namespace {

void AppendInteger(std::string& out, long long value)
{
    // Enough for any 64-bit value: 19 digits and a sign at most.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Writes the low 16 bits as four digits: 0x41 gives 0041. Higher bits are dropped.
void AppendHex4(std::string& out, std::uint32_t value)
{
    static const char kDigits[] = "0123456789ABCDEF";
    const char hex[4] = {kDigits[(value >> 12) & 0xF], kDigits[(value >> 8) & 0xF], kDigits[(value >> 4) & 0xF],
                         kDigits[value & 0xF]};
    out.append(hex, 4);
}

// A name's characters that need no escape.
std::string PDFName(const std::string& name)
{
    // Other characters are dropped, not escaped: "My Font (Bold)" gives "MyFontBold". If nothing
    // is left the name is "Font", so that it is never empty.
    std::string out;
    for (char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            out.push_back(c);
    }
    return out.empty() ? std::string("Font") : out;
}

std::string LiteralString(const std::string& text)
{
    std::string out = "(";
    for (char c : text) {
        // A bare parenthesis or backslash could change where the string ends; a(b is written as
        // (a\(b).
        if (c == '(' || c == ')' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    return out + ")";
}

// UTF-16 big-endian with its mark, as text strings are written.
std::string TextString(const std::u16string& text)
{
    // "A" gives <FEFF0041>. Units go out as they are, so surrogate pairs need no special care.
    std::string out = "<FEFF";
    for (char16_t unit : text)
        AppendHex4(out, unit);
    return out + ">";
}

// A character above FFFF takes two units: 1F600 less 10000 is F600, whose upper bits give D83D and
// lower ten bits DE00.
void AppendUTF16(std::string& out, std::uint32_t character)
{
    if (character >= 0x10000) {
        character -= 0x10000;
        AppendHex4(out, 0xD800 + (character >> 10));
        AppendHex4(out, 0xDC00 + (character & 0x3FF));
    } else {
        AppendHex4(out, character);
    }
}

} // namespace

// What is known of a face between AddTrueTypeFont and WriteFont. ShowGlyphs marks the glyphs in
// used, and WriteFont embeds only those; used and widths both have one entry for each glyph of the
// face.
struct MQPDFWriter::Font {
    std::string name;
    MQTrueTypeSubset tables;
    std::vector<std::uint8_t> used; // 1 for a glyph drawn
    // 0 until WriteFont sets it, so Finish writes the fonts before the resources that refer to
    // them.
    int object = 0;
    std::vector<int> widths; // thousandths of the size
};

// Appends up to three decimals without trailing zeros, then a space, so that operands and
// operators can follow directly. 12.5 is scaled to 12500; its fraction 500 shrinks to 5 with
// length 1, and "12.5 " comes out.
void MQPDFContent::Number(double value)
{
    // In thousandths, written by hand: pages are mostly numbers.
    long long scaled = 0;
    // The range is tested before the cast, as converting a double that does not fit is undefined.
    // Values beyond a billion are pinned there, and NaN is written as 0.
    if (value > -1e9 && value < 1e9) // false for NaN too
        scaled = static_cast<long long>(value * 1000 + (value < 0 ? -0.5 : 0.5));
    else if (value >= 1e9)
        scaled = 1000000000000LL;
    else if (value <= -1e9)
        scaled = -1000000000000LL;
    char digits[32];
    char* end = digits + sizeof digits;
    char* at = end;
    *--at = ' ';
    const bool negative = scaled < 0;
    unsigned long long rest = static_cast<unsigned long long>(negative ? -scaled : scaled);
    // Digits are laid down from the end of the buffer, so the fraction comes before the whole
    // part. 0.05 has fraction 50, which becomes 5 with length 2, and the second pass supplies the
    // leading zero of "05".
    if (const unsigned fraction = static_cast<unsigned>(rest % 1000); fraction != 0) {
        unsigned digitsLeft = fraction;
        int length = 3;
        while (digitsLeft % 10 == 0) {
            digitsLeft /= 10;
            --length;
        }
        for (int i = 0; i < length; ++i) {
            *--at = char('0' + digitsLeft % 10);
            digitsLeft /= 10;
        }
        *--at = '.';
    }
    rest /= 1000;
    // Runs at least once, so that 0.5 and 0 get their zero.
    do {
        *--at = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    // The sign comes from the rounded value: -0.0004 is scaled to 0 and written without a minus.
    if (negative)
        *--at = '-';
    mBytes.append(at, std::size_t(end - at));
}

void MQPDFContent::Transform(double a, double b, double c, double d, double e, double f)
{
    for (double value : {a, b, c, d, e, f})
        Number(value);
    mBytes += "cm\n";
}

void MQPDFContent::SetFillColor(double r, double g, double b)
{
    Number(r);
    Number(g);
    Number(b);
    mBytes += "rg\n";
}

void MQPDFContent::SetStrokeColor(double r, double g, double b)
{
    Number(r);
    Number(g);
    Number(b);
    mBytes += "RG\n";
}

void MQPDFContent::SetLineWidth(double width)
{
    // A negative width is taken as 0, which PDF draws as the thinnest line the device has.
    Number(std::max(0.0, width));
    mBytes += "w\n";
}

// Cap and join are pinned to the three values PDF knows. An empty dash list writes "[] 0 d", a
// solid line, whatever the phase.
void MQPDFContent::SetLineStyle(int cap, int join, const std::vector<double>& dash, double phase)
{
    AppendInteger(mBytes, std::clamp(cap, 0, 2));
    mBytes += " J ";
    AppendInteger(mBytes, std::clamp(join, 0, 2));
    mBytes += " j [";
    for (double length : dash)
        Number(std::max(0.0, length));
    mBytes += "] ";
    Number(dash.empty() ? 0 : phase);
    mBytes += "d\n";
}

void MQPDFContent::MoveTo(double x, double y)
{
    Number(x);
    Number(y);
    mBytes += "m\n";
}

void MQPDFContent::LineTo(double x, double y)
{
    Number(x);
    Number(y);
    mBytes += "l\n";
}

void MQPDFContent::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    for (double value : {x1, y1, x2, y2, x3, y3})
        Number(value);
    mBytes += "c\n";
}

void MQPDFContent::Rectangle(double x, double y, double width, double height)
{
    Number(x);
    Number(y);
    Number(width);
    Number(height);
    mBytes += "re\n";
}

void MQPDFContent::PaintPath(bool fill, bool stroke, bool evenOdd)
{
    // The star selects the even-odd rule and has no bearing on a stroke alone. With neither flag,
    // n still ends the path, so that its segments do not run into the next one.
    if (fill && stroke)
        mBytes += evenOdd ? "B*\n" : "B\n";
    else if (fill)
        mBytes += evenOdd ? "f*\n" : "f\n";
    else if (stroke)
        mBytes += "S\n";
    else
        mBytes += "n\n";
}

void MQPDFContent::ClipPath(bool evenOdd)
{
    // W takes effect only when a painting operator ends the path, hence the n, which paints
    // nothing.
    mBytes += evenOdd ? "W* n\n" : "W n\n";
}

// Splits the glyphs into runs of equal y. Each run gets its own text matrix and one TJ array,
// where numbers between the hex strings correct the pen wherever a given x differs from what the
// widths alone would give. The font is an index from AddTrueTypeFont, and glyphs, x and y each
// hold count entries.
void MQPDFContent::ShowGlyphs(int font, double size, const std::uint32_t* glyphs, const double* x, const double* y,
                              int count)
{
    // Besides having nothing to show, a size of 0 would break the division for inverse below.
    if (count <= 0 || size <= 0)
        return;
    mBytes += "BT\n/F";
    AppendInteger(mBytes, font);
    mBytes.push_back(' ');
    Number(size);
    mBytes += "Tf\n";
    // Page coordinates go down; glyphs stand up.
    auto place = [this](double px, double py) {
        mBytes += "1 0 0 -1 ";
        Number(px);
        Number(py);
        mBytes += "Tm\n[<";
    };
    place(x[0], y[0]);
    const double scale = size / 1000;
    const double inverse = 1000 / size;
    MQPDFWriter::Font& face = *mWriter.mFonts[std::size_t(font)];
    const int* widths = face.widths.data();
    const std::size_t lastGlyph = face.widths.size() - 1;
    std::uint8_t* used = face.used.data();
    static const char kDigits[] = "0123456789ABCDEF";
    // Where a reader has the glyph: each shift is a whole thousandth of the
    // size, and the next one makes up what this one left over, so that no
    // glyph strays by more than half a thousandth.
    double reader = x[0];
    int from = 0;
    while (from < count) {
        // The glyphs up to the next change of line, written straight into
        // room made for them: at most 4 digits and a shift of 24 each.
        int to = from + 1;
        // Exact equality is needed: a TJ shift moves only along the line, so any change of y takes
        // a new matrix.
        while (to < count && y[to] == y[from])
            ++to;
        if (from > 0) {
            mBytes += ">] TJ\n";
            place(x[from], y[from]);
            reader = x[from];
        }
        const std::size_t at = mBytes.size();
        // Room for the longest case, cut back once the run is done. Nothing may be appended to
        // mBytes while out points into it.
        mBytes.resize(at + std::size_t(to - from) * 28);
        char* out = mBytes.data() + at;
        for (int i = from; i < to; ++i) {
            const std::uint32_t glyph = glyphs[i];
            if (i > from) {
                const double pen = reader + widths[std::min<std::size_t>(glyphs[i - 1], lastGlyph)] * scale;
                // TJ subtracts its number from the pen. At size 10, a reader at 100 and a width of
                // 600 put the pen at 106; if the glyph belongs at 105.5 the shift is 50, and
                // reader becomes 105.5.
                const double exact = (pen - x[i]) * inverse;
                const auto shift = static_cast<long long>(exact + (exact < 0 ? -0.5 : 0.5));
                // Without a shift the hex string stays open, so glyphs that follow their widths
                // share one string, as in <00410042>.
                if (shift != 0) {
                    *out++ = '>';
                    if (shift < 0)
                        *out++ = '-';
                    unsigned long long rest = static_cast<unsigned long long>(shift < 0 ? -shift : shift);
                    if (rest < 100) {
                        // Most shifts: what the places' rounding leaves.
                        if (rest >= 10)
                            *out++ = char('0' + rest / 10);
                        *out++ = char('0' + rest % 10);
                    } else {
                        char text[24];
                        char* end = text + sizeof text;
                        char* digit = end;
                        do {
                            *--digit = char('0' + rest % 10);
                            rest /= 10;
                        } while (rest != 0);
                        std::memcpy(out, digit, std::size_t(end - digit));
                        out += end - digit;
                    }
                    *out++ = '<';
                }
                reader = pen - static_cast<double>(shift) * scale;
            }
            // A number past the face's last glyph is still written, but has no entry to mark.
            if (glyph <= lastGlyph)
                used[glyph] = 1;
            // Two bytes for each glyph, high byte first, as the /Identity-H encoding in WriteFont
            // reads them.
            out[0] = kDigits[(glyph >> 12) & 0xF];
            out[1] = kDigits[(glyph >> 8) & 0xF];
            out[2] = kDigits[(glyph >> 4) & 0xF];
            out[3] = kDigits[glyph & 0xF];
            out += 4;
        }
        mBytes.resize(std::size_t(out - mBytes.data()));
        from = to;
    }
    mBytes += ">] TJ\nET\n";
}

// Places an image by its index from AddImage. The square's top edge, at 1, lands on y + height -
// height = y, and its bottom edge on y + height; q and Q keep this matrix from what is drawn next.
void MQPDFContent::DrawImage(int image, double x, double y, double width, double height)
{
    mBytes += "q\n";
    // The image's unit square, its top row first.
    Transform(width, 0, 0, -height, x, y + height);
    mBytes += "/Im";
    AppendInteger(mBytes, image);
    mBytes += " Do\nQ\n";
}

// PDF sets opacity through a named state, not by operands, so the writer supplies one. This may
// write an object in the middle of a page, which works because the page's own bytes wait in
// mBytes.
void MQPDFContent::SetOpacity(double fill, double stroke)
{
    mBytes += "/GS";
    AppendInteger(mBytes, mWriter.OpacityState(fill, stroke));
    mBytes += " gs\n";
}

MQPDFWriter::MQPDFWriter(Sink sink)
    : mSink(std::move(sink)), mDeflater(std::make_unique<Deflater>()), mContent(*this)
{
    // The catalog, the page tree and the shared resources come last, under
    // numbers kept for them.
    NewObject();
    NewObject();
    NewObject();
    // The second line is a comment of bytes above 127, by which programs that guess a file's kind
    // take it as binary.
    Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

// Defined here, where Deflater, PageDeflater and Font are complete types, as destroying the
// members needs them.
MQPDFWriter::~MQPDFWriter() = default;

// Numbers start at 1, so object n has its offset at index n - 1. The 0 stands until BeginObject,
// which lets a number be referred to before its object is written.
int MQPDFWriter::NewObject()
{
    mOffsets.push_back(0);
    return static_cast<int>(mOffsets.size());
}

void MQPDFWriter::Write(std::string_view bytes)
{
    mOut.append(bytes);
    if (mOut.size() >= kFlushSize)
        Flush();
}

void MQPDFWriter::Flush()
{
    if (mOut.empty())
        return;
    mSink(mOut);
    // mWritten plus the size of mOut is the position in the file, so the count grows as the buffer
    // is emptied.
    mWritten += mOut.size();
    mOut.clear();
}

void MQPDFWriter::BeginObject(int number)
{
    // Taken before the head is written: with 262144 bytes handed over and 100 waiting, the object
    // starts at 262244. Objects cannot nest, so the one before must be complete.
    mOffsets[std::size_t(number) - 1] = mWritten + mOut.size();
    std::string head;
    AppendInteger(head, number);
    head += " 0 obj\n";
    Write(head);
}

void MQPDFWriter::WriteStream(int number, std::string_view dictionary, std::string_view data, bool compress)
{
    // Compressed first, because the dictionary ahead of the data states its length. The body may
    // point into the deflater's buffer, which Write leaves alone.
    const std::string_view body = compress ? mDeflater->Deflate(data) : data;
    BeginObject(number);
    std::string head = "<< ";
    head += dictionary;
    if (compress)
        head += " /Filter /FlateDecode";
    head += " /Length ";
    AppendInteger(head, static_cast<long long>(body.size()));
    head += " >>\nstream\n";
    Write(head);
    Write(body);
    Write("\nendstream\nendobj\n");
}

// Writes nothing yet, since the glyphs to embed are known only at the end. The index returned is
// the one ShowGlyphs takes and the number in the resource name /F0, /F1. Widths become thousandths
// of the size: an advance of 1229 at 2048 units per em gives 600.
int MQPDFWriter::AddTrueTypeFont(const std::string& name, const MQTrueTypeSubset::TableSource& tables)
{
    auto font = std::make_unique<Font>(Font{PDFName(name), MQTrueTypeSubset(tables), {}, 0, {}});
    font->used.assign(std::size_t(font->tables.GlyphCount()), 0);
    // As the file gives them, so that places worked out from them come out
    // exact in a reader.
    for (int g = 0; g < font->tables.GlyphCount(); ++g)
        font->widths.push_back(
            static_cast<int>(std::lround(font->tables.Advance(std::uint32_t(g)) * 1000.0 / font->tables.UnitsPerEm())));
    mFonts.push_back(std::move(font));
    return static_cast<int>(mFonts.size()) - 1;
}

double MQPDFWriter::GlyphAdvance(int font, std::uint32_t glyph) const
{
    const std::vector<int>& widths = mFonts[std::size_t(font)]->widths;
    // A glyph past the end gets the last width, the same rule as in ShowGlyphs, so both agree on
    // where the pen goes.
    return widths.empty() ? 0 : widths[std::min<std::size_t>(glyph, widths.size() - 1)];
}

int MQPDFWriter::OpacityState(double fill, double stroke)
{
    // Both opacities as thousandths in one key: 0.5 and 1 give 500 in the upper half and 1000 in
    // the lower. Values that round alike share one state object.
    const auto key = (std::uint32_t(std::lround(std::clamp(fill, 0.0, 1.0) * 1000)) << 16)
                     | std::uint32_t(std::lround(std::clamp(stroke, 0.0, 1.0) * 1000));
    for (std::size_t i = 0; i < mOpacities.size(); ++i) {
        if (mOpacities[i].first == key)
            return static_cast<int>(i);
    }
    const int object = NewObject();
    std::string state = "<< /Type /ExtGState /ca ";
    // A content of its own, used only to format the numbers, so the open page's bytes stay
    // untouched.
    MQPDFContent numbers(*this);
    numbers.Number(fill);
    numbers.mBytes += "/CA ";
    numbers.Number(stroke);
    state += numbers.mBytes + ">>\nendobj\n";
    BeginObject(object);
    Write(state);
    mOpacities.emplace_back(key, object);
    return static_cast<int>(mOpacities.size()) - 1;
}

int MQPDFWriter::AddImage(int width, int height, std::string_view rgb, std::string_view alpha)
{
    // Sizes must match exactly: 2 by 2 pixels need 12 bytes of colour and 4 of alpha, if there is
    // any. The sign is tested first, as the casts would turn a negative size into a huge one.
    if (width <= 0 || height <= 0 || rgb.size() != std::size_t(width) * std::size_t(height) * 3
        || (!alpha.empty() && alpha.size() != std::size_t(width) * std::size_t(height)))
        throw MQException("The image cannot be written into the PDF file.");
    std::string size = "/Width ";
    AppendInteger(size, width);
    size += " /Height ";
    AppendInteger(size, height);
    size += " /BitsPerComponent 8";
    std::string dictionary = "/Type /XObject /Subtype /Image " + size + " /ColorSpace /DeviceRGB";
    if (!alpha.empty()) {
        // The mask is an object of its own and must be complete before the image that refers to it
        // is begun.
        const int mask = NewObject();
        WriteStream(mask, "/Type /XObject /Subtype /Image " + size + " /ColorSpace /DeviceGray", alpha, true);
        dictionary += " /SMask ";
        AppendInteger(dictionary, mask);
        dictionary += " 0 R";
    }
    const int object = NewObject();
    WriteStream(object, dictionary, rgb, true);
    mImages.push_back(object);
    return static_cast<int>(mImages.size()) - 1;
}

void MQPDFWriter::BeginPage(double width, double height)
{
    // Starting a page ends the one still open, so EndPage may be left out between pages.
    if (mInPage)
        EndPage();
    mInPage = true;
    mPageWidth = width;
    mPageHeight = height;
    mContent.mBytes.clear();
    // Page coordinates from the top-left corner, y going down.
    mContent.Transform(1, 0, 0, -1, 0, height);
}

// The worker holds one page at a time, so the page before is taken back and written first, then
// this one is handed over. A page therefore reaches the file when the next one ends, or in Finish.
// Its size is kept in mPendingBox, because BeginPage overwrites the width and height by then.
void MQPDFWriter::EndPage()
{
    if (!mInPage)
        return;
    mInPage = false;
    WritePendingPage();
    // Made with the first page, so a writer without pages starts no thread.
    if (!mPageDeflater)
        mPageDeflater = std::make_unique<PageDeflater>();
    mPageDeflater->Start(mContent.mBytes);
    MQPDFContent box(*this);
    box.Number(mPageWidth);
    box.Number(mPageHeight);
    mPendingBox = box.mBytes;
    mPagePending = true;
    ++mPageCount;
}

void MQPDFWriter::WritePendingPage()
{
    if (!mPagePending)
        return;
    // Cleared before Wait, which can throw, so that a page that failed is not waited for again.
    mPagePending = false;
    const std::string_view packed = mPageDeflater->Wait();
    const int contents = NewObject();
    BeginObject(contents);
    std::string head = "<< /Filter /FlateDecode /Length ";
    AppendInteger(head, static_cast<long long>(packed.size()));
    head += " >>\nstream\n";
    Write(head);
    Write(packed);
    Write("\nendstream\nendobj\n");
    const int page = NewObject();
    BeginObject(page);
    std::string object =
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + mPendingBox + "] /Resources 3 0 R /Contents ";
    AppendInteger(object, contents);
    object += " 0 R >>\nendobj\n";
    Write(object);
    // Page numbers are gathered in the order the pages ended, which becomes the reading order in
    // /Kids.
    mPages.push_back(page);
}

// Writes five objects: the font file, its descriptor, the CID font, the Unicode map and the Type 0
// font that pages refer to. Each is written after those it names, so their numbers are known.
void MQPDFWriter::WriteFont(Font& font, std::size_t index)
{
    MQTrueTypeSubset& tables = font.tables;
    std::vector<std::uint32_t> glyphs;
    for (std::size_t g = 0; g < font.used.size(); ++g) {
        if (font.used[g])
            glyphs.push_back(static_cast<std::uint32_t>(g));
    }
    // A subset's name starts with six capitals of its own.
    std::string tag;
    // A hash of the index and the glyphs, so different subsets tend to get different tags;
    // overflow just wraps.
    std::size_t seed = index * 7919 + glyphs.size() * 104729;
    for (std::uint32_t g : glyphs)
        seed = seed * 31 + g;
    // Base 26, lowest digit first: a seed of 27 gives "BBAAAA".
    for (int i = 0; i < 6; ++i, seed /= 26)
        tag.push_back(char('A' + seed % 26));
    const std::string baseName = tag + "+" + font.name;
    const double unit = 1000.0 / tables.UnitsPerEm();
    auto scaled = [unit](int value) { return static_cast<long long>(std::lround(value * unit)); };

    const std::string subset = tables.MakeSubset(glyphs);
    const int file = NewObject();
    std::string length = "/Length1 ";
    // /Length1 is the size before compression; WriteStream adds the compressed one as /Length.
    AppendInteger(length, static_cast<long long>(subset.size()));
    WriteStream(file, length, subset, true);

    const int descriptor = NewObject();
    std::string text = "<< /Type /FontDescriptor /FontName /" + baseName + " /Flags 4 /FontBBox [";
    for (int i = 0; i < 4; ++i) {
        AppendInteger(text, scaled(tables.Box()[i]));
        text.push_back(i < 3 ? ' ' : ']');
    }
    text += " /ItalicAngle 0 /Ascent ";
    AppendInteger(text, scaled(tables.Ascent()));
    text += " /Descent ";
    AppendInteger(text, scaled(tables.Descent()));
    text += " /CapHeight ";
    AppendInteger(text, scaled(tables.Ascent()));
    text += " /StemV 80 /FontFile2 ";
    AppendInteger(text, file);
    text += " 0 R >>\nendobj\n";
    BeginObject(descriptor);
    Write(text);

    // Widths, a run of glyphs with numbers one after another in each entry.
    const int cid = NewObject();
    text = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + baseName
           + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
    AppendInteger(text, descriptor);
    text += " 0 R /CIDToGIDMap /Identity /W [";
    // Glyphs are in rising order from the scan above. 3, 4, 5 and 9 with widths 500, 600, 600 and
    // 250 give "3 [500 600 600] 9 [250] ". The /Identity map before it means the subset must keep
    // the face's glyph numbers.
    for (std::size_t i = 0; i < glyphs.size();) {
        std::size_t end = i + 1;
        while (end < glyphs.size() && glyphs[end] == glyphs[end - 1] + 1)
            ++end;
        AppendInteger(text, glyphs[i]);
        text += " [";
        for (std::size_t k = i; k < end; ++k) {
            AppendInteger(text, font.widths[glyphs[k]]);
            text.push_back(k + 1 < end ? ' ' : ']');
        }
        text.push_back(' ');
        i = end;
    }
    text += "] >>\nendobj\n";
    BeginObject(cid);
    Write(text);

    // What each glyph stands for, so that readers extract the text.
    std::string map =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (std::uint32_t g : glyphs) {
        // A glyph with no known character is left out of the map; it is still drawn.
        if (const std::uint32_t character = tables.CharacterOf(g); character != 0)
            pairs.emplace_back(g, character);
    }
    // A CMap allows at most 100 entries in a block, so 250 pairs go out as 100, 100 and 50.
    for (std::size_t i = 0; i < pairs.size(); i += 100) {
        const std::size_t end = std::min(pairs.size(), i + 100);
        AppendInteger(map, static_cast<long long>(end - i));
        map += " beginbfchar\n";
        for (std::size_t k = i; k < end; ++k) {
            map.push_back('<');
            AppendHex4(map, pairs[k].first);
            map += "> <";
            AppendUTF16(map, pairs[k].second);
            map += ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    const int unicode = NewObject();
    WriteStream(unicode, "", map, true);

    font.object = NewObject();
    text = "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseName + " /Encoding /Identity-H /DescendantFonts [";
    AppendInteger(text, cid);
    text += " 0 R] /ToUnicode ";
    AppendInteger(text, unicode);
    text += " 0 R >>\nendobj\n";
    BeginObject(font.object);
    Write(text);
}

// Writes all that had to wait: the last page, the fonts now that every drawn glyph is marked, the
// shared resources, the page tree and the catalog, then the information and the offsets. Nothing
// can be added afterwards, as the table of offsets is already out.
void MQPDFWriter::Finish(const std::u16string& title, const std::string& creator)
{
    // EndPage only hands an open page to the worker; the second call waits for it and writes it.
    EndPage();
    WritePendingPage();
    for (std::size_t i = 0; i < mFonts.size(); ++i)
        WriteFont(*mFonts[i], i);

    std::string text = "<< /ProcSet [/PDF /Text /ImageB /ImageC]";
    // Names each object by its prefix and position, F0, Im0 or GS0, which are the names the page
    // operators wrote from the same indexes. A kind with no objects is left out.
    auto entries = [&text](const char* key, const char* prefix, const std::vector<int>& objects) {
        if (objects.empty())
            return;
        text += " /";
        text += key;
        text += " <<";
        for (std::size_t i = 0; i < objects.size(); ++i) {
            text += " /";
            text += prefix;
            AppendInteger(text, static_cast<long long>(i));
            text.push_back(' ');
            AppendInteger(text, objects[i]);
            text += " 0 R";
        }
        text += " >>";
    };
    std::vector<int> objects;
    for (const auto& font : mFonts)
        objects.push_back(font->object);
    entries("Font", "F", objects);
    entries("XObject", "Im", mImages);
    objects.clear();
    for (const auto& state : mOpacities)
        objects.push_back(state.second);
    entries("ExtGState", "GS", objects);
    text += " >>\nendobj\n";
    BeginObject(kResources);
    Write(text);

    text = "<< /Type /Pages /Count ";
    AppendInteger(text, static_cast<long long>(mPages.size()));
    text += " /Kids [";
    for (int page : mPages) {
        AppendInteger(text, page);
        text += " 0 R ";
    }
    text += "] >>\nendobj\n";
    BeginObject(kPageTree);
    Write(text);

    BeginObject(kCatalog);
    Write("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");

    const int info = NewObject();
    BeginObject(info);
    Write("<< /Title " + TextString(title) + " /Creator " + LiteralString(creator) + " /Producer "
          + LiteralString(creator) + " >>\nendobj\n");

    // The position of the table itself, for startxref. No object may be begun from here on, or the
    // table would lack it.
    const std::uint64_t table = mWritten + mOut.size();
    text = "xref\n0 ";
    // One more than the objects, for entry 0, the head of the free list.
    AppendInteger(text, static_cast<long long>(mOffsets.size()) + 1);
    text += "\n0000000000 65535 f \n";
    for (std::uint64_t offset : mOffsets) {
        // Readers seek in the table by entry, so each must be 20 bytes: ten digits, a space, five
        // digits, a space, n, a space and the line end. The 21st holds snprintf's null and is not
        // copied.
        char line[21];
        std::snprintf(line, sizeof line, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
        text.append(line, 20);
    }
    text += "trailer\n<< /Size ";
    AppendInteger(text, static_cast<long long>(mOffsets.size()) + 1);
    text += " /Root 1 0 R /Info ";
    AppendInteger(text, info);
    text += " 0 R >>\nstartxref\n";
    AppendInteger(text, static_cast<long long>(table));
    text += "\n%%EOF\n";
    Write(text);
    // Write flushes only from kFlushSize on, and the destructor does not flush, so the rest has to
    // go out here.
    Flush();
}
