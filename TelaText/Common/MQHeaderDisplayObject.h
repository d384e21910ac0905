// What a header field placeholder shows on a printed or drawn page: the
// page label, today's date (GetTodayDateText, in the short date style of
// the provider the platform installs) or the document's name.
#pragma once

#include <cstdint>
#include <string>

class MQMultiPageText;

class MQHeaderDisplayObject {
public:
    MQHeaderDisplayObject(std::int32_t fieldType, MQMultiPageText& text);
    virtual ~MQHeaderDisplayObject() = default;

    // Type 1 the page label, 2 today's date, 7 the name of the open
    // document whose text this is; other types the empty string.
    virtual std::string GetText(std::int32_t pageIndex);

    std::int32_t GetFieldType() const { return mFieldType; }

protected:
    MQMultiPageText& GetMultiPageText() const { return mText; }

private:
    std::int32_t mFieldType;
    MQMultiPageText& mText;
};
