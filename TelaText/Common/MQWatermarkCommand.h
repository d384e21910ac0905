// The Watermark command of a document: opens the watermark dialog.
#pragma once

#include "TelaText/Common/MQPageLayoutCommand.h"

#include <memory>

class MQWatermarkDialog;

class MQWatermarkCommand : public MQDocumentCommand {
public:
    // Not owned; may be null.
    explicit MQWatermarkCommand(MQTelaDocument* document);
    ~MQWatermarkCommand() override;

    // Sends its usage event and runs the factory's dialog for the document
    // (nothing more without a factory); true. The dialog stays with the
    // command: a sheet outlives Execute, and the next run replaces it.
    bool Execute() override;

    MQWatermarkDialog* GetDialog() const { return mDialog.get(); }

private:
    std::unique_ptr<MQWatermarkDialog> mDialog;
};
