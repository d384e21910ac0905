// Older Marrowquill files (MQR documents, MQT templates): a 20-byte header,
// then the text engine's stored document of the script text, whose custom
// items hold the script's other data as packed records.
#pragma once

#include <cstdint>

class MQIStream;
class MQSPText;

class MQFourFileReader {
public:
    static constexpr std::int32_t kHeaderLength = 20;

    // Whether the stream holds such a file: the header's length is 20 and
    // a stored engine document follows it. The stream is left at its start.
    static bool CanRead(MQIStream& stream);
    // Reads the header at the stream's position; with verify, also checks
    // that an engine document follows (the stream stays after the header).
    static bool ReadHeader(MQIStream& stream, bool verify);
    // Reads the file into the script text: the engine's text, then the
    // element table, the macros, the locked pages and the text's colours
    // from their custom items (the other custom items are passed over).
    // Damage raises "Corrupted file" or the engine's MQFileException; the
    // stream is left at its start.
    static void Read(MQIStream& stream, MQSPText& text);

    // The custom items' keys.
    static constexpr std::int16_t kFirstKey = 1797;
    static constexpr std::int16_t kLastKey = 1813;
    static constexpr std::int16_t kDualDialogueKey = 10000;
    static constexpr std::int16_t kElementsKey = 1798;
    static constexpr std::int16_t kMacrosKey = 1800;
    static constexpr std::int16_t kLockedPagesKey = 1807;
    static constexpr std::int16_t kColorsKey = 1809;
};
