// String-list file lines and escapes.
#include "Common/Foundation/MQStringResList.h"

// Turns the lines of a list file into a name and two parallel vectors, the raw entries and their
// resolved forms; AddLine pushes to both, so one index fits either.
MQStringResList::~MQStringResList() = default;

void MQStringResList::AddLine(const std::string& line)
{
    if (line.empty())
        return;
    if (line.size() >= 2 && line[0] == '/' && line[1] == '/')
        return;
    // A later name line replaces the name and leaves the entries gathered so far.
    if (line.size() >= 2 && line[0] == '#' && line[1] == '#') {
        mName = line.substr(2);
        return;
    }
    mEntries.push_back(line);
    mResolved.push_back(ResolveEscapes(line));
}

std::string MQStringResList::ResolveEscapes(const std::string& entry)
{
    std::string out;
    out.reserve(entry.size());
    bool escape = false;
    for (char c : entry) {
        if (!escape) {
            if (c == '\\')
                escape = true;
            else
                out.push_back(c);
            continue;
        }
        // Cleared for whatever byte follows, so two backslashes and an n give a backslash and an
        // n, not a line feed.
        escape = false;
        switch (c) {
        case '\\':
            out.push_back('\\');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        default:
            break;
        }
    }
    return out;
}
