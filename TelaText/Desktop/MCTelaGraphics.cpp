// Engine records drawn through Qt graphics, and the view wrapper.
#include "TelaText/Desktop/MCTelaGraphics.h"

#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Desktop/TeBackingImage.h"
#include "TelaText/Desktop/TeQtCanvas.h"
#include "TelaText/Desktop/TeQtGeometry.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQString.h"
#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Measure/TeCanvasPlatform.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Records/TeShape.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

bool Printing(const TeGlobals& globals)
{
    return globals.page_drawing_mode == 1 && globals.print_context != 0;
}

// The record's text drawn within the rectangle through the device's port.
void DrawRecordThrough(TeMemRef record, std::uint32_t target, const MQRect& rect, std::int16_t mode)
{
    TeGlobals& globals = TeGlobalsOfRecord(record);
    TeDevice device{};
    TeMacOpenDevice(globals, target, 0, device);
    const TeRect area = ToEngineRect(rect);
    const TeMemRef view = TeNewShape(*globals.memory, &area);
    const auto release = [&] {
        TeDisposeShape(view);
        TeCanvasPlatformOfGlobals(globals).CloseDevice(globals, device);
    };
    // A failing drawing still gives back the shape and the device.
    try {
        TeDrawInto(record, nullptr, &device, view, kTeNoBlock, nullptr, mode);
    } catch (...) {
        release();
        throw;
    }
    release();
}

// Graphics on a view's backing image. They draw on the image canvas's
// painter, within the canvas's clip of the moment (a line's drawing, a
// page's), on rows put back in their places in the store first; what the
// clip holds then counts as drawn. Records draw through the image itself,
// within their rectangle and the clip of the drawing around them.
// The band opens at the first drawing call, and the painter's state is
// kept at the first call that changes it: graphics made only to measure,
// or to draw what lies outside the clip, touch nothing (a drawing makes
// them line by line and page by page).
class MCBackingGraphics : public MCTelaGraphics {
public:
    MCBackingGraphics(TeBackingImage& image, std::uint32_t port, const MQRect& bounds)
        : MCTelaGraphics(const_cast<QPainter*>(&image.Canvas().PainterState()), bounds), mImage(image), mPort(port)
    {
    }
    ~MCBackingGraphics() override
    {
        for (const TeRect& part : mOpened.rects)
            mImage.Drawn(TeToQRect(part));
        if (mSaved)
            mPainter->restore();
    }
    MCBackingGraphics(const MCBackingGraphics&) = delete;
    MCBackingGraphics& operator=(const MCBackingGraphics&) = delete;

    std::uint32_t Port() const { return mPort; }

    // The clip of the moment, not the one a drawing before left the painter.
    MQRect GetClipRect() override
    {
        mImage.Canvas().SyncClip();
        return MCTelaGraphics::GetClipRect();
    }
    bool GetClipBounds(MQGenericRect<double>& bounds) override
    {
        mImage.Canvas().SyncClip();
        return MCTelaGraphics::GetClipBounds(bounds);
    }

    bool DrawRecord(TeMemRef record, const MQRect& rect) override
    {
        if (Printing(TeGlobalsOfRecord(record)))
            return MCTelaGraphics::DrawRecord(record, rect);
        // The drawing around the record gets its clip back, even when the
        // record's drawing fails: a clip left behind would hold every later
        // drawing of the view.
        mImage.Save();
        try {
            DrawRecordThrough(record, mPort, rect, kTeDrawEraseLines);
        } catch (...) {
            mImage.Restore();
            throw;
        }
        mImage.Restore();
        return true;
    }

    void SetOrigin(const MQPoint& point) override
    {
        Keep();
        MCTelaGraphics::SetOrigin(point);
    }
    void SaveState() override
    {
        Keep();
        MCTelaGraphics::SaveState();
    }
    void RestoreState() override
    {
        Keep();
        MCTelaGraphics::RestoreState();
    }
    void SetAntialias(bool antialias) override
    {
        Keep();
        MCTelaGraphics::SetAntialias(antialias);
    }

