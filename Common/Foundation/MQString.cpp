// Construction and the basic operations of MQString.
#include "Common/Foundation/MQString.h"

#include <cstring>

MQString::MQString(const char* text) : mString(text ? text : "") {}

MQString::MQString(const char* bytes, std::size_t length) : mString(bytes ? std::string(bytes, length) : std::string()) {}

MQString::MQString(char c, std::size_t count) : mString(count, c) {}

MQString& MQString::Append(const MQString& text)
{
    mString += text.mString;
    return *this;
}

MQString& MQString::operator+=(char c)
{
    mString.push_back(c);
    return *this;
}

MQString operator+(const MQString& a, const MQString& b)
{
    MQString result(a);
    result.Append(b);
    return result;
}
