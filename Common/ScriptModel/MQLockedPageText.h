// What the locked page manager needs of the script text it belongs to: the
// text's pagination, its selection, its revision state and the user.
#pragma once

#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>
#include <string>
#include <vector>

class MQDeletionMgr;
class MQRevisionMgr;
class MQRevisionRunFinder;

class MQLockedPageText {
public:
    struct PageChoice {
        bool cancelled = true;
        // -1 for none.
        std::int32_t index = -1;
    };

    virtual ~MQLockedPageText() = default;

    virtual std::int32_t GetTextLength() const = 0;
    // Brings the layout's page breaks up to date.
    virtual void Paginate() = 0;
    // At least one page, also for an empty text.
    virtual std::int32_t GetPageCount() const = 0;
    // The text range of page index i.
    virtual MQRange GetPageRange(std::int32_t page) const = 0;
    // The page index of the line holding the offset.
    virtual std::int32_t GetPageOfOffset(std::int32_t offset) const = 0;
    // The number shown on page index 0.
    virtual std::int32_t GetFirstPageNumber() const = 0;
    virtual MQRange GetSelection() const = 0;
    virtual std::int32_t GetParagraphStart(std::int32_t offset) const = 0;
    // The range re-flows and re-paginates.
    virtual void InvalidateLayout(const MQRange& range) = 0;

    // Null when the text keeps none.
    virtual const MQRevisionMgr* GetRevisionMgr() const = 0;
    virtual const MQDeletionMgr* GetDeletionMgr() const = 0;
    virtual const MQRevisionRunFinder& GetRevisionRuns() const = 0;

    // The first locked page cannot be unlocked: tell the user (modal).
    virtual void RunCannotUnlockFirstPageAlert() = 0;
    virtual void Beep() = 0;
    // The adjust-page dialog over the labels (modal).
    virtual PageChoice RunAdjustPageDialog(const std::vector<std::string>& labels) = 0;
};
