// Counting what a script cannot hold, and the alert that tells the writer.
#include "Common/XMLFormat/MQUnheldText.h"

#include "Common/Foundation/MQMacRoman.h"

#include <algorithm>

// Add and AddName both come through here, so the count and the examples cover texts and names
// alike. The flag lossy speaks for this one text, while mCount and mExamples gather over the
// object's lifetime.
std::string MQUnheldText::Convert(std::string_view utf8, bool& lossy)
{
    MQMacRoman::ScriptText converted = MQMacRoman::ToScriptText(utf8, '?');
    lossy = converted.unheld > 0;
    mCount += converted.unheld;
    for (std::string& example : converted.examples) {
        // Examples are distinct and capped, the count is neither: two texts that each lack the
        // same one character give a count of 2 and one example.
        if (mExamples.size() < MQMacRoman::kUnheldExamples
            && std::find(mExamples.begin(), mExamples.end(), example) == mExamples.end())
            mExamples.push_back(std::move(example));
    }
    // A member of a local is not moved by a plain return, so without std::move the text would be
    // copied.
    return std::move(converted.text);
}

void MQUnheldText::Add(std::string_view utf8)
{
    // Most of a script's text nodes are ASCII, which Mac Roman holds:
    // converting each of them only to count nothing costs a long open.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return;
    bool lossy = false;
    Convert(utf8, lossy);
}

// Only a name that lost a character is kept. Two different names in one list that both convert to
// "?" share a key, and its set then holds both; the same name added again changes nothing. The
// list is part of the key, so names that read alike in different lists don't count as merged.
void MQUnheldText::AddName(std::string_view list, std::string_view utf8)
{
    bool lossy = false;
    std::string converted = Convert(utf8, lossy);
    if (lossy)
        mNames[{std::string(list), std::move(converted)}].insert(std::string(utf8));
}

std::vector<std::vector<std::string>> MQUnheldText::GetMergedNames() const
{
    // The same names merge in each list that holds them: told once.
    std::set<std::vector<std::string>> groups;
    for (const auto& [key, names] : mNames)
        if (names.size() > 1)
            groups.emplace(names.begin(), names.end());
    return {groups.begin(), groups.end()};
}

namespace {

// The string last replaces between before the final item: A, B, C with ", " and " and " gives "A,
// B and C", two items give "A and B", and no items give an empty text.
std::string Joined(const std::vector<std::string>& items, const char* between, const char* last)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? last : between;
        text += items[i];
    }
    return text;
}

} // namespace

std::string MQUnheldText::GetAlertMessage() const
{
    if (mCount == 0)
        return {};
    if (mCount == 1)
        return "This script has 1 character Marrowquill can't show, " + Joined(mExamples, ", ", ", ")
               + ". It is shown as ?.";
    return "This script has " + std::to_string(mCount) + " characters Marrowquill can't show, such as "
           + Joined(mExamples, ", ", ", ") + ". They are shown as ?.";
}

std::string MQUnheldText::GetAlertInformative() const
{
    if (mCount == 0)
        return {};
    std::string text = "The script opens as a converted copy, so the file stays as it was.";
    std::vector<std::string> merged;
    for (const std::vector<std::string>& group : GetMergedNames())
        merged.push_back(Joined(group, ", ", " and "));
    // Groups are parted by semicolons because the names inside a group already use commas: "A, B
    // and C; D and E".
    if (!merged.empty())
        text += " These names now read alike and were merged: " + Joined(merged, "; ", "; ") + ".";
    return text;
}
