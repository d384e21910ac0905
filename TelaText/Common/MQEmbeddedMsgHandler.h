// How a text answers for the objects embedded in it: the handler interface,
// the plain handler that leaves everything to the engine, the handler of
// header field placeholders, and the engine embed callback that routes the
// engine's draw, measure, click and dispose verbs to a text's handler.
#pragma once

#include "Common/Foundation/MQGenericDimension.h"
#include "Common/Foundation/MQGenericRect.h"
#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>
#include <memory>

class MQGraphics;
class MQTelaText;

class MQEmbeddedRefMsgHandler {
public:
    virtual ~MQEmbeddedRefMsgHandler() = default;

    virtual bool Handles(std::int32_t kind) const = 0;
    // offset: the object's text offset, -1 when the engine did not say.
    virtual void Draw(std::int32_t kind, const std::int32_t* offset, MQTelaText& text, TeMemRef embed,
                      MQGraphics& graphics, const MQRect& rect) = 0;
    // offset: where the object was clicked. The dispatcher ignores the result.
    virtual std::int64_t Click(std::int32_t kind, MQTelaText& text, TeMemRef embed, std::int32_t offset,
                               bool doubleClick) = 0;
    virtual MQDimension Measure(std::int32_t kind, MQTelaText& text, TeMemRef embed, std::int32_t argument) = 0;
    virtual std::int32_t GetDescent(MQTelaText& text, TeMemRef embed, std::int32_t argument);
    virtual void Dispose(std::int32_t kind, MQTelaText& text, TeMemRef embed) = 0;
};

// Serves no kind: the engine's own callback does everything.
class MQEmbeddedMsgHandler : public MQEmbeddedRefMsgHandler {
public:
    bool Handles(std::int32_t) const override { return false; }
    void Draw(std::int32_t, const std::int32_t*, MQTelaText&, TeMemRef, MQGraphics&, const MQRect&) override {}
    std::int64_t Click(std::int32_t, MQTelaText&, TeMemRef, std::int32_t, bool) override { return 0; }
    MQDimension Measure(std::int32_t, MQTelaText&, TeMemRef, std::int32_t) override { return MQDimension{0, 0}; }
    void Dispose(std::int32_t, MQTelaText&, TeMemRef) override {}
};

// Serves header field placeholders (kind 2), as the header and footer
// texts and their editor install it.
class MQEmbeddedHeaderMsgHandler : public MQEmbeddedRefMsgHandler {
public:
    bool Handles(std::int32_t kind) const override;
    void Draw(std::int32_t kind, const std::int32_t* offset, MQTelaText& text, TeMemRef embed, MQGraphics& graphics,
              const MQRect& rect) override;
    // Selects the placeholder's two characters, with notification.
    std::int64_t Click(std::int32_t kind, MQTelaText& text, TeMemRef embed, std::int32_t offset,
                       bool doubleClick) override;
    // The field text's width plus an eighth of an inch; the height the
    // record holds.
    MQDimension Measure(std::int32_t kind, MQTelaText& text, TeMemRef embed, std::int32_t argument) override;
    // Frees the stored object.
    void Dispose(std::int32_t kind, MQTelaText& text, TeMemRef embed) override;
};

// The embed callback of the text objects: objects of the client kind in an
// MQTelaText whose handler serves their kind go to the handler; everything
// else gets the engine's default callback.
std::int32_t DispatchEmbedMessage(TeMemRef record, TeMemRef embed, std::uint32_t kind, std::int16_t verb,
                                  std::int32_t refcon, std::intptr_t argument1, std::intptr_t argument2);
// What a text's objects are measured and drawn with: the record's own
// target, else off-screen graphics; null without a graphics factory.
std::unique_ptr<MQGraphics> EmbedGraphicsFor(TeMemRef record);
// The dispatcher's identity in the engine's procedure table.
TeProcId EmbedDispatcherProc();
