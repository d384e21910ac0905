// Property-list string tables, read without an XML library: only the
// <key>text</key><string>text</string> pairs of a dictionary matter here.
#include "Common/Foundation/MQPlistStringMgr.h"

#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQFileSysObjIterator.h"
#include "Common/Foundation/MQMacRoman.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// XML text content (UTF-8) with its entity and character references.
std::string DecodeText(const std::string& text)
{
    std::string out;
    std::size_t i = 0;
    // One pass over the input; decoded characters are not scanned again, so "&amp;lt;" gives
    // "&lt;" and not "<".
    while (i < text.size()) {
        if (text[i] != '&') {
            out.push_back(text[i++]);
            continue;
        }
        const std::size_t semicolon = text.find(';', i);
        // An ampersand with no semicolon within the next ten characters is plain text. Only the
        // ampersand is copied, and the scan goes on right after it. The longest valid hexadecimal
        // form without leading zeros, "&#x10FFFF;", still fits.
        if (semicolon == std::string::npos || semicolon - i > 10) {
            out.push_back(text[i++]);
            continue;
        }
        const std::string name = text.substr(i + 1, semicolon - i - 1);
        if (name == "amp")
            out.push_back('&');
        else if (name == "lt")
            out.push_back('<');
        else if (name == "gt")
            out.push_back('>');
        else if (name == "quot")
            out.push_back('"');
        else if (name == "apos")
            out.push_back('\'');
        else if (name.size() > 1 && name[0] == '#') {
            // For "&#xE9;" the name is "#xE9", the digits are "E9" and the code point is 233.
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string digits = name.substr(hex ? 2 : 1);
            char* end = nullptr;
            const unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            // The digits must be used up to their end, so "&#12z;" adds nothing. The clamp to one
            // past the last Unicode code point keeps a huge number from wrapping to a valid
            // character when it is narrowed to char32_t.
            if (!digits.empty() && end && *end == '\0')
                MQMacRoman::AppendUtf8(out, char32_t(std::min<unsigned long>(cp, 0x110000)));
        }
        // Moves past the whole reference, also when it was not recognised, so an unknown entity
        // vanishes from the text.
        i = semicolon + 1;
    }
    return out;
}

// The content of the next <tag>...</tag> (or "" for <tag/>) from pos.
bool NextElement(const std::string& xml, std::size_t& pos, std::string& tag, std::string& content)
{
    for (;;) {
        const std::size_t open = xml.find('<', pos);
        if (open == std::string::npos)
            return false;
        // Tested before the search for '>', because a comment may itself contain that character.
        // An unclosed comment moves pos to the end, and the next turn finds nothing more.
        if (xml.compare(open, 4, "<!--") == 0) {
            const std::size_t close = xml.find("-->", open);
            pos = close == std::string::npos ? xml.size() : close + 3;
            continue;
        }
        const std::size_t close = xml.find('>', open);
        if (close == std::string::npos)
            return false;
        if (xml[open + 1] == '?' || xml[open + 1] == '!') {
            pos = close + 1;
            continue;
        }
        if (xml[open + 1] == '/') {
            pos = close + 1;
            tag = xml.substr(open + 1, close - open - 1);
            // Only the closings that change the nesting depth are reported, with their slash kept
            // in the tag; others, such as "</plist>", are passed over.
            if (tag == "/dict" || tag == "/array")
                return true;
            continue;
        }
        std::string name = xml.substr(open + 1, close - open - 1);
        // An element like "<string/>" has no end tag to look for, so it is returned here with
        // empty content.
        if (!name.empty() && name.back() == '/') {
            name.pop_back();
            tag = name;
            content.clear();
            pos = close + 1;
            return true;
        }
        tag = name.substr(0, name.find_first_of(" \t\r\n"));
        // Containers are returned at their opening tag, so the next call continues inside them.
        // Other elements are consumed whole, up to and including their end tag.
        if (tag == "dict" || tag == "plist" || tag == "array") {
            content.clear();
            pos = close + 1;
            return true;
        }
        const std::string end = "</" + tag + ">";
        const std::size_t endPos = xml.find(end, close + 1);
        // Without its end tag an element ends the parse; the caller keeps the pairs it has already
        // stored.
        if (endPos == std::string::npos)
            return false;
        content = xml.substr(close + 1, endPos - close - 1);
        pos = endPos + end.size();
        return true;
    }
}

} // namespace

MQPlistStringMgr::MQPlistStringMgr()
{
    std::vector<std::string> paths;
    for (const MCCURL& url : MCCBundle().CopyResourceURLsOfType("plist", ""))
        paths.push_back(url.GetNativePath().native());
    LoadFiles(paths);
}

MQPlistStringMgr::MQPlistStringMgr(const MQDirectory& folder) { Load(folder); }

void MQPlistStringMgr::Load(const MQDirectory& folder)
{
    // Files in name order, so that which table wins does not depend on the
    // order the file system lists them in.
    std::vector<std::string> paths;
    auto it = folder.GetIterator(false);
    for (auto end = folder.End(); !(*it == *end); ++*it) {
        // The cast gives null for an entry that is not a file, so folders are skipped. The length
        // test wants at least one character before the six of ".plist" and keeps substr within the
        // name.
        const auto* file = dynamic_cast<const MQFile*>(**it);
        if (file && file->GetName().size() > 6 && file->GetName().substr(file->GetName().size() - 6) == ".plist")
            paths.push_back(file->GetNativePath());
    }
    std::sort(paths.begin(), paths.end());
    LoadFiles(paths);
}

void MQPlistStringMgr::LoadFiles(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            continue; // an unreadable table is passed over
        mTables.push_back(ParseDictionary(xml));
    }
}

std::map<std::string, std::string> MQPlistStringMgr::ParseDictionary(const std::string& xml)
{
    std::map<std::string, std::string> table;
    std::size_t pos = 0;
    std::string tag;
    std::string content;
    std::string key;
    bool haveKey = false;
    int depth = 0; // only the top dictionary's own pairs
    while (NextElement(xml, pos, tag, content)) {
        if (tag == "dict" || tag == "array" || tag == "/dict" || tag == "/array") {
            // The plist element is not counted, so the top dictionary is at depth 1 and what it
            // contains at 2 or more. Clearing haveKey keeps a key whose value is a container from
            // being paired with a later string.
            depth += tag[0] == '/' ? -1 : 1;
            haveKey = false;
            continue;
        }
        if (tag == "key") {
            key = MQMacRoman::FromUtf8Lossy(DecodeText(content));
            haveKey = depth == 1;
            continue;
        }
        // emplace keeps the first value when a key occurs twice.
        if (tag == "string" && haveKey)
            table.emplace(key, MQMacRoman::FromUtf8Lossy(DecodeText(content)));
        // A value of another kind uses up its key: after a key and an integer, a following string
        // has no key to go with.
        haveKey = false;
    }
    return table;
}

std::string MQPlistStringMgr::GetString(const std::string& key) const
{
    // The first table with a non-empty text for the key wins; an empty text lets later tables
    // answer. An empty result means that none had one.
    for (const auto& table : mTables) {
        const auto it = table.find(key);
        if (it != table.end() && !it->second.empty())
            return it->second;
    }
    return {};
}
