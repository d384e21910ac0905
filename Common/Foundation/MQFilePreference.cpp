// The file store's kinds of value: how each is kept in the preference file.
#include "Common/Foundation/MQFilePreference.h"

#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQColor.h"

#include <climits>
#include <cstdlib>

namespace {

// Turns each kind of preference value into one of the few kinds the preference file holds, and
// back. Setters build a typed value and pass it through Store; getters fetch it through Find,
// which counts another kind as absent, so the caller's variable keeps its value when nothing
// suitable is stored. Keys and texts go in as UTF-8, and native paths keep their bytes. While
// WriteTogether runs, Store and Remove collect into mPending, which Find consults before the file,
// and the collected changes then go out in one Update.
std::string Utf8(const MQString& text)
{
    return MQMacRoman::ToUtf8(text.str());
}

// Text with no Mac Roman form reads as the empty text.
MQString CoreText(const std::string& utf8)
{
    return MQString(MQMacRoman::FromUtf8Strict(utf8));
}

// The C library's atoi, without its undefined behaviour on overflow.
int32_t DecimalValue(const std::string& text)
{
    // strtoll stops at the first character that is no digit, so "12px" gives 12 and an empty text
    // 0. Past its own range it returns the nearest long long limit, which the tests below bring to
    // the int32_t limit.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// A missing entry gives the empty text, which DecimalValue then reads as 0.
std::string EntryOf(const std::map<std::string, std::string>& entries, const char* name)
{
    auto it = entries.find(name);
    return it == entries.end() ? std::string() : it->second;
}

bool IsFileURL(const std::string& text)
{
    return text.compare(0, 7, "file://") == 0;
}

std::string ProgramName()
{
    return program_invocation_short_name ? program_invocation_short_name : "Marrowquill";
}

} // namespace

// The base class is built before mFile, so the id read back for the path already has the program's
// name in place of an empty one.
MQFilePreference::MQFilePreference(const MQString& applicationId)
    : MQPreferenceImp(applicationId.empty() ? MQString(ProgramName()) : applicationId),
      mFile(MQPreferenceFile::PathForDomain(Utf8(GetApplicationId())))
{
}

MQFilePreference::~MQFilePreference() = default;

std::optional<MQPrefValue> MQFilePreference::Find(const MQString& key) const
{
    // A pending entry without a value is a removal and must answer "nothing stored"; falling
    // through to the file would bring back the value just removed.
    if (mPending) {
        if (const auto pending = mPending->find(Utf8(key)); pending != mPending->end())
            return pending->second;
    }
    return mFile.Get(Utf8(key));
}

// A value of another kind than the one asked for counts as nothing stored.
std::optional<MQPrefValue> MQFilePreference::Find(const MQString& key, MQPrefValue::Kind kind) const
{
    std::optional<MQPrefValue> value = Find(key);
    if (value && value->kind != kind)
        value.reset();
    return value;
}

void MQFilePreference::Store(const MQString& key, MQPrefValue value)
{
    if (mPending) {
        (*mPending)[Utf8(key)] = std::move(value);
        return;
    }
    mFile.Set(Utf8(key), std::move(value));
}

bool MQFilePreference::HasKey(const MQString& key)
{
    return Find(key).has_value();
}

void MQFilePreference::Remove(const MQString& key)
{
    // Recorded as an empty optional, not erased from the map, since the file may still hold the
    // key and has to lose it at the end.
    if (mPending) {
        (*mPending)[Utf8(key)] = std::nullopt;
        return;
    }
    mFile.Remove(Utf8(key));
}

void MQFilePreference::WriteTogether(const std::function<void()>& writes)
{
    // Nested, the outer one writes.
    if (mPending) {
        // Nested writes join the outer batch; an exception from here drops them only if it also
        // leaves the outer writes.
        writes();
        return;
    }
    mPending.emplace();
    std::map<std::string, std::optional<MQPrefValue>> pending;
    try {
        writes();
    } catch (...) {
        mPending.reset();
        throw;
    }
    // The batch is moved out and mPending ended before the file is touched, so a failing Update
    // cannot leave this object collecting values instead of storing them.
    pending.swap(*mPending);
    mPending.reset();
    if (pending.empty())
        return;
    mFile.Update([&pending](MQPreferenceFile::Values& values) {
        // Stays false when each key set already has that value and each key removed is absent,
        // which tells Update that nothing differs. The comparison is with the values handed in
        // here, not with what Find saw earlier.
        bool changed = false;
        for (auto& [key, value] : pending) {
            const auto stored = values.find(key);
            if (!value) {
                if (stored != values.end()) {
                    values.erase(stored);
                    changed = true;
                }
            } else if (stored == values.end() || stored->second != *value) {
                values[key] = std::move(*value);
                changed = true;
            }
        }
        return changed;
    });
}

void MQFilePreference::GetBool(const MQString& key, bool& value)
{
    if (std::optional<MQPrefValue> stored = Find(key, MQPrefValue::Kind::Bool))
        value = stored->flag;
}

void MQFilePreference::SetBool(const MQString& key, bool value)
{
    Store(key, MQPrefValue::MakeBool(value));
}

void MQFilePreference::GetData(const MQString& key, std::string& bytes)
{
    if (std::optional<MQPrefValue> stored = Find(key, MQPrefValue::Kind::Data))
        bytes = std::move(stored->bytes);
}

void MQFilePreference::SetData(const MQString& key, const std::string& bytes)
{
    Store(key, MQPrefValue::MakeData(bytes));
}

// Four bytes, least significant first; shorter data is not an integer.
void MQFilePreference::GetInt(const MQString& key, int32_t& value)
{
    std::optional<MQPrefValue> stored = Find(key, MQPrefValue::Kind::Data);
    // Bytes past the fourth are ignored. 2C 01 00 00 is taken from the last byte back: 0, 0, 1,
    // then 1 * 256 + 44 = 300.
    if (!stored || stored->bytes.size() < 4)
        return;
    uint32_t word = 0;
    for (std::size_t i = 4; i-- > 0;)
        word = (word << 8) | static_cast<unsigned char>(stored->bytes[i]);
    value = static_cast<int32_t>(word);
}

void MQFilePreference::SetInt(const MQString& key, int32_t value)
{
    // Unsigned, so that a negative value splits into plain bytes: -2 becomes FFFFFFFE and is
    // stored as FE FF FF FF, which GetInt turns back into -2.
    uint32_t word = static_cast<uint32_t>(value);
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((word >> (8 * i)) & 0xFF);
    Store(key, MQPrefValue::MakeData(std::move(bytes)));
}

void MQFilePreference::GetString(const MQString& key, MQString& value)
{
    if (std::optional<MQPrefValue> stored = Find(key, MQPrefValue::Kind::String))
        value = CoreText(stored->bytes);
}

void MQFilePreference::SetString(const MQString& key, const MQString& value)
{
    Store(key, MQPrefValue::MakeString(Utf8(value)));
}

void MQFilePreference::GetColor(const MQString& key, MQColor& value)
{
    std::optional<MQPrefValue> stored = Find(key, MQPrefValue::Kind::Dict);
    if (!stored)
        return;
    // An entry missing from the dictionary sets its component to 0; it does not keep the caller's.
    value.SetBlue(DecimalValue(EntryOf(stored->entries, "blue")));
    value.SetGreen(DecimalValue(EntryOf(stored->entries, "green")));
    value.SetRed(DecimalValue(EntryOf(stored->entries, "red")));
}

void MQFilePreference::SetColor(const MQString& key, const MQColor& value)
{
    Store(key, MQPrefValue::MakeDict({{"red", IntToString(value.Red())},
                                      {"green", IntToString(value.Green())},
                                      {"blue", IntToString(value.Blue())}}));
}

void MQFilePreference::GetRect(const MQString& key, MQRect& value)
{
    std::optional<MQPrefValue> stored = Find(key, MQPrefValue::Kind::Dict);
    if (!stored)
        return;
    const auto& entries = stored->entries;
    value = MQRect(DecimalValue(EntryOf(entries, "X Position")), DecimalValue(EntryOf(entries, "Y Position")),
                   DecimalValue(EntryOf(entries, "Width")), DecimalValue(EntryOf(entries, "Height")));
}

void MQFilePreference::SetRect(const MQString& key, const MQRect& value)
{
    Store(key, MQPrefValue::MakeDict({{"X Position", IntToString(value.origin.x)},
                                      {"Y Position", IntToString(value.origin.y)},
                                      {"Width", IntToString(value.size.width)},
                                      {"Height", IntToString(value.size.height)}}));
}

void MQFilePreference::GetStringMap(const MQString& key, MQStringMap& value)
{
    std::optional<MQPrefValue> stored = Find(key, MQPrefValue::Kind::Dict);
    if (!stored)
        return;
    // The caller's map is not cleared first; the stored pairs are added to what it holds.
    for (const auto& [name, text] : stored->entries)
        value.emplace(CoreText(name), CoreText(text));
}

void MQFilePreference::SetStringMap(const MQString& key, const MQStringMap& value)
{
    std::map<std::string, std::string> entries;
    for (const auto& [name, text] : value)
        entries.emplace(Utf8(name), Utf8(text));
    Store(key, MQPrefValue::MakeDict(std::move(entries)));
}

// Files and folders are stored by their native path, the bytes as they are,
// so that names outside Mac Roman come back. Lines of older versions hold
// the UTF-8 form of a Mac Roman path, which is the same native path; a
// "file://" text still reads as the URL it is.
void MQFilePreference::GetDirectory(const MQString& key, MQDirectorySpec& value)
{
    std::optional<MQPrefValue> stored = Find(key, MQPrefValue::Kind::String);
    if (!stored)
        return;
    if (IsFileURL(stored->bytes))
        value = MQDirectoryFactory::GetInstance()->GetSpecForPath(CoreText(stored->bytes).str());
    else
        value = MQDirectorySpec::FromNativePath(stored->bytes);
}

void MQFilePreference::SetDirectory(const MQString& key, const MQDirectorySpec& value)
{
    std::string path = value.GetNativePath();
    // The stored text ends in "/", added only when needed: "/a/b" becomes "/a/b/", and "/" stays.
    // The empty test comes first because back() on an empty string is undefined.
    if (path.empty() || path.back() != '/')
        path += '/';
    Store(key, MQPrefValue::MakeString(std::move(path)));
}

void MQFilePreference::GetFile(const MQString& key, MQFileSpec& value)
{
    std::optional<MQPrefValue> stored = Find(key, MQPrefValue::Kind::String);
    if (!stored)
        return;
    if (IsFileURL(stored->bytes))
        value = MQFileSpec(CoreText(stored->bytes).str());
    else
        value = MQFileSpec::FromNativePath(stored->bytes);
}

void MQFilePreference::SetFile(const MQString& key, const MQFileSpec& value)
{
    // For a file that does not exist nothing is written, and a value stored earlier under the key
    // stays.
    if (value.Exists())
        Store(key, MQPrefValue::MakeString(value.GetNativePath()));
}

std::vector<MQRect> MQFilePreference::GetScreenFrames() const
{
    return {};
}

std::string MQFilePreference::FormatWindowFrame(const MQRect& frame, const std::vector<MQRect>& screens)
{
    MQRect screen = screens.empty() ? MQRect() : screens.front();
    for (const MQRect& visible : screens) {
        // Left and top edges belong to a screen, right and bottom edges do not, so neighbours
        // never both match. With screens 0 0 1920 1080 and 1920 0 1280 1024, a frame at 1920 50
        // fails the first (1920 < 1920) and takes the second. When none matches, the first screen
        // stays chosen.
        if (visible.origin.x <= frame.origin.x && frame.origin.x < visible.origin.x + visible.size.width &&
            visible.origin.y <= frame.origin.y && frame.origin.y < visible.origin.y + visible.size.height) {
            screen = visible;
            break;
        }
    }
    std::string text;
    for (int32_t number : {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height, screen.origin.x,
                           screen.origin.y, screen.size.width, screen.size.height}) {
        text += IntToString(number);
        text += ' ';
    }
    return text;
}

bool MQFilePreference::ParseWindowFrame(const std::string& text, MQRect& frame)
{
    int32_t numbers[4] = {};
    const char* p = text.c_str();
    for (int32_t& number : numbers) {
        char* end = nullptr;
        long long value = std::strtoll(p, &end, 10);
        // No digits, or a number outside int32_t, ends the parse. The numbers wait in the array
        // until four are read, so a failure cannot leave frame half changed; the screen's four
        // numbers after them are not looked at.
        if (end == p || value > INT32_MAX || value < INT32_MIN)
            return false;
        number = static_cast<int32_t>(value);
        p = end;
    }
    frame = MQRect(numbers[0], numbers[1], numbers[2], numbers[3]);
    return true;
}

void MQFilePreference::GetWindowFrame(const MQString& key, MQRect& value)
{
    // The result can be ignored, as a text that does not parse leaves value untouched.
    if (std::optional<MQPrefValue> stored = Find(key, MQPrefValue::Kind::String))
        ParseWindowFrame(stored->bytes, value);
}

void MQFilePreference::SetWindowFrame(const MQString& key, const MQRect& value)
{
    SetString(key, FormatWindowFrame(value, GetScreenFrames()));
}