    void DrawLine(const MQPoint& from, const MQPoint& to, const MQPen& pen) override
    {
        Open();
        MCTelaGraphics::DrawLine(from, to, pen);
    }
    void DrawLines(const SegmentList& segments, const MQPen& pen) override
    {
        Open();
        MCTelaGraphics::DrawLines(segments, pen);
    }
    void DrawOval(const MQRect& rect, const MQPen& pen, const MQBrush& brush) override
    {
        Open();
        MCTelaGraphics::DrawOval(rect, pen, brush);
    }
    void DrawImage(int image, const MQRect& rect) override
    {
        Open();
        MCTelaGraphics::DrawImage(image, rect);
    }
    void DrawImageMask(int image, const MQRect& rect, const MQColor& color) override
    {
        Open();
        MCTelaGraphics::DrawImageMask(image, rect, color);
    }
    void DrawGraphics(const MQGraphics& source, const MQRect& sourceRect, const MQRect& destRect) override
    {
        Open();
        MCTelaGraphics::DrawGraphics(source, sourceRect, destRect);
    }
    void DrawRegion(const MQRegion& region, const MQPen& pen, const MQBrush& brush) override
    {
        Open();
        MCTelaGraphics::DrawRegion(region, pen, brush);
    }
    void DrawRect(const MQRect& rect, const MQPen& pen, const MQBrush& brush) override
    {
        Open();
        MCTelaGraphics::DrawRect(rect, pen, brush);
    }
    void FillGradient(const MQRect& rect, const MQPoint& start, const MQPoint& end, const MQColor& first,
                      const MQColor& second) override
    {
        Open();
        MCTelaGraphics::FillGradient(rect, start, end, first, second);
    }
    void DrawRoundRect(const MQRect& rect, const MQDimension& corner, const MQPen& pen,
                       const MQBrush& brush) override
    {
        Open();
        MCTelaGraphics::DrawRoundRect(rect, corner, pen, brush);
    }
    void FillRect(const MQRect& rect, const MQColor& color) override
    {
        Open();
        MCTelaGraphics::FillRect(rect, color);
    }
    void DrawBevelFrame(const MQRect& rect, bool flag) override
    {
        Open();
        MCTelaGraphics::DrawBevelFrame(rect, flag);
    }
    void DrawText(const std::string& text, const MQPoint& point, const MQFontSpec& font, bool truncate) override
    {
        Open();
        MCTelaGraphics::DrawText(text, point, font, truncate);
    }
    void DrawTextInRect(const std::string& text, const MQRect& rect, int32_t alignment, const MQFontSpec& font,
                        bool truncate) override
    {
        Open();
        MCTelaGraphics::DrawTextInRect(text, rect, alignment, font, truncate);
    }
    void DrawRotatedText(const std::string& text, const MQRect& rect, int32_t alignment, const MQFontSpec& font,
                         int32_t angle) override
    {
        Open();
        MCTelaGraphics::DrawRotatedText(text, rect, alignment, font, angle);
    }

private:
    // Origins and states set through these graphics go with them: the
    // painter's state, with the canvas's clip, is kept to be restored.
    void Keep()
    {
        if (mSaved)
            return;
        mImage.Canvas().SyncClip();
        mPainter->save();
        mSaved = true;
    }
    void Open()
    {
        Keep();
        // A record drawn meanwhile may have left the painter its own clip.
        mImage.Canvas().SyncClip();
        // The clip may have changed since the last call (a hook drawing
        // over several bands): its rows are put in place and count as drawn
        // too, else the drawing would land on rows out of place, unseen.
        // Most calls draw in the clip the last one met: it is compared in
        // place, not copied.
        const TeRegion& clip = mImage.Canvas().CurrentClip();
        if (mOpen && SameRects(clip, mLastClip))
            return;
        mOpen = true;
        mLastClip.rects.assign(clip.rects.begin(), clip.rects.end());
        for (const TeRect& part : mLastClip.rects) {
            if (std::find(mOpened.rects.begin(), mOpened.rects.end(), part) != mOpened.rects.end())
                continue;
            mImage.OpenRows(TeToQRect(part));
            mOpened.rects.push_back(part);
        }
    }
    static bool SameRects(const TeRegion& a, const TeRegion& b) { return a.rects == b.rects; }

    TeBackingImage& mImage;
    std::uint32_t mPort;
    // Every clip's rectangles the drawing calls met, and the last clip.
    TeRegion mOpened;
    TeRegion mLastClip;
    bool mOpen = false;
    bool mSaved = false;
};

// Whether the port's canvas is a Qt canvas on the painter.
bool IsCanvasOf(std::uint32_t port, QPainter& painter)
{
    auto* canvas = dynamic_cast<TeQtCanvas*>(TeCanvasOfPort(port));
    return canvas != nullptr && &canvas->Painter() == &painter;
}

} // namespace

MCTelaGraphics::MCTelaGraphics(QPainter* painter, const MQRect& bounds) : MCGraphicsImp(painter, bounds) {}

MCTelaGraphics::~MCTelaGraphics() = default;

bool MCTelaGraphics::DrawRecord(TeMemRef record, const MQRect& rect)
{
    TeGlobals& globals = TeGlobalsOfRecord(record);
    const bool printing = Printing(globals);
    QPainter* painter = GetContext();
    if (!printing && painter == nullptr)
        return false;
    std::unique_ptr<TeQtCanvas> canvas;
    std::unique_ptr<TeCanvasPort> port;
    std::uint32_t target = globals.print_context;
    if (!printing) {
        const QRect window = painter->viewport();
        canvas = std::make_unique<TeQtCanvas>(*painter, TeRect{0, 0, window.height(), window.width()});
        port = std::make_unique<TeCanvasPort>(*canvas);
        target = port->Port();
    }
    if (painter != nullptr) {
        painter->save();
        // The record answers to its rectangle alone, not to the clip of a
        // record being drawn around it (a page's header inside the page).
        painter->setClipping(false);
    }
    // Its clip then is the canvas's alone: it goes to the painter as the
    // record draws, not with each save and restore of its lines and runs.
    if (canvas != nullptr)
        canvas->SetClipWhenDrawn();
    DrawRecordThrough(record, target, rect, printing ? kTeDrawTextOnly : kTeDrawEraseLines);
    port.reset();
    canvas.reset();
    if (painter != nullptr)
        painter->restore();
    return true;
}

