/*
 * Takes one text element into the document in stages: attributes go to mFont, characters to
 * mContent, and Apply then inserts the characters and styles just the range they took. Apply uses
 * what the two read methods left in those members, so both have to run before it. Overlay lays the
 * font from the file over the element's font, and Changes cuts the result down to what the
 * inserted text does not show yet.
 */
#include "Common/XMLFormat/MQXMLTextNodeReader.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLTextAttributes.h"
#include "TelaText/Common/MQRangeSpec.h"

namespace {

// The valid parts of over replace those of base.
MQFontDesc Overlay(MQFontDesc base, const MQFontDesc& over)
{
    if (over.IsFontValid())
        base.SetName(over.GetName());
    if (over.IsSizeValid())
        base.SetSize(over.GetSize());
    // Style bits outside the mask stay as the base has them: base 011 with over 100 under mask 110
    // gives 001 | 100 = 101. The valid bits of both are joined.
    if (const uint32_t mask = over.GetValidStyles(); mask != 0) {
        const uint32_t kept = base.GetValidStyles();
        const uint32_t style = (base.GetStyle() & ~mask) | (over.GetStyle() & mask);
        base.SetStyle(style);
        base.SetValidStyles(kept | mask);
    }
    if (over.IsTextColorValid())
        base.SetTextColor(over.GetTextColor());
    if (over.IsBackgroundColorValid())
        base.SetBackgroundColor(over.GetBackgroundColor());
    if (over.IsCustomStyleValid())
        base.SetCustomStyle(over.GetCustomStyle());
    if (over.IsAdornmentStyleValid())
        base.SetAdornmentStyle(over.GetAdornmentStyle());
    return base;
}

// Only the parts of wanted that the text does not have yet: each change of
// a run's style costs the engine a pass over the whole text's runs.
MQFontDesc Changes(const MQFontDesc& wanted, const MQFontDesc& current)
{
    MQFontDesc changes;
    if (wanted.IsFontValid() && (!current.IsFontValid() || current.GetName() != wanted.GetName()))
        changes.SetName(wanted.GetName());
    if (wanted.IsSizeValid() && (!current.IsSizeValid() || current.GetSize() != wanted.GetSize()))
        changes.SetSize(wanted.GetSize());
    // A bit is the same when it is valid in the text and has the wanted value. With valid bits
    // 011, style 001 and wanted style 011, the XOR is 010 and same is 001, so wanted valid bits
    // 111 leave the mask 110.
    const uint32_t same = current.GetValidStyles() & ~(current.GetStyle() ^ wanted.GetStyle());
    if (const uint32_t mask = wanted.GetValidStyles() & ~same; mask != 0) {
        changes.SetStyle(wanted.GetStyle() & mask);
        changes.SetValidStyles(mask);
    }
    if (wanted.IsTextColorValid() && (!current.IsTextColorValid() || current.GetTextColor() != wanted.GetTextColor()))
        changes.SetTextColor(wanted.GetTextColor());
    if (wanted.IsBackgroundColorValid()
        && (!current.IsBackgroundColorValid() || current.GetBackgroundColor() != wanted.GetBackgroundColor()))
        changes.SetBackgroundColor(wanted.GetBackgroundColor());
    if (wanted.IsCustomStyleValid()
        && (!current.IsCustomStyleValid() || current.GetCustomStyle() != wanted.GetCustomStyle()))
        changes.SetCustomStyle(wanted.GetCustomStyle());
    if (wanted.IsAdornmentStyleValid()
        && (!current.IsAdornmentStyleValid() || current.GetAdornmentStyle() != wanted.GetAdornmentStyle()))
        changes.SetAdornmentStyle(wanted.GetAdornmentStyle());
    return changes;
}

} // namespace

void MQXMLTextNodeReader::ReadAttributes() { ReadTextAttributes(mXML, mFont); }

void MQXMLTextNodeReader::ReadContent() { mContent = mXML.GetText(); }

void MQXMLTextNodeReader::Apply()
{
    // Taken before the insertion: the new length then closes the range, whatever number of
    // characters went in.
    const std::int32_t start = mText.GetTextLength();
    if (mContent.empty())
        return;
    mText.InsertText(mContent, MQRangeSpec(start));
    const MQRangeSpec added(start, mText.GetTextLength());
    MQFontDesc wanted = mFont;
    // An element given to the constructor wins; without one, script text is asked for the element
    // at the insertion point. Other text uses the font from the file alone.
    if (mElement) {
        wanted = Overlay(MQFontDesc(mElement->GetFontSpec()), mFont);
    } else if (const auto* script = dynamic_cast<const MQSPText*>(&mText)) {
        if (const MQElement* element = script->FindElementAt(MQRangeSpec(start)))
            wanted = Overlay(MQFontDesc(element->GetFontSpec()), mFont);
    }
    if (!wanted.IsAnyValid())
        return;
    // Asked after the insertion, so it includes the font the new characters took on by themselves.
    const MQFontDesc changes = Changes(wanted, mText.GetFontDesc(added));
    if (changes.IsAnyValid())
        mText.SetFontDesc(changes, added, false);
}
