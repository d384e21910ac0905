// Plain text: the characters of the text, paragraphs and soft line breaks
// ended by CR LF, case styles applied, quotes straight, in UTF-8.
#pragma once

#include "Common/Formats/MQExportObject.h"

class MQOTextStream;

class MQTextExportObject : public MQExportObject {
public:
    // Characters one step takes.
    static constexpr std::int32_t kChunk = 1024;

    // The stream is a text stream.
    MQTextExportObject(MQTextInterface* text, std::unique_ptr<MQOTextStream> stream, const MQString& outputName,
                       MQMemObject* memory = nullptr);

    // Counts characters.
    int GetTotalSteps() override;
    bool TakeStep(int* progress) override;
};
