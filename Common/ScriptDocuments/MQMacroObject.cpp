// Macro records: key codes, their text form and the stream form.
#include "Common/ScriptDocuments/MQMacroObject.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQOStream.h"

namespace {

// Turns a macro's key between its compact code and readable text, compares it with a pressed key,
// and streams the record. The code is three '1' or '0' flags and then the key byte, and these
// constants index it. The parser, the text form and the matchers share that layout, so a changed
// position has to suit them together.
constexpr std::size_t kShiftFlag = 0;
constexpr std::size_t kCtrlFlag = 1;
constexpr std::size_t kAltFlag = 2;
constexpr std::size_t kKeyChar = 3;

char FlagChar(bool set)
{
    return set ? '1' : '0';
}

} // namespace

MQMacroObject::MQMacroObject() = default;

MQMacroObject::~MQMacroObject() = default;

void MQMacroObject::ParseShortcut(const std::string& text)
{
    if (text.empty())
        return;
    std::string code;
    // The words may stand in any order, since each is searched for in the whole text: "Shift+F"
    // gives "100F". The key's case is kept here and raised only for display.
    code += FlagChar(text.find("Shift") != std::string::npos);
    code += FlagChar(text.find("Ctrl") != std::string::npos);
    code += FlagChar(text.find("Alt") != std::string::npos);
    code += text.back();
    mShortcut = code;
}

std::string MQMacroObject::GetShortcutString() const
{
    if (mShortcut.size() != 4)
        return std::string();
    std::string text(1, static_cast<char>(MQMacRoman::ToUpper(static_cast<unsigned char>(mShortcut[kKeyChar]))));
    if (mShortcut[kShiftFlag] == '1')
        text.insert(0, "Shift+");
    if (mShortcut[kCtrlFlag] == '1')
        text.insert(0, "Ctrl+");
    // The key is one character at the end, so inserting before the last character puts Alt after
    // the other words: "Ctrl+Shift+K" becomes "Ctrl+Shift+Alt+K".
    if (mShortcut[kAltFlag] == '1')
        text.insert(text.size() - 1, "Alt+");
    return text;
}

std::string MQMacroObject::GetShortcutKey() const
{
    if (!HasShortcut())
        return std::string();
    return std::string(1, mShortcut[kKeyChar]);
}

bool MQMacroObject::MatchesModifiers(bool shift, bool command, bool option) const
{
    if (!HasShortcut())
        return false;
    // Shift and Alt must be equal both ways: a flag that is set but not pressed fails just as a
    // pressed one that is not set.
    if ((mShortcut[kShiftFlag] == '1') != shift || (mShortcut[kAltFlag] == '1') != option)
        return false;
    return option || (mShortcut[kCtrlFlag] == '1') == command;
}

bool MQMacroObject::MatchesKey(char key, bool shift, bool command, bool option) const
{
    // The modifiers go first because they fail for a code shorter than four, so the key byte is
    // indexed only where there is one.
    return MatchesModifiers(shift, command, option) && mShortcut[kKeyChar] == key;
}

void MQMacroObject::Read(MQIStream& stream)
{
    stream.ReadString(mName);
    stream.ReadString(mText);
    stream.ReadString(mElement);
    stream.ReadString(mTransition);
    stream.ReadString(mActivateIn);
    stream.ReadString(mShortcut);
    stream.ReadString(mAliasText);
    // Starts from the present flags, so a read that delivers nothing leaves them unchanged.
    int flags = static_cast<int>(mAliasFlags);
    stream >> flags;
    mAliasFlags = static_cast<uint32_t>(flags);
}

// The fields carry no tags, so their order is the format and must stay the same as in Read.
void MQMacroObject::Write(MQOStream& stream) const
{
    stream.WriteString(mName);
    stream.WriteString(mText);
    stream.WriteString(mElement);
    stream.WriteString(mTransition);
    stream.WriteString(mActivateIn);
    stream.WriteString(mShortcut);
    stream.WriteString(mAliasText);
    stream << static_cast<int>(mAliasFlags);
}

bool MQMacroObject::operator==(const MQMacroObject& other) const
{
    return mName == other.mName && mText == other.mText && mElement == other.mElement &&
           mTransition == other.mTransition && mShortcut == other.mShortcut && mAliasText == other.mAliasText &&
           mActivateIn == other.mActivateIn && mAliasFlags == other.mAliasFlags;
}
