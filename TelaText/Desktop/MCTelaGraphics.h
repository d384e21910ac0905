// The desktop back end of the text engine: graphics on a QPainter that draw
// engine records into rectangles, the factory that makes them, binding a
// record to the graphics it draws into, and the view wrapper whose focus
// activates its pane. Views draw into persistent backing images, so no
// focus locking or flushing is needed.
#pragma once

#include "TelaText/Common/MQTelaGraphics.h"

#include "Desktop/Framework/MCGraphicsImp.h"
#include "TelaText/Engine/Records/TeDevice.h"

#include <cstdint>
#include <memory>

class MQSubject;
class QWidget;
class TeCanvasPort;
class TeQtCanvas;

class MCTelaGraphics : public MCGraphicsImp, public MQTelaGraphicsImp {
public:
    MCTelaGraphics(QPainter* painter, const MQRect& bounds);
    ~MCTelaGraphics() override;

    // Draw mode 5, or 3 while pages are printed, when the text goes into
    // the globals' print context instead of this painter. Clipped to the
    // rectangle only, not to the painter's clip of the moment.
    bool DrawRecord(TeMemRef record, const MQRect& rect) override;
    bool DrawBound(TeMemRef record, const std::function<void()>& draw) override;
};

class MCTelaFactory : public MQTelaFactory {
public:
    static void Install();
    std::unique_ptr<MQTelaGraphics> MakeGraphics(TeMemRef record) override;
};

// Binds a record to the graphics' painter for a scope: the record draws
// through a device on that painter, and gets its own device back after.
class MQEngineGraphicsScope {
public:
    MQEngineGraphicsScope(TeMemRef record, MQGraphics& graphics);
    MQEngineGraphicsScope(TeMemRef record, MCGraphicsImp* imp);
    ~MQEngineGraphicsScope();
    MQEngineGraphicsScope(const MQEngineGraphicsScope&) = delete;
    MQEngineGraphicsScope& operator=(const MQEngineGraphicsScope&) = delete;

private:
    TeMemRef mRecord;
    std::unique_ptr<TeQtCanvas> mCanvas;
    std::unique_ptr<TeCanvasPort> mPort;
    TeDevice mSaved{};
    std::uint32_t mSavedAttributes = 0;
    std::uint32_t mSavedSharing = 0;
    bool mBound = false;
};

// A view of a display pane.
class MCView {
public:
    MCView(QWidget* widget, MQSubject* pane) : mWidget(widget), mPane(pane) {}

    QWidget* GetWidget() const { return mWidget; }
    bool IsVisible() const;
    void Hide();
    bool IsFocused() const;
    // Takes the focus; the pane is announced as activated only when the
    // focus moves here.
    bool MakeFocused();

private:
    QWidget* mWidget;
    MQSubject* mPane;
};
