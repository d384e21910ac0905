// Engine records drawn through Qt graphics, and the view wrapper.
#include "TelaText/Desktop/MCTelaGraphics.h"

#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Desktop/TeQtCanvas.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQString.h"
#include "TelaText/Engine/TeCanvas.h"
#include "TelaText/Engine/TeCanvasPlatform.h"
#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeDraw.h"
#include "TelaText/Engine/TeGlobals.h"
#include "TelaText/Engine/TeMacDevice.h"
#include "TelaText/Engine/TeShape.h"

#include <QPainter>
#include <QWidget>

namespace {

bool Printing(const TeGlobals& globals)
{
    return globals.page_drawing_mode == 1 && globals.print_context != 0;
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
    TeDevice device{};
    TeMacOpenDevice(globals, target, 0, device);
    if (painter != nullptr) {
        painter->save();
        // The record answers to its rectangle alone, not to the clip of a
        // record being drawn around it (a page's header inside the page).
        painter->setClipping(false);
    }
    const TeRect area = ToEngineRect(rect);
    const TeMemRef view = TeNewShape(*globals.memory, &area);
    TeDrawInto(record, nullptr, &device, view, kTeNoBlock, nullptr, printing ? kTeDrawTextOnly : kTeDrawEraseLines);
    TeDisposeShape(view);
    if (painter != nullptr)
        painter->restore();
    TeCanvasPlatformOfGlobals(globals).CloseDevice(globals, device);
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
    auto* canvas = dynamic_cast<TeQtCanvas*>(TeCanvasOfPort(port));
    if (canvas == nullptr)
        return nullptr;
    // Width -1: as wide as the target; the height is the device's port's.
    const MQRect bounds{0, 0, -1, device.port_height};
    return std::make_unique<MQTelaGraphics>(new MCTelaGraphics(&canvas->Painter(), bounds));
}

MQEngineGraphicsScope::MQEngineGraphicsScope(TeMemRef record, MQGraphics& graphics) : mRecord(record)
{
    auto* imp = dynamic_cast<MCGraphicsImp*>(graphics.GetImp());
    if (imp == nullptr || imp->GetContext() == nullptr)
        return;
    TeDevice current{};
    TeGetGraphicsDevice(record, current);
    auto* canvas = dynamic_cast<TeQtCanvas*>(TeCanvasOfPort(current.port));
    if (canvas != nullptr && &canvas->Painter() == imp->GetContext())
        return;
    QPainter& painter = *imp->GetContext();
    const QRect window = painter.viewport();
    mCanvas = std::make_unique<TeQtCanvas>(painter, TeRect{0, 0, window.height(), window.width()});
    mPort = std::make_unique<TeCanvasPort>(*mCanvas);
    TeDevice device{};
    TeMacOpenDevice(TeGlobalsOfRecord(record), mPort->Port(), 0, device);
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
