// Opens a text file as a plain text: the bytes are decoded to Mac Roman,
// each line end becomes one paragraph mark, tabs and form feeds stay and
// the other control characters go.
#pragma once

#include "Common/Formats/MQImportObject.h"
#include "Common/Formats/MQTextDecoding.h"

#include <cstdint>
#include <string>

class MQTextCleaner : public MQImportObject {
public:
    static constexpr std::int32_t kChunkSize = 1024;
    static constexpr int kChunksPerStep = 10;

    MQTextCleaner(MQTextInterface* target, MQIStream* input, const MQString& fileName);

    bool TakeStep(int* progress) override;
    // The stream size.
    int GetTotalSteps() override;

    // Cleans a chunk in place and answers its new length. A carriage return
    // kept at the end of one chunk still swallows a line feed starting the
    // next.
    std::int32_t CleanChunk(char* bytes, std::int32_t length);
    // A whole text cleaned so.
    static std::string Cleaned(std::string text);

    // What the decoding found, once the first step has read the stream.
    const MQDecodedText& GetDecoded() const { return mDecoded; }

private:
    bool mRead = false;
    MQDecodedText mDecoded;
    std::size_t mDone = 0;
    bool mAfterCarriageReturn = false;
};