bool MCTelaGraphics::DrawBound(TeMemRef record, const std::function<void()>& draw)
{
    if (GetContext() == nullptr)
        return false;
    const MQEngineGraphicsScope scope(record, this);
    draw();
    return true;
}

void MCTelaFactory::Install()
{
    MQTelaFactory::SetInstance(std::make_unique<MCTelaFactory>());
}

std::unique_ptr<MQTelaGraphics> MCTelaFactory::MakeGraphics(TeMemRef record)
{
    const TeGlobals& globals = TeGlobalsOfRecord(record);
    TeDevice device{};
    TeGetGraphicsDevice(record, device);
    const std::uint32_t port = Printing(globals) ? globals.print_context : device.port;
    TeCanvas* target = TeCanvasOfPort(port);
    // Width -1: as wide as the target; the height is the device's port's.
    const MQRect bounds{0, 0, -1, device.port_height};
    if (auto* image = dynamic_cast<TeBackingImage*>(target))
        return std::make_unique<MQTelaGraphics>(new MCBackingGraphics(*image, port, bounds));
    auto* canvas = dynamic_cast<TeQtCanvas*>(target);
    if (canvas == nullptr)
        return nullptr;
    return std::make_unique<MQTelaGraphics>(new MCTelaGraphics(&canvas->Painter(), bounds));
}

MQEngineGraphicsScope::MQEngineGraphicsScope(TeMemRef record, MQGraphics& graphics)
    : MQEngineGraphicsScope(record, dynamic_cast<MCGraphicsImp*>(graphics.GetImp()))
{
}

MQEngineGraphicsScope::MQEngineGraphicsScope(TeMemRef record, MCGraphicsImp* imp) : mRecord(record)
{
    if (imp == nullptr || imp->GetContext() == nullptr)
        return;
    TeDevice current{};
    TeGetGraphicsDevice(record, current);
    // Graphics on a backing image bind the record to the image itself.
    const auto* backing = dynamic_cast<const MCBackingGraphics*>(imp);
    if (backing != nullptr ? current.port == backing->Port() : IsCanvasOf(current.port, *imp->GetContext()))
        return;
    std::uint32_t port = backing != nullptr ? backing->Port() : 0;
    if (backing == nullptr) {
        QPainter& painter = *imp->GetContext();
        const QRect window = painter.viewport();
        mCanvas = std::make_unique<TeQtCanvas>(painter, TeRect{0, 0, window.height(), window.width()});
        mPort = std::make_unique<TeCanvasPort>(*mCanvas);
        port = mPort->Port();
    }
    TeDevice device{};
    TeMacOpenDevice(TeGlobalsOfRecord(record), port, 0, device);
    // The record's own device is kept, not closed, and comes back after.
    TeDocRecord& r = TeRecordOf(record);
    mSaved = r.device;
    mSavedAttributes = r.attributes & kTeAttrDeviceCopy;
    mSavedSharing = r.sharing_flags & kTeShareDevice;
    r.device = device;
    r.device.change_flags |= kTeDeviceChangedScale;
    TeSyncDrawScale(record);
    mBound = true;
}

MQEngineGraphicsScope::~MQEngineGraphicsScope()
{
    if (!mBound)
        return;
    TeDocRecord& r = TeRecordOf(mRecord);
    TeGlobals& globals = TeGlobalsOfRecord(mRecord);
    TeCanvasPlatformOfGlobals(globals).CloseDevice(globals, r.device);
    r.device = mSaved;
    r.device.change_flags |= kTeDeviceChangedScale;
    r.attributes = (r.attributes & ~kTeAttrDeviceCopy) | mSavedAttributes;
    r.sharing_flags = (r.sharing_flags & ~kTeShareDevice) | mSavedSharing;
    TeSyncDrawScale(mRecord);
}

bool MCView::IsVisible() const
{
    return mWidget != nullptr && !mWidget->isHidden();
}

void MCView::Hide()
{
    if (mWidget != nullptr)
        mWidget->hide();
}

bool MCView::IsFocused() const
{
    return mWidget != nullptr && mWidget->hasFocus();
}

bool MCView::MakeFocused()
{
    if (mWidget == nullptr)
        return false;
    if (mWidget->hasFocus())
        return true;
    mWidget->setFocus(Qt::OtherFocusReason);
    if (!mWidget->hasFocus())
        return false;
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kPaneActivated, mPane);
    return true;
}
