// Older Marrowquill files (MQR documents, MQT templates): a 20-byte header,
// then the text engine's stored document of the script text, whose custom
// items hold the script's other data as packed records.
#pragma once

#include <cstdint>

class MQIStream;
class MQRTText;
class MQSPDocument;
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
    // Reads the file into the document's script text and title page, and
    // sets the document up for page view. Damage raises "Corrupted file"
    // or the engine's MQFileException; the stream is left at its start.
    // Things the file placed outside its text are left out, told of in one
    // alert.
    static void Read(MQIStream& stream, MQSPDocument& document);
    // The same into a script text alone: a title page is only read when
    // one is given. Answers how many things were left out (no alert).
    static std::int32_t Read(MQIStream& stream, MQSPText& text, MQRTText* titlePage = nullptr);

    // The custom items' keys.
    static constexpr std::int16_t kFirstKey = 1797;
    static constexpr std::int16_t kLastKey = 1813;
    static constexpr std::int16_t kDualDialogueKey = 10000;
    static constexpr std::int16_t kParagraphDataKey = 1797;
    static constexpr std::int16_t kElementsKey = 1798;
    static constexpr std::int16_t kCharactersKey = 1799;
    static constexpr std::int16_t kMacrosKey = 1800;
    static constexpr std::int16_t kNoteMarkersKey = 1801;
    static constexpr std::int16_t kRevisionsKey = 1802;
    static constexpr std::int16_t kTitlePageKey = 1803;
    static constexpr std::int16_t kPageLayoutKey = 1804;
    static constexpr std::int16_t kMoreContinuedKey = 1805;
    static constexpr std::int16_t kDocumentPrefsKey = 1806;
    static constexpr std::int16_t kLockedPagesKey = 1807;
    static constexpr std::int16_t kHeaderTextKey = 1808;
    static constexpr std::int16_t kColorsKey = 1809;
    static constexpr std::int16_t kLocationsKey = 1811;
    static constexpr std::int16_t kTransitionsKey = 1812;
    static constexpr std::int16_t kDeletionsKey = 1813;
};
