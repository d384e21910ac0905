/*
 * Turns the service's tab-separated version list into records: ParseCorvelVersionList cuts the
 * body into lines, and the constructor cuts each line into fields.
 */
#include "Common/Cloud/MQCorvelVersion.h"

#include "Common/Cloud/CorvelProjectInfo.h"
#include "Common/Cloud/MQCorvelData.h"

#include <exception>

MQCorvelVersion::MQCorvelVersion(std::string_view line, char separator)
{
    std::string* const fields[] = {&mVersion, &mDraftName, &mComment};
    std::size_t index = 0;
    std::size_t start = 0;
    try {
        while (index < 4) {
            std::size_t end = line.find(separator, start);
            const bool last = end == std::string_view::npos;
            if (last)
                end = line.size();
            // Fields missing at the end stay empty: a line of 7, separator, Draft sets only the
            // version and the draft name.
            const std::string_view piece = line.substr(start, end - start);
            if (index < 3)
                *fields[index] = piece;
            else
                mSaved = CorvelDisplayDate(piece);
            ++index;
            if (last)
                break;
            start = end + 1;
        }
    } catch (const std::exception&) {
        // The record keeps the fields it had.
    }
}

void ParseCorvelVersionList(MQCorvelVersionList& list, std::string_view body)
{
    list.clear();
    if (body == MQCorvel::kNo || body == MQCorvel::kError)
        return;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = body.size();
        // In a CR LF pair the LF leaves an empty piece, which is dropped here, so the pair ends
        // one line, not two.
        if (end > start)
            list.emplace_back(body.substr(start, end - start), '\t');
        start = end + 1;
    }
}
