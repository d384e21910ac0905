// The Watermark command of a text document: opens the watermark dialog.
#pragma once

#include "Common/Framework/MQCommandImp.h"

class MQTelaDocument;

class MQWatermarkCommand : public MQCommandImp {
public:
    // Not owned; may be null.
    explicit MQWatermarkCommand(MQTelaDocument* document) : mDocument(document) {}
    ~MQWatermarkCommand() override;

    // Sends its usage event and runs the factory's dialog for the document
    // (nothing more without a factory); true.
    bool Execute() override;
    // Enabled for a document.
    bool Update(const MQCommandUIObject& item) override;

private:
    MQTelaDocument* mDocument;
};
