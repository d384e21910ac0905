// Graphics that can draw a text's engine record into a rectangle, and the
// factory that makes them for a record (page backgrounds, embedded objects).
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Framework/MQGraphics.h"
#include "TelaText/Engine/Base/TeEngine.h"

#include <functional>
#include <memory>

class MQTelaWrapper;

class MQTelaGraphicsImp {
public:
    virtual ~MQTelaGraphicsImp() = default;
    // Draws the record's text inside rect; false when nothing could be drawn.
    virtual bool DrawRecord(TeMemRef record, const MQRect& rect) = 0;
    // Runs draw with the record drawing into these graphics, its own device
    // given back after (also when draw throws); false, draw not run, when
    // the graphics cannot take a record (the default).
    virtual bool DrawBound(TeMemRef, const std::function<void()>&) { return false; }
};

class MQTelaGraphics : public MQGraphics {
public:
    explicit MQTelaGraphics(MQGraphicsImp* imp) : MQGraphics(imp) {}
    // False when the implementation cannot draw engine records.
    bool DrawText(const MQTelaWrapper& text, const MQRect& rect);
};

class MQTelaFactory : public MQAbstractSingleton<MQTelaFactory> {
public:
    ~MQTelaFactory() override = default;
    // Graphics on the record's own drawing target (the print context while
    // printing); null when the record draws nowhere.
    virtual std::unique_ptr<MQTelaGraphics> MakeGraphics(TeMemRef record) = 0;
};
