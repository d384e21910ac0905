// The saved versions of one project as the service lists them, current
// version first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class MQCorvelVersion {
public:
    MQCorvelVersion() = default;
    // From one reply line: version, draft name, comment, save date (UTC),
    // split at every separator character; later fields are ignored.
    MQCorvelVersion(std::string_view line, char separator);

    const std::string& GetVersion() const { return mVersion; }
    const std::string& GetDraftName() const { return mDraftName; }
    const std::string& GetComment() const { return mComment; }
    // The local display form; empty when the date did not read.
    const std::string& GetSaved() const { return mSaved; }

    friend bool operator==(const MQCorvelVersion&, const MQCorvelVersion&) = default;

private:
    std::string mVersion;
    std::string mDraftName;
    std::string mComment;
    std::string mSaved;
};

using MQCorvelVersionList = std::vector<MQCorvelVersion>;

// Empties the list and fills it from a reply body: one version per line,
// CR and LF each ending a line, blank lines dropped. "no" and "error" leave
// it empty.
void ParseCorvelVersionList(MQCorvelVersionList& list, std::string_view body);
