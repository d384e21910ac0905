/*
 * Turns RTF bytes into Mac Roman text and a list of format runs. The reader passes over the bytes
 * once: braces save and restore a state, control words change it, and characters go through
 * Append, which opens a new run when the format differs from the last run's. The font and style
 * tables are filled by the same pass, so they must stand before the \f and \s words that look into
 * them. Input that does not open with a brace, or nests too deep, throws; unknown words are passed
 * over.
 */
#include "Common/Formats/MQRTFText.h"

#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/Framework/MQFontTable.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQStringUtils.h"
#include "TelaText/Common/MQTelaTextItems.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Style numbers from 299 up share the last slot, both when a style is stored and when \s looks one
// up.
constexpr int kStyleCount = 300;
// Style names are gathered in the same buffer, so this limit cuts them too.
constexpr std::size_t kMaxFontName = 32;

// Part of the group's state, so a skipped group or a table ends by itself when its closing brace
// restores the state outside.
enum class Destination { kText, kSkip, kFonts, kStyles };

class Reader {
public:
    explicit Reader(std::string_view bytes) : mBytes(bytes) {}

    MQRTFTextResult Run()
    {
        SkipLineEnds();
        if (AtEnd() || mBytes[mAt] != '{')
            throw MQException("Corrupted file");
        while (!AtEnd()) {
            const char c = mBytes[mAt++];
            if (c == '{') {
                // Also bounds the stack of saved states, which grows by one with each open group.
                if (++mDepth > MQRTFText::kMaxDepth)
                    throw MQException("Corrupted file");
                // Stores a name still being gathered before the new group resets the entry number.
                EndEntry();
                mStates.push_back(mState);
                // An entry of a table without its number is number 0.
                mEntryNumber = 0;
            } else if (c == '}') {
                // Must come before the state is restored: EndEntry looks at the destination to
                // tell a font from a style. It also completes a last entry that has no ";".
                EndEntry();
                if (mDepth > 0)
                    --mDepth;
                // A closing brace too many finds nothing to restore and is passed over.
                if (!mStates.empty()) {
                    // The tables' groups keep no format of their own.
                    const MQRTFRun format = mState.format;
                    const bool table = mState.destination == Destination::kFonts ||
                                       mState.destination == Destination::kStyles;
                    mState = mStates.back();
                    mStates.pop_back();
                    if (table && mState.destination == Destination::kText)
                        mState.format = format;
                }
            } else if (c == '\\') {
                ControlWord();
            } else if (c == '\r' || c == '\n') {
                // Line ends in the file are not text.
            } else {
                Text(static_cast<unsigned char>(c));
            }
        }
        // Moves the result out, so a reader serves for one run only.
        return std::move(mResult);
    }

private:
    struct State {
        Destination destination = Destination::kText;
        int unicodeSkip = 1;
        MQRTFRun format;
    };
    // True in the tables as well, so words there cannot change the text's format.
    bool Skipping() const { return mState.destination != Destination::kText; }

    bool AtEnd() const { return mAt >= mBytes.size(); }
    void SkipLineEnds()
    {
        while (!AtEnd() && (mBytes[mAt] == '\r' || mBytes[mAt] == '\n'))
            ++mAt;
    }
    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void Append(char c)
    {
        if (mState.destination == Destination::kFonts || mState.destination == Destination::kStyles) {
            TableCharacter(c);
            return;
        }
        if (Skipping())
            return;
        if (c == '\r') {
            // Paragraph marks in a row become one: \par\par leaves a single CR. Any other
            // character that reaches the text ends the row.
            if (mLastWasMark)
                return;
            mLastWasMark = true;
        } else {
            mLastWasMark = false;
        }
        // A run begins with its first character, not with the control word, so format changes with
        // no text between them leave no empty runs.
        if (mResult.runs.empty() || !mResult.runs.back().SameFormat(mState.format)) {
            MQRTFRun run = mState.format;
            run.start = static_cast<std::int32_t>(mResult.text.size());
            mResult.runs.push_back(std::move(run));
        }
        mResult.text.push_back(c);
    }

    // A character of a font or style name: ";" ends the entry.
    void TableCharacter(char c)
    {
        if (c == ';') {
            EndEntry();
            return;
        }
        if (c == '\t' || c == '\r' || c == '\n')
            return;
        if (mEntryName.size() < kMaxFontName)
            mEntryName.push_back(c);
        // Set even when the name is already full. A ";" with no character before it finds this
        // false and stores nothing.
        mInEntry = true;
    }

