// The pages a print job visits: one mark per page from the user's page
// range text ("1-3, 5, 12A-"), walked forwards or in reverse, marked as
// they are printed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MQTelaText;

class MQPageNavigator {
public:
    // The range text's labels are the text's page labels; an empty range
    // text visits every page. A bad range text stops being read where it
    // went wrong (what was read before stays) and leaves the message.
    MQPageNavigator(std::int32_t pageCount, bool reverse, const std::string& rangeText, const MQTelaText& text);
    virtual ~MQPageNavigator();

    // To the first page to visit (the last when reverse).
    void Reset();
    // An index outside the pages ends the walk.
    void GoTo(std::int32_t index, bool skipMarked);
    void Next();
    bool IsValid() const { return mCurrent != -1; }
    std::int32_t GetCurrent() const { return mCurrent; }

    std::int32_t MarkPage(std::int32_t index);
    void ClearMark(std::int32_t index);
    bool IsUnmarked(std::int32_t index) const;
    std::int32_t CountUnmarkedPages() const;
    // Why the range text was not read to its end; empty when it was.
    std::string GetMessage() const { return mMessage; }

private:
    void ReadRangeText(const std::string& rangeText, const MQTelaText& text);
    void Select(std::int32_t first, std::int32_t last);
    bool InPages(std::int32_t index) const;

    std::vector<std::int32_t> mMarks; // 0 to visit, 1 skipped or done
    std::int32_t mCurrent = 0;
    bool mReverse;
    std::string mMessage;
};
