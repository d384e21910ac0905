// Older Marrowquill files (MQR documents, MQT templates): a 20-byte header,
// then the text engine's stored document of the script text, whose custom
// items hold the script's other data as packed records.
#pragma once

#include <cstdint>

class MQIStream;

class MQFourFileReader {
public:
    static constexpr std::int32_t kHeaderLength = 20;

    // Whether the stream holds such a file: the header's length is 20 and
    // a stored engine document follows it. The stream is left at its start.
    static bool CanRead(MQIStream& stream);
    // Reads the header at the stream's position; with verify, also checks
    // that an engine document follows (the stream stays after the header).
    static bool ReadHeader(MQIStream& stream, bool verify);
};
