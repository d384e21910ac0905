// HTML export over the layout text export.
#include "Common/Formats/MQHTMLTextExportObject.h"

#include "TelaText/Common/MQMultiPageText.h"

#include "Common/Foundation/MQOTextStream.h"
#include "Common/Foundation/MQString.h"
#include "Common/Shell/MQStringResourceID.h"

#include <array>
#include <string>

namespace {

std::string MainText(std::int32_t index) { return MQString(MQMarrowquillStrings::Id(index)).str(); }

} // namespace

MQHTMLTextExportObject::MQHTMLTextExportObject(MQTextInterface* text, std::unique_ptr<MQOTextStream> stream,
                                               const MQString& outputName, bool creditLink, MQMemObject* memory)
    : MQLayoutTextExportObjectBase(text, std::move(stream), outputName, false, true, memory),
      mCreditLink(creditLink)
{
}

namespace {

void AppendEscapedHTML(std::string& out, const std::string& text)
{
    // Markup characters are rare: the text between them goes in whole.
    static constexpr auto kMarkup = [] {
        std::array<bool, 256> markup{};
        for (const unsigned char c : {'&', '<', '>', '"'})
            markup[c] = true;
        return markup;
    }();
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (!kMarkup[static_cast<unsigned char>(c)])
            continue;
        const char* entity = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&quot;";
        out.append(text, from, at - from);
        out += entity;
        from = at + 1;
    }
    out.append(text, from, std::string::npos);
}

} // namespace

std::string MQHTMLTextExportObject::Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    AppendEscapedHTML(out, text);
    return out;
}

void MQHTMLTextExportObject::WriteRaw(const std::string& bytes)
{
    GetOutputStream().WriteBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

void MQHTMLTextExportObject::WriteLineBytes(const std::string& bytes) { AppendEscapedHTML(LineOutput(), bytes); }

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