    void EndEntry()
    {
        if (!mInEntry)
            return;
        mInEntry = false;
        if (mState.destination == Destination::kFonts) {
            // Numbers may repeat; SelectFont takes the first match.
            mFonts.emplace_back(mEntryNumber, mEntryName);
        } else if (mState.destination == Destination::kStyles) {
            const int element = MQRTFText::ElementOfStyleName(mEntryName);
            // A number below 0 is dropped. For "{\s3 Dialogue;}" slot 3 becomes 7, and a later
            // entry with the same number replaces it.
            if (element != 0 && mEntryNumber >= 0)
                mStyles[static_cast<std::size_t>(std::min(mEntryNumber, kStyleCount - 1))] = element;
        }
        mEntryName.clear();
    }

    void SelectFont(long long number)
    {
        // A number the font table does not list leaves the current font as it is.
        for (const auto& [fontNumber, name] : mFonts)
            if (fontNumber == number) {
                // A font the program lacks becomes Courier, and Courier, asked for or substituted,
                // becomes the last-resort font.
                std::string font = MQFontTable::Instance().HasFont(name) ? name : std::string("Courier");
                if (font == "Courier")
                    font = MQFontMappingMgr::kLastResort;
                mState.format.fontName = font;
                return;
            }
    }

    // A byte of the file's own character set.
    void Text(unsigned char byte)
    {
        // Only the Windows character set is converted; Mac bytes are ours.
        if (byte >= 0x80 && mAnsi) {
            // Windows 0xE9 becomes Mac 0x8E. A 0 in the table means Mac Roman has no such
            // character: "?" takes its place, and it is counted only where it reaches the text.
            const unsigned char mac = WindowsToMacRomanTable()[byte - 0x80];
            if (mac == 0 && !Skipping())
                ++mResult.unheld;
            Append(mac == 0 ? '?' : static_cast<char>(mac));
            return;
        }
        Append(static_cast<char>(byte));
    }

    // The group just opened is a destination without text.
    void SkipGroup() { mState.destination = Destination::kSkip; }

    void ControlWord()
    {
        if (AtEnd())
            return;
        const char c = mBytes[mAt];
        if (!IsLetter(c)) {
            ++mAt;
            ControlSymbol(c);
            return;
        }
        std::string name;
        while (!AtEnd() && IsLetter(mBytes[mAt])) {
            // Letters past the limit are dropped but still passed over, or the rest of a long word
            // would turn up as text.
            if (name.size() < MQRTFText::kMaxNameLength)
                name.push_back(mBytes[mAt]);
            ++mAt;
        }
        bool hasParameter = false;
        bool negative = false;
        long long parameter = 0;
        if (!AtEnd() && mBytes[mAt] == '-') {
            negative = true;
            ++mAt;
        }
        std::size_t digits = 0;
        while (!AtEnd() && IsDigit(mBytes[mAt])) {
            // Digits past the limit are likewise read but not added, which keeps the value bounded
            // however long the number is.
            if (digits < MQRTFText::kMaxParameterDigits)
                parameter = parameter * 10 + (mBytes[mAt] - '0');
            ++digits;
            ++mAt;
            hasParameter = true;
        }
        // One space belongs to the control word; a second one is text. "\b  x" gives " x".
        if (!AtEnd() && mBytes[mAt] == ' ')
            ++mAt;
        if (negative)
            parameter = -parameter;
        Word(name, hasParameter, parameter);
    }

