// The desktop liaison with its beeps counted instead of sounded and its
// notices recorded as well as shown, for tests of what the writer is told.
#pragma once

#include "Desktop/Framework/MCUserLiason.h"

#include <memory>
#include <string>
#include <vector>

class MCNoticeRecorder : public MCUserLiason {
public:
    void Beep(int) override { ++beeps; }
    void ShowNotice(const MQString& text) override
    {
        notices.push_back(text.str());
        MCUserLiason::ShowNotice(text);
    }
    void Clear()
    {
        beeps = 0;
        notices.clear();
    }

    // Installed as the process's liaison; owned by it.
    static MCNoticeRecorder& Install()
    {
        auto owned = std::make_unique<MCNoticeRecorder>();
        MCNoticeRecorder& installed = *owned;
        MQUserLiason::SetInstance(std::move(owned));
        return installed;
    }

    int beeps = 0;
    std::vector<std::string> notices;
};

// What the writer is told of text that left out count characters, in the
// words the status line uses.
inline std::vector<std::string> LeftOutNotices(int count)
{
    if (count == 0)
        return {};
    if (count == 1)
        return {"1 character can't be used in a script and was left out."};
    return {std::to_string(count) + " characters can't be used in a script and were left out."};
}
