// The legacy script and template types: the document writes its own
// binary form, which the document's binary reading opens again. Making the
// script's export object shows the legacy export notice (unless turned off).
#pragma once

#include "Common/Formats/MQExportObject.h"

class MQDocument;

class MQMQRExportObject : public MQExportObject {
public:
    // The stream is a data stream.
    MQMQRExportObject(MQDocument& document, std::unique_ptr<MQOStream> stream, const MQString& outputName,
                      MQMemObject* memory = nullptr);

    // The export text's length; written in one step.
    int GetTotalSteps() override;
    bool TakeStep(int* progress) override;

protected:
    // Without the notice.
    struct NoPrompt {};
    MQMQRExportObject(NoPrompt, MQDocument& document, std::unique_ptr<MQOStream> stream, const MQString& outputName,
                      MQMemObject* memory);

private:
    MQDocument* mDocument;
};

class MQMarrowquill5_7TemplateExportObject : public MQMQRExportObject {
public:
    MQMarrowquill5_7TemplateExportObject(MQDocument& document, std::unique_ptr<MQOStream> stream,
                                         const MQString& outputName, MQMemObject* memory = nullptr);
};
