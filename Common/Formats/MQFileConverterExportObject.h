// Writes a script as a file converter file: the header on the first step,
// then one record a paragraph, quotes straight.
#pragma once

#include "Common/Formats/MQExportObject.h"

class MQFileConverterExportObject : public MQExportObject {
public:
    MQFileConverterExportObject(MQTextInterface* text, std::unique_ptr<MQOStream> stream, const MQString& outputName,
                                MQMemObject* memory = nullptr);

    // The text length and one.
    int GetTotalSteps() override;
    bool TakeStep(int* progress) override;
};
