// The script text's answer to the engine's messages about its embedded
// dual dialogues (kind 3) and omitted scenes (kind 4): drawing, size, a
// click that selects the block and a double click that schedules its
// editing. Every other kind goes to the plain handler.
#pragma once

#include "Common/ScriptDocuments/MQMouseAction.h"

#include "TelaText/Common/MQEmbeddedMsgHandler.h"

#include <memory>

class MQSPText;

class MQEmbeddedMQTextMsgHandler : public MQEmbeddedMsgHandler {
public:
    bool Handles(std::int32_t kind) const override;
    // Kind 4: nothing while omitted scenes are hidden; otherwise the marker
    // in the text's background and foreground colours.
    void Draw(std::int32_t kind, const std::int32_t* offset, MQTelaText& text, TeMemRef embed, MQGraphics& graphics,
              const MQRect& rect) override;
    // A click selects the object's two characters; a double click leaves
    // the expand or edit action pending for the text's mouse listener.
    std::int64_t Click(std::int32_t kind, MQTelaText& text, TeMemRef embed, std::int32_t offset,
                       bool doubleClick) override;
    // Kind 3: the block's width and the height the record holds. Kind 4:
    // 12 x 12, or nothing while hidden or printing.
    MQDimension Measure(std::int32_t kind, MQTelaText& text, TeMemRef embed, std::int32_t argument) override;
    // A fifth of the measured height.
    std::int32_t GetDescent(MQTelaText& text, TeMemRef embed, std::int32_t argument) override;
    // Frees the stored object.
    void Dispose(std::int32_t kind, MQTelaText& text, TeMemRef embed) override;

    // The action a double click left, handed over once.
    std::unique_ptr<MQMouseAction> TakePendingMouseAction() { return std::move(mPending); }

    // Hidden omitted scenes take no room and are not drawn.
    static bool AreOmittedScenesHidden(const MQSPText& text);

private:
    std::unique_ptr<MQMouseAction> mPending;
    bool mSelecting = false;
};
