/*
 * Splits a cue into name, extension and continued text, and answers position questions about those
 * parts. Each constructor runs Parse, which sets four offsets into mText; the member queries then
 * read those offsets. The static helpers ignore them and the lists, and split by parentheses
 * alone.
 */
#include "Common/ScriptDocuments/MQCharacterElement.h"

#include "Common/ScriptDocuments/MQSmartTypeLists.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQMoreContinued.h"

#include "Common/Foundation/MQStringUtils.h"

namespace {

} // namespace

MQCharacterElement::MQCharacterElement(const MQSPText& text) : MQTextElement(text)
{
    Parse(text.GetSmartTypeLists(), text.GetMoreContinued().GetDialogueTop());
}

MQCharacterElement::MQCharacterElement(const std::string& cue, const MQSmartTypeLists& lists,
                                       const std::string& continuedText)
    : MQTextElement(cue)
{
    Parse(lists, continuedText);
}

void MQCharacterElement::Parse(const MQSmartTypeLists& lists, const std::string& continuedText)
{
    const std::int32_t length = Length();
    bool known = false;
    // Character names are compared in upper case on both sides; extensions and the continued text
    // are matched as typed.
    const std::string upper = UpperCopy(mText);
    for (const MQCharacter& character : lists.characters) {
        if (ContainedExactly(upper, UpperCopy(character.GetName()))) {
            mExtensionStart = mExtensionEnd = mContinuedStart = mContinuedEnd = length;
            known = true;
            break;
        }
    }
    if (!known) {
        for (const MQNameObject& extension : lists.extensions) {
            // mExtensionStart keeps its initial 0, so the whole text becomes the extension and the
            // name is empty.
            if (ContainedExactly(mText, extension.GetNameRef())) {
                mExtensionEnd = mContinuedStart = mContinuedEnd = length;
                known = true;
                break;
            }
        }
    }
    if (!known && mText == continuedText) {
        mExtensionStart = mExtensionEnd = mContinuedEnd = length;
        known = true;
    }
    // For "JOHN (V.O.) (CONT'D)" with "(CONT'D)" as continued text, the continued part is 12 to
    // 20; a listed "(V.O.)" then gives the extension 5 to 11.
    if (!known) {
        mContinuedStart = mContinuedEnd = length;
        if (!continuedText.empty()) {
            if (const std::size_t at = mText.find(continuedText); at != std::string::npos)
                mContinuedStart = static_cast<std::int32_t>(at);
        }
        mExtensionStart = mExtensionEnd = mContinuedStart;
        for (const MQNameObject& extension : lists.extensions) {
            const std::string& name = extension.GetNameRef();
            // The continued text may also be in the extension list; without this skip it would be
            // taken as the extension too.
            if (name == continuedText)
                continue;
            if (const std::size_t at = mText.find(name); at != std::string::npos) {
                mExtensionStart = static_cast<std::int32_t>(at);
                mExtensionEnd = mExtensionStart + static_cast<std::int32_t>(name.size());
                break;
            }
        }
    }
    // An extension the lists do not know, being typed or finished.
    if (mExtensionEnd <= mExtensionStart) {
        if (const std::size_t open = mText.find('('); open != std::string::npos) {
            const auto s = static_cast<std::int32_t>(open);
            // A parenthesis inside the continued range belongs to that text. Otherwise the
            // extension runs from the "(" to its preset end, less trailing blanks: an unlisted
            // "(V.O.)" before "(CONT'D)" starts with end 12 and steps back to 11.
            if (s < mContinuedStart || s > mContinuedEnd) {
                mExtensionStart = s;
                while (mExtensionEnd > 0 && mText[static_cast<std::size_t>(mExtensionEnd - 1)] == ' ')
                    --mExtensionEnd;
            }
        }
    }
}

bool MQCharacterElement::IsAtNextPartStart(std::int32_t position) const
{
    // A closed extension is complete, so nothing follows it. With "JOHN (V" the end is 7 and
    // position 7 answers true.
    if (mExtensionStart < mExtensionEnd && mText[static_cast<std::size_t>(mExtensionEnd - 1)] == ')')
        return false;
    return position == mExtensionEnd;
}

int MQCharacterElement::GetPartAt(std::int32_t position) const
{
    return position > mExtensionStart ? kCharacterExtension : kCharacterName;
}

std::int32_t MQCharacterElement::GetPartEnd(std::int32_t position, bool keepSpaces) const
{
    std::int32_t end = Length();
    // A position on the boundary counts for the part before it, in line with GetPartAt. With
    // offsets 5, 12 and 20, position 5 ends at 5, position 8 at 12 and position 15 at 20, before
    // blanks are considered.
    if (position <= mExtensionStart)
        end = mExtensionStart;
    else if (position <= mContinuedStart)
        end = mContinuedStart;
    return StepBackOverSpaces(end, keepSpaces);
}

int MQCharacterElement::GetCompletionKind(std::int32_t) const
{
    return kCharacterExtension;
}

std::string MQCharacterElement::GetName() const
{
    std::string name = Slice(0, mExtensionStart);
    Trim(name);
    return UpperCopy(name);
}

std::string MQCharacterElement::GetExtension() const
{
    std::string extension = Slice(mExtensionStart, mExtensionEnd);
    TrimRight(extension);
    return UpperCopy(extension);
}

std::string MQCharacterElement::StripExtension(const std::string& text, bool trim)
{
    // Without "(" find gives npos, and substr then takes the whole text.
    std::string name = text.substr(0, text.find('('));
    TrimLeft(name);
    if (trim)
        TrimRight(name);
    return name;
}

std::string MQCharacterElement::ExtractExtension(const std::string& text, bool trim)
{
    const std::size_t open = text.rfind('(');
    if (open == std::string::npos)
        return std::string();
    std::string extension = text.substr(open);
    TrimLeft(extension);
    if (trim)
        TrimRight(extension);
    return extension;
}
