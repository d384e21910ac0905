// HTML export over the layout text export.
#include "Common/Formats/MQHTMLTextExportObject.h"

#include "TelaText/Common/MQMultiPageText.h"

#include "Common/Foundation/MQOTextStream.h"
#include "Common/Foundation/MQString.h"
#include "Common/Shell/MQStringResourceID.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

std::string MainText(std::int32_t index) { return MQString(MQMarrowquillStrings::Id(index)).str(); }

} // namespace

// Asks the base for no page headers but for scene numbers, so no form feed or header line lands in
// the preformatted block.
MQHTMLTextExportObject::MQHTMLTextExportObject(MQTextInterface* text, std::unique_ptr<MQOTextStream> stream,
                                               const MQString& outputName, bool creditLink, MQMemObject* memory)
    : MQLayoutTextExportObjectBase(text, std::move(stream), outputName, false, true, memory),
      mCreditLink(creditLink)
{
}

namespace {

// The entity of a markup character, or null.
constexpr const char* HTMLEntityOf(char c)
{
    // An apostrophe is not in the list and stays as it is, so escaped text fits an attribute value
    // only between double quotes.
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    default:
        return nullptr;
    }
}

// Whether any of eight bytes is above ASCII or a markup character: < and >
// differ in one bit, as " and & do.
constexpr bool MayHoldSpecial(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    // After the XOR a byte is zero just where it matched. Subtracting one from each byte then sets
    // the high bit of a zero byte, and the mask with ~zeroWhere drops bytes that had that bit
    // already.
    const auto holdsByte = [](std::uint64_t bytes, std::uint8_t byte) {
        const std::uint64_t zeroWhere = bytes ^ (kOnes * byte);
        return ((zeroWhere - kOnes) & ~zeroWhere & kHighs) != 0;
    };
    // Setting bit 0x02 turns < (0x3C) into > (0x3E), and setting bit 0x04 turns " (0x22) into &
    // (0x26), so two searches find four characters. No other byte below 0x80 becomes one of the
    // two searched for.
    return (word & kHighs) != 0 || holdsByte(word | (kOnes * 0x02), '>') || holdsByte(word | (kOnes * 0x04), '&');
}
static_assert(!MayHoldSpecial(0x2020202020202020) && MayHoldSpecial(0x202020202020203C)
              && MayHoldSpecial(0x2220202020202020) && MayHoldSpecial(0x2020208020202020));

// Each character that is not ASCII without markup goes through special;
// the runs between them, nearly all of a script, are copied whole.
template <class Special>
void AppendEscapedHTML(std::string& out, std::string_view text, Special special)
{
    // Entries from 0x80 up stay false, which sends high bytes to special as well as the four
    // markup characters.
    static constexpr auto kPlain = [] {
        std::array<bool, 256> plain{};
        for (int c = 0; c < 0x80; ++c)
            plain[static_cast<std::size_t>(c)] = HTMLEntityOf(static_cast<char>(c)) == nullptr;
        return plain;
    }();
    const std::size_t size = text.size();
    // The bytes in [from, at) are plain and not yet copied. For "a<b" the loop appends "a", hands
    // < to special and sets from to 2; the append after the loop adds "b".
    std::size_t from = 0;
    std::size_t at = 0;
    while (at < size) {
        // Eight bytes at a time while none of them is special.
        if (size - at >= 8) {
            std::uint64_t word = 0;
            // The copy allows a read at any offset, since at is seldom a multiple of eight once a
            // special byte has been passed.
            std::memcpy(&word, text.data() + at, 8);
            if (!MayHoldSpecial(word)) {
                at += 8;
                continue;
            }
        }
        if (!kPlain[static_cast<unsigned char>(text[at])]) {
            out.append(text, from, at - from);
            special(out, text[at]);
            from = at + 1;
        }
        ++at;
    }
    // When the text ends in a special character, from equals the size and this appends nothing.
    out.append(text, from);
}

} // namespace

// Bytes above ASCII reach the lambda too but have no entity, so they pass through unchanged; only
// AppendLineText converts them.
std::string MQHTMLTextExportObject::Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    AppendEscapedHTML(out, text, [](std::string& to, char c) {
        const char* entity = HTMLEntityOf(c);
        if (entity != nullptr)
            to += entity;
        else
            to += c;
    });
    return out;
}

void MQHTMLTextExportObject::WriteRaw(const std::string& bytes)
{
    GetOutputStream().WriteBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

// The base's WriteText comes here, so scene numbers are escaped along with the script's lines. Mac
// Roman has one byte per character, so converting a single byte at a time is sound.
void MQHTMLTextExportObject::AppendLineText(std::string& out, std::string_view text)
{
    // High bytes are converted here too, in the same pass.
    AppendEscapedHTML(out, text, [this](std::string& to, char c) {
        const char* entity = HTMLEntityOf(c);
        if (entity != nullptr)
            to += entity;
        else
            AppendEncoded(to, std::string_view(&c, 1));
    });
}

// The base empties its line buffer into the stream before it returns, so the head and foot, which
// are written straight to the stream, keep their places around the text. The base moves progress
// on by at least one, so the head is written once. After a last line without a CR progress stands
// at length + 1, and is set back to length here.
bool MQHTMLTextExportObject::TakeStep(int* progress)
{
    MQMultiPageText* text = GetSourceText();
    const std::int32_t length = text ? text->GetTextLength() : 0;
    if (*progress == 0)
        WritePageHeadOrFoot(true);
    const bool more = *progress < length && MQLayoutTextExportObjectBase::TakeStep(progress);
    if (!more) {
        *progress = length;
        WritePageHeadOrFoot(false);
    }
    return more;
}

// Closes the center element that the caller must have opened just before.
void MQHTMLTextExportObject::WriteCredit()
{
    const std::string credit = Escape(MainText(kCreditIndex));
    if (mCreditLink)
        WriteRaw(std::string("<a href=\"") + kSiteAddress + "\">" + credit + "</a>");
    else
        WriteRaw(credit);
    WriteRaw(Escape(MainText(kAfterCreditIndex)) + " </center>\r");
}

void MQHTMLTextExportObject::WriteNavigationBar(bool atTop)
{
    WriteRaw("<center>\r[\r");
    WriteRaw(atTop ? "<a href=\"#bottom\">bottom</a>\r" : "<a href=\"#top\">top</a>\r");
    WriteRaw("]\r</center>\r");
}

// The foot closes the pre, body and html elements that the head leaves open, and the two anchors
// are the targets of the navigation bars. An HTML parser drops the line break right after the pre
// tag, so it adds no blank line above the script.
void MQHTMLTextExportObject::WritePageHeadOrFoot(bool head)
{
    if (head) {
        WriteRaw("<!DOCTYPE html>\r<html>\r<head>\r<meta charset=\"utf-8\">\r<title>" + Escape(GetOutputName().str())
                 + "</title>\r</head>\r<body>\r\r<!-- ");
        WriteRaw(Escape(MainText(kFirstCommentIndex)) + " -->\r<!-- ");
        WriteRaw(Escape(MainText(kSecondCommentIndex)) + " -->\r");
        WriteRaw("\r<a id=\"top\"></a>\r<center> Script created with ");
        WriteCredit();
        WriteRaw("\r<hr>\r");
        WriteNavigationBar(true);
        WriteRaw("<pre>\r");
        return;
    }
    WriteRaw("</pre>\r");
    WriteNavigationBar(false);
    WriteRaw("<a id=\"bottom\"></a>\r<hr>\r<center> Script created with ");
    WriteCredit();
    WriteRaw("\r</body>\r</html>\r");
}
