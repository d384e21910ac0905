#include "Common/Cloud/CorvelProjectInfo.h"

#include "Common/Foundation/MQDateTimeUtils.h"

#include <charconv>
#include <vector>

CorvelProjectInfo::CorvelProjectInfo(std::string fileName) : mFileName(std::move(fileName)) {}

CorvelProjectInfo CorvelProjectInfo::FromListLine(std::string_view line)
{
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find('\t', start);
        if (end == std::string_view::npos)
            end = line.size();
        if (end > start)
            tokens.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    CorvelProjectInfo info;
    if (tokens.empty())
        return info;
    info.mFileID = tokens[0];
    if (tokens.size() < 2)
        return info;
    info.mFileName = tokens[1];
    if (tokens.size() < 3)
        return info;
    std::int32_t version = 0;
    const std::string_view text = tokens[2];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    if (error != std::errc() || end != text.data() + text.size())
        return info;
    info.mServerVersion = version;
    if (tokens.size() > 3)
        info.SetSaveDate(tokens[3]);
    if (tokens.size() > 4)
        info.mDraftName = tokens[4];
    return info;
}

void CorvelProjectInfo::SetSaveDate(std::string_view utcText)
{
    mSaveDate = utcText.substr(0, 4) < "1970" ? std::string() : FormatDateTimeText(utcText, true);
}