    void ControlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Append(c);
            break;
        case '\'': {
            const int high = AtEnd() ? -1 : HexDigitValue(mBytes[mAt]);
            const int low = mAt + 1 >= mBytes.size() ? -1 : HexDigitValue(mBytes[mAt + 1]);
            if (high < 0 || low < 0) {
                // A cut escape: its digit is not text.
                mAt += high >= 0 ? 1 : 0;
                break;
            }
            mAt += 2;
            // Goes through Text, not Append, because the byte is in the file's character set: \'e9
            // is 14 * 16 + 9 = 233 and is then converted like a plain byte.
            Text(static_cast<unsigned char>(high * 16 + low));
            break;
        }
        case '*':
            // The whole group goes, whatever word follows: a table word changes the destination
            // only when it is kText.
            SkipGroup();
            break;
        case '~':
            // The Mac Roman non-breaking space, already in the text's own character set.
            Append(static_cast<char>(0xCA));
            break;
        case '\r':
        case '\n':
            // For a backslash before CR LF, the CR makes the mark and the main loop then drops the
            // LF.
            Append('\r');
            break;
        default:
            break;
        }
    }

    // The words of the format state; false for any other.
    bool Format(const std::string& name, bool hasParameter, long long parameter)
    {
        MQRTFRun& f = mState.format;
        // A parameter starting with 0 turns a style off, only its own bit.
        const bool on = !(hasParameter && parameter == 0);
        static const struct {
            const char* name;
            std::int32_t bit;
        } kToggles[] = {{"b", 0x1}, {"i", 0x2}, {"ul", 0x4}, {"strike", 0x800}, {"caps", 0x8000}};
        for (const auto& toggle : kToggles)
            if (name == toggle.name) {
                f.style = on ? (f.style | toggle.bit) : (f.style & ~toggle.bit);
                return true;
            }
        static const struct {
            const char* name;
            std::int32_t bits;
        } kUnderlines[] = {{"ulw", 0x104}, {"uld", 0x204}, {"uldb", 0x84}};
        for (const auto& underline : kUnderlines)
            if (name == underline.name) {
                f.style |= underline.bits;
                return true;
            }
        static const struct {
            const char* name;
            int alignment;
        } kAlignments[] = {{"ql", 0}, {"qr", 2}, {"qj", 3}, {"qc", 1}};
        for (const auto& alignment : kAlignments)
            if (name == alignment.name) {
                f.alignment = alignment.alignment;
                return true;
            }
        // Twips to whole points, the rest cut off: \li1440 is 72. Clamped first so that the result
        // fits an int. A value under one point comes out as 0, and the indent words below then
        // change nothing.
        const int points = static_cast<int>(std::clamp<long long>(parameter, -(1L << 30), 1L << 30) / 20);
        if (name == "ulnone")
            f.style &= ~(0x4 | 0x80 | 0x100 | 0x200);
        else if (name == "plain") {
            // Puts back the paragraph values as well as the font, so alignment, indents and style
            // have to follow \plain, as they do in the exporter's groups.
            const MQRTFRun plain;
            f = plain;
        } else if (name == "pard") {
            f.firstIndent = f.leftIndent = f.rightIndent = -1;
            f.style = 0;
        } else if (name == "f" && hasParameter)
            SelectFont(parameter);
        else if (name == "fs" && hasParameter && parameter > 0)
            f.size = static_cast<int>(std::min<long long>(parameter, 3276) / 2);
        else if (name == "s" && hasParameter && parameter >= 0)
            f.element = mStyles[static_cast<std::size_t>(std::min<long long>(parameter, kStyleCount - 1))];
        else if (name == "fi" && points != 0)
            f.firstIndent = points;
        else if (name == "li" && points != 0)
            f.leftIndent = points;
        else if (name == "ri" && points != 0)
            f.rightIndent = points;
        else
            return false;
        return true;
    }

    void Word(const std::string& name, bool hasParameter, long long parameter)
    {
        // These words silence their group and the groups inside it, which start with a copy of its
        // state.
        static const char* const kSkipped[] = {"colortbl", "footer",  "header",  "pict",    "info",
                                               "author",   "object",  "xe",      "tc",      "field",
                                               "footerl",  "footerr", "headerl", "headerr", "fldinst"};
        for (const char* skipped : kSkipped)
            if (name == skipped) {
                SkipGroup();
                return;
            }
        if (name == "fonttbl" || name == "stylesheet") {
            // A table inside a skipped group stays skipped.
            if (mState.destination == Destination::kText)
                mState.destination = name == "fonttbl" ? Destination::kFonts : Destination::kStyles;
            return;
        }
        // An entry's number, in the tables.
        if ((name == "f" && mState.destination == Destination::kFonts) ||
            (name == "s" && mState.destination == Destination::kStyles)) {
            // Handled before the test for skipping, which is true in the tables. A negative number
            // becomes -1, which EndEntry does not accept for a style.
            mEntryNumber = static_cast<int>(std::clamp<long long>(parameter, -1, 1L << 30));
            return;
        }
        if (Skipping())
            return;
        if (Format(name, hasParameter, parameter))
            return;
        // Words that stand for one character (Mac Roman already).
        static const struct {
            const char* name;
            char character;
        } kCharacters[] = {
            {"par", '\r'},           {"sect", '\r'},           {"line", '\n'},
            {"tab", '\t'},           {"page", '\f'},           {"pagebb", '\f'},
            {"lquote", '\xD4'},      {"rquote", '\xD5'},       {"ldblquote", '\xD2'},
            {"rdblquote", '\xD3'},   {"emdash", '\xD1'},       {"endash", '\xD0'},
            {"bullet", '\xA5'},
        };
        for (const auto& word : kCharacters)
            if (name == word.name) {
                Append(word.character);
                return;
            }
        if (name == "ansi")
            mAnsi = true;
        else if (name == "mac" || name == "pc" || name == "pca")
            mAnsi = false;
        else if (name == "uc" && hasParameter)
            mState.unicodeSkip = static_cast<int>(std::min<long long>(std::max<long long>(parameter, 0), 10));
        else if (name == "u" && hasParameter)
            Unicode(parameter);
    }

    // \uN: the character, or "?"; the N fallback characters after it go.
    void Unicode(long long parameter)
    {
        // Undoes the signed 16-bit form: -1793 is 63743, U+F8FF.
        if (parameter < 0)
            parameter += 65536;
        const int mac = parameter >= 0 && parameter <= 0x10FFFF ? MQMacRoman::FromUnicode(static_cast<char32_t>(parameter)) : -1;
        if (mac < 0 && !Skipping())
            ++mResult.unheld;
        Append(mac < 0 ? '?' : static_cast<char>(mac));
        int skip = mState.unicodeSkip;
        while (skip > 0 && !AtEnd()) {
            const char c = mBytes[mAt];
            // A brace ends the fallback early, so groups stay balanced.
            if (c == '{' || c == '}')
                break;
            if (c == '\\') {
                // A fallback given as a hexadecimal escape counts as one.
                if (mAt + 1 < mBytes.size() && mBytes[mAt + 1] == '\'') {
                    // Passes over the backslash, the quote and two digits, or what is left of them
                    // at the end of the bytes.
                    mAt += std::min<std::size_t>(4, mBytes.size() - mAt);
                    --skip;
                    continue;
                }
                break;
            }
            ++mAt;
            // Line ends are passed over without counting, since they are not text.
            if (c != '\r' && c != '\n')
                --skip;
        }
    }

    std::string_view mBytes;
    std::size_t mAt = 0;
    int mDepth = 0;
    // Belongs to the whole file, not to a group. Until \ansi is met, high bytes are taken as Mac
    // Roman and kept as they are.
    bool mAnsi = false;
    bool mLastWasMark = false;
    std::vector<std::pair<long long, std::string>> mFonts;
    // A style number the file never defines reads as 4, the same element a style named "Normal" or
    // "Action" gives.
    std::vector<int> mStyles = std::vector<int>(kStyleCount, 4);
    int mEntryNumber = 0;
    std::string mEntryName;
    bool mInEntry = false;
    State mState;
    std::vector<State> mStates;
    MQRTFTextResult mResult;
};

} // namespace

