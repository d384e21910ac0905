// Byte strings of stream forms for golden comparisons: big-endian pieces
// put together by hand and compared as hex, so a failure shows the bytes.
#pragma once

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace streambytes {

inline std::string I32(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// Flags take 16 bits.
inline std::string Flag(bool value)
{
    return {'\0', static_cast<char>(value ? 1 : 0)};
}

inline std::string Str(const std::string& text)
{
    return I32(static_cast<std::int32_t>(text.size())) + text;
}

// A nested object: its length, then its bytes.
inline std::string Framed(const std::string& body)
{
    return Str(body);
}

// The object's own Write, not framed.
inline std::string Bytes(const MQStreamObject& object)
{
    MQMemObject memory(0, 256);
    MQOStream out(memory);
    object.Write(out);
    return std::string(memory.GetDataConst(), static_cast<std::size_t>(memory.GetLength()));
}

inline void ReadBytes(MQStreamObject& object, const std::string& bytes)
{
    MQMemObject memory(0, 256);
    memory.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    MQIStream in(memory);
    in.Rewind();
    object.Read(in);
}

inline std::string Hex(const std::string& bytes)
{
    std::string out;
    char piece[4];
    for (unsigned char c : bytes) {
        std::snprintf(piece, sizeof piece, "%02X ", c);
        out += piece;
    }
    return out;
}

} // namespace streambytes
