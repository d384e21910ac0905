// Text from outside a script, as other programs hand it over, and what a
// script makes of it: the Mac Roman bytes (from the Mac Roman table) with
// the unheld characters shown as "?" or left out, and how many there are.
#pragma once

#include <string>
#include <vector>

namespace mqtest {

struct ScriptTextCase {
    const char* name;
    std::string utf8;
    std::string shown;   // unheld characters as "?"
    std::string leftOut; // unheld characters left out
    int unheld;
    std::vector<std::string> examples; // the first few distinct, as written
};

inline const std::vector<ScriptTextCase>& ScriptTextCases()
{
    static const std::vector<ScriptTextCase> cases = {
        {"plain ASCII", "INT. HOUSE", "INT. HOUSE", "INT. HOUSE", 0, {}},
        {"Cyrillic name", "\xD0\x98\xD0\x92\xD0\x90\xD0\x9D", "????", "", 4,
         {"\xD0\x98", "\xD0\x92", "\xD0\x90"}},
        {"CJK between Latin", "A\xE4\xBD\xA0\xE5\xA5\xBD" "B", "A??B", "AB", 2, {"\xE4\xBD\xA0", "\xE5\xA5\xBD"}},
        {"Hebrew line", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.", "????.", ".", 4,
         {"\xD7\xA9", "\xD7\x9C", "\xD7\x95"}},
        {"emoji with a skin tone is one character", "ok \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "ok ?", "ok ", 1,
         {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"}},
        {"emoji family joined by zero-width joiners",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "?", "", 1,
         {"\xF0\x9F\x91\xA8\xF0\x9F\x91\xA9\xF0\x9F\x91\xA7"}},
        {"the same emoji twice is one example", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "??", "", 2,
         {"\xF0\x9F\x98\x80"}},
        {"decomposed e acute composes", "cafe\xCC\x81", "caf\x8E", "caf\x8E", 0, {}},
        {"decomposed capital A ring composes", "A\xCC\x8Angstr\xC3\xB6m", "\x81ngstr\x9Am", "\x81ngstr\x9Am", 0, {}},
        {"the Angstrom and ohm signs are their letters", "\xE2\x84\xAB \xE2\x84\xA6", "\x81 \xBD", "\x81 \xBD", 0, {}},
        {"a mark Mac Roman has no letter for goes with its letter", "be\xCC\xA3t", "b?t", "bt", 1,
         {"\xE1\xBA\xB9"}},
        {"zero-width and direction marks vanish",
         "a\xE2\x80\x8B" "b\xE2\x80\x8C" "c\xE2\x80\x8D" "d\xE2\x80\x8E" "e\xE2\x80\x8F" "f\xEF\xBB\xBF" "g",
         "abcdefg", "abcdefg", 0, {}},
        {"a byte order mark before the text vanishes", "\xEF\xBB\xBFHi", "Hi", "Hi", 0, {}},
        {"curly quotes", "\xE2\x80\x9CHi,\xE2\x80\x9D \xE2\x80\x98so\xE2\x80\x99", "\xD2Hi,\xD3 \xD4so\xD5",
         "\xD2Hi,\xD3 \xD4so\xD5", 0, {}},
        {"dashes and the ellipsis", "a\xE2\x80\x93" "b\xE2\x80\x94" "c\xE2\x80\xA6", "a\xD0" "b\xD1" "c\xC9",
         "a\xD0" "b\xD1" "c\xC9", 0, {}},
        {"look-alike dashes and spaces", "x\xE2\x80\x91y\xE2\x80\x92z\xE2\x80\x83w", "x-y\xD0z w", "x-y\xD0z w", 0,
         {}},
        {"euro and sharp s", "5 \xE2\x82\xAC Stra\xC3\x9F" "e", "5 \xDB Stra\xA7" "e", "5 \xDB Stra\xA7" "e", 0, {}},
        {"a Cyrillic name with an accent mark Mac Roman has",
         "\xD0\x9F\xD0\x81\xD0\xA2\xD0\xA0 caf\xC3\xA9", "???? caf\x8E", " caf\x8E", 4,
         {"\xD0\x9F", "\xD0\x81", "\xD0\xA2"}},
    };
    return cases;
}

} // namespace mqtest