// Leaves out start, which is a place and not a format. A new format field has to be compared here,
// or runs that differ only in it would merge.
bool MQRTFRun::SameFormat(const MQRTFRun& other) const
{
    return fontName == other.fontName && size == other.size && style == other.style &&
           alignment == other.alignment && element == other.element && firstIndent == other.firstIndent &&
           leftIndent == other.leftIndent && rightIndent == other.rightIndent;
}

// Plain text cannot carry the capitals style, so its letters are changed to capitals in a copy.
// The length stays the same, so the run starts remain valid throughout.
std::string MQRTFTextResult::PlainText() const
{
    constexpr std::int32_t kAllCapitals = 0x8000;
    std::string plain = text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if ((runs[i].style & kAllCapitals) == 0)
            continue;
        const std::size_t end = i + 1 < runs.size() ? static_cast<std::size_t>(runs[i + 1].start) : plain.size();
        ToUpperRange(plain.begin() + runs[i].start, plain.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return plain;
}

// Goes by how the name begins, in any case of letters: "Dialogue" and "DIALOG 2" both give 7. Only
// an empty name gives 0, which EndEntry takes as nothing to store; an unknown name gives 2.
int MQRTFText::ElementOfStyleName(const std::string& name)
{
    if (name.empty())
        return 0;
    std::string upper = name;
    ToUpperRange(upper.begin(), upper.end());
    const auto starts = [&upper](std::string_view word) { return upper.rfind(word, 0) == 0; };
    if (starts("NORMAL") || starts("ACTION"))
        return 4;
    if (starts("DIALOG"))
        return 7;
    if (starts("PAREN"))
        return 6;
    if (starts("TRANS"))
        return 8;
    if (starts("SCENE") || starts("SLUG"))
        return 3;
    if (starts("CHARACTER"))
        return 5;
    return 2;
}

// Looks no further than the first byte after line ends, the same test Run begins with, so Read may
// still throw on bytes that pass.
bool MQRTFText::LooksLikeRTF(std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size() && (bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    return at < bytes.size() && bytes[at] == '{';
}

MQRTFTextResult MQRTFText::Read(std::string_view bytes) { return Reader(bytes).Run(); }
