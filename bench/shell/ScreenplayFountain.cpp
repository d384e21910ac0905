#include "bench/shell/ScreenplayFountain.h"

#include "Common/Foundation/MQMacRoman.h"

#include <string_view>

namespace {

bool HasLowercase(std::string_view text)
{
    for (const char c : text)
        if (c >= 'a' && c <= 'z')
            return true;
    return false;
}

} // namespace

std::string ScreenplayAsFountain(const ScreenplayText& screenplay)
{
    std::string out;
    out.reserve(screenplay.bytes.size() + screenplay.bytes.size() / 4);
    // Cues, parentheticals and speeches stay together; every other element
    // stands alone between blank lines.
    bool inSpeech = false;
    for (const ScreenplayParagraph& p : screenplay.paragraphs) {
        // Without its closing CR.
        const std::string text = MQMacRoman::ToUtf8(
            std::string_view(screenplay.bytes).substr(static_cast<std::size_t>(p.start),
                                                      static_cast<std::size_t>(p.length - 1)));
        const bool speechPart =
            p.element == ScreenplayElement::kParenthetical || p.element == ScreenplayElement::kDialogue;
        if (!(speechPart && inSpeech) && !out.empty())
            out += '\n';
        switch (p.element) {
        case ScreenplayElement::kSceneHeading:
            // INT. and EXT. mark a heading; anything else is forced.
            if (text.rfind("INT. ", 0) != 0 && text.rfind("EXT. ", 0) != 0)
                out += '.';
            break;
        case ScreenplayElement::kAction:
            // A line in capitals alone would read as a cue.
            if (!HasLowercase(text))
                out += '!';
            break;
        case ScreenplayElement::kCharacter:
            if (HasLowercase(text))
                out += '@';
            break;
        case ScreenplayElement::kTransition:
            if (HasLowercase(text) || text.size() < 3 || text.compare(text.size() - 3, 3, "TO:") != 0)
                out += "> ";
            break;
        case ScreenplayElement::kParenthetical:
        case ScreenplayElement::kDialogue:
            break;
        }
        out += text;
        out += '\n';
        inSpeech = p.element == ScreenplayElement::kCharacter || (speechPart && inSpeech);
    }
    return out;
}
