// Screenplays loaded into engine records.
#include "bench/engine/ScreenplayRecord.h"

#include "TelaText/Engine/Edit/TeAppendBatch.h"

#include <cstring>

// Turns a script's paragraphs into one append batch on an engine record. The font record stores
// the family as a length byte followed by its characters. AppendScreenplay picks each paragraph's
// format by using the element's number as an index, so the vector needs an entry for every element
// the script contains.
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
                      const std::vector<TeParInfo>& formats)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(script.bytes.data());
    TeBeginAppend(record, 0);
    bool first = true;
    for (const ScreenplayParagraph& p : script.paragraphs) {
        // The length counts the closing CR, so paragraph marks arrive with the text.
        TeAppendText(record, bytes + p.start, p.length, first ? &font : nullptr, first ? &style : nullptr,
                     &formats[static_cast<std::size_t>(p.element)], kTeDrawNone);
        first = false;
    }
    TeEndAppend(record, true, kTeDrawNone);
}
