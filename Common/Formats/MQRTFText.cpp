#include "Common/Formats/MQRTFText.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQStringUtils.h"
#include "TelaText/Common/MQTelaTextItems.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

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
                if (++mDepth > MQRTFText::kMaxDepth)
                    throw MQException("Corrupted file");
                mStates.push_back(mState);
            } else if (c == '}') {
                if (mDepth > 0)
                    --mDepth;
                if (!mStates.empty()) {
                    mState = mStates.back();
                    mStates.pop_back();
                }
            } else if (c == '\\') {
                ControlWord();
            } else if (c == '\r' || c == '\n') {
                // Line ends in the file are not text.
            } else {
                Text(static_cast<unsigned char>(c));
            }
        }
        return std::move(mResult);
    }

private:
    struct State {
        bool skip = false;
        int unicodeSkip = 1;
    };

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
        if (mState.skip)
            return;
        if (c == '\r') {
            if (mLastWasMark)
                return;
            mLastWasMark = true;
        } else {
            mLastWasMark = false;
        }
        mResult.text.push_back(c);
    }

    // A byte of the file's own character set.
    void Text(unsigned char byte)
    {
        // Only the Windows character set is converted; Mac bytes are ours.
        if (byte >= 0x80 && mAnsi) {
            const unsigned char mac = WindowsToMacRomanTable()[byte - 0x80];
            if (mac == 0 && !mState.skip)
                ++mResult.unheld;
            Append(mac == 0 ? '?' : static_cast<char>(mac));
            return;
        }
        Append(static_cast<char>(byte));
    }

    // The group just opened is a destination without text.
    void SkipGroup() { mState.skip = true; }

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
            if (digits < MQRTFText::kMaxParameterDigits)
                parameter = parameter * 10 + (mBytes[mAt] - '0');
            ++digits;
            ++mAt;
            hasParameter = true;
        }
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
            Text(static_cast<unsigned char>(high * 16 + low));
            break;
        }
        case '*':
            SkipGroup();
            break;
        case '~':
            Append(static_cast<char>(0xCA));
            break;
        case '\r':
        case '\n':
            Append('\r');
            break;
        default:
            break;
        }
    }

    void Word(const std::string& name, bool hasParameter, long long parameter)
    {
        static const char* const kSkipped[] = {"fonttbl", "colortbl", "stylesheet", "footer", "header",
                                               "pict", "info", "author", "object", "xe", "tc", "field",
                                               "footerl", "footerr", "headerl", "headerr", "fldinst"};
        for (const char* skipped : kSkipped)
            if (name == skipped) {
                SkipGroup();
                return;
            }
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
        if (parameter < 0)
            parameter += 65536;
        const int mac = parameter >= 0 && parameter <= 0x10FFFF ? MQMacRoman::FromUnicode(static_cast<char32_t>(parameter)) : -1;
        if (mac < 0 && !mState.skip)
            ++mResult.unheld;
        Append(mac < 0 ? '?' : static_cast<char>(mac));
        int skip = mState.unicodeSkip;
        while (skip > 0 && !AtEnd()) {
            const char c = mBytes[mAt];
            if (c == '{' || c == '}')
                break;
            if (c == '\\') {
                // A fallback given as a hexadecimal escape counts as one.
                if (mAt + 1 < mBytes.size() && mBytes[mAt + 1] == '\'') {
                    mAt += std::min<std::size_t>(4, mBytes.size() - mAt);
                    --skip;
                    continue;
                }
                break;
            }
            ++mAt;
            if (c != '\r' && c != '\n')
                --skip;
        }
    }

    std::string_view mBytes;
    std::size_t mAt = 0;
    int mDepth = 0;
    bool mAnsi = false;
    bool mLastWasMark = false;
    State mState;
    std::vector<State> mStates;
    MQRTFTextResult mResult;
};

} // namespace

bool MQRTFText::LooksLikeRTF(std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size() && (bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    return at < bytes.size() && bytes[at] == '{';
}

MQRTFTextResult MQRTFText::Read(std::string_view bytes) { return Reader(bytes).Run(); }
