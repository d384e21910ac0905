// Helpers of the stream tests: memory blocks written as and compared with
// hexadecimal text.
#pragma once

#include "Common/Foundation/MQMemObject.h"

#include <cstdio>
#include <string>

namespace streamtest {

// "00 01 ff" -> the three bytes; blanks are ignored.
inline std::string Bytes(const std::string& hex)
{
    std::string out;
    int nibbles = 0;
    unsigned value = 0;
    for (char c : hex) {
        if (c == ' ')
            continue;
        // Or-ing 0x20 makes a letter lower case, so F and f both give 15; 3F becomes 3 * 16 + 15 =
        // 63.
        value = value * 16 + unsigned(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        if (++nibbles == 2) {
            out.push_back(char(value));
            nibbles = 0;
            value = 0;
        }
    }
    return out;
}

inline std::string Hex(const std::string& bytes)
{
    std::string out;
    char buffer[4];
    // Read as unsigned: a negative char would widen to FFFFFFFF and not fit the two digits.
    for (unsigned char b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", b);
        if (!out.empty())
            out.push_back(' ');
        out += buffer;
    }
    return out;
}

inline std::string Content(const MQMemObject& block)
{
    return std::string(block.GetDataConst(), std::size_t(block.GetLength()));
}

inline std::string HexOf(const MQMemObject& block)
{
    return Hex(Content(block));
}

inline void Load(MQMemObject& block, const std::string& bytes)
{
    // Emptied first, so that a shorter content leaves no old bytes behind; the position ends at 0
    // for reading from the start.
    block.SetLength(0);
    block.SetPosition(0);
    block.Write(bytes.data(), int32_t(bytes.size()));
    block.SetPosition(0);
}

} // namespace streamtest
