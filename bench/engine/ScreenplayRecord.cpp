// Screenplays loaded into engine records.
#include "bench/engine/ScreenplayRecord.h"

#include "TelaText/Engine/TeAppendBatch.h"

#include <cstring>

TeFontRecord ScreenplayFont(const std::string& family)
{
    TeFontRecord font{};
    font.name[0] = static_cast<std::uint8_t>(family.size());
    std::memcpy(font.name + 1, family.data(), family.size());
    return font;
}

TeParInfo ScreenplayFormat(const TeParInfo& base, ScreenplayElement element)
{
    TeParInfo par = base;
    switch (element) {
    case ScreenplayElement::kCharacter:
        par.left_indent = 144;
        break;
    case ScreenplayElement::kParenthetical:
        par.left_indent = 108;
        par.right_indent = 144;
        break;
    case ScreenplayElement::kDialogue:
        par.left_indent = 72;
        par.right_indent = 108;
        break;
    case ScreenplayElement::kTransition:
        par.alignment = 2;
        break;
    case ScreenplayElement::kSceneHeading:
    case ScreenplayElement::kAction:
        break;
    }
    return par;
}

void AppendScreenplay(TeMemRef record, const ScreenplayText& script, TeFontRecord font, TeStyleRecord style,
                      const std::vector<TeParInfo>& formats, const TeFontRecord* rightToLeft)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(script.bytes.data());
    TeBeginAppend(record, 0);
    TeFontRecord otherFont = rightToLeft != nullptr ? *rightToLeft : font;
    bool first = true;
    bool inOther = false;
    int dialogues = 0;
    for (const ScreenplayParagraph& p : script.paragraphs) {
        const bool other = rightToLeft != nullptr && p.element == ScreenplayElement::kDialogue && dialogues++ % 3 == 2;
        TeFontRecord* paragraphFont = first || other != inOther ? (other ? &otherFont : &font) : nullptr;
        TeAppendText(record, bytes + p.start, p.length, paragraphFont, first ? &style : nullptr,
                     &formats[static_cast<std::size_t>(p.element)], kTeDrawNone);
        first = false;
        inOther = other;
    }
    TeEndAppend(record, true, kTeDrawNone);
}

bool ScreenplayRightToLeftDialogue(const ScreenplayText& script, std::size_t paragraph)
{
    if (script.paragraphs[paragraph].element != ScreenplayElement::kDialogue)
        return false;
    int dialogues = 0;
    for (std::size_t i = 0; i < paragraph; ++i)
        dialogues += script.paragraphs[i].element == ScreenplayElement::kDialogue ? 1 : 0;
    return dialogues % 3 == 2;
}
