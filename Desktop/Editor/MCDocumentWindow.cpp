#include "Desktop/Editor/MCDocumentWindow.h"

#include "Common/Editor/MQTextDisplay.h"

#include "TelaText/Common/MQTelaDocument.h"

#include "Desktop/Framework/MCDocument.h"

#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQRectUtils.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace {

constexpr int kMinimumVisibleWidth = 200;
constexpr int kMinimumVisibleHeight = 150;

std::vector<MCDocumentWindow*>& LiveWindows()
{
    static std::vector<MCDocumentWindow*> windows;
    return windows;
}

} // namespace

MCDocumentWindow::MCDocumentWindow(QWidget* window, MCDocument* document) : MCWindow(window), mDocument(document)
{
    LiveWindows().push_back(this);
}

MCDocumentWindow::~MCDocumentWindow()
{
    std::erase(LiveWindows(), this);
    try {
        PostDeactivated();
    } catch (...) {
        std::terminate();
    }
}

MQRect MCDocumentWindow::FrameOnScreen(const MQRect& frame, const MQRect& visible)
{
    const MQRect kept = IntersectRects(frame, visible);
    if (kept.size.width >= kMinimumVisibleWidth && kept.size.height >= kMinimumVisibleHeight)
        return kept;
    MQRect capped = frame;
    capped.size.width = std::min(capped.size.width, visible.size.width);
    capped.size.height = std::min(capped.size.height, visible.size.height);
    return MQGraphics::ConstrainRect(capped, visible);
}

void MCDocumentWindow::SetFrame(const MQRect& frame)
{
    MCWindow::SetFrame(FrameOnScreen(frame, MQGraphics::GetBestScreenRect(frame)));
}

void MCDocumentWindow::SetFrameUnclipped(const MQRect& frame)
{
    MCWindow::SetFrame(frame);
}

MQTelaDocument* MCDocumentWindow::GetCoreDocument() const
{
    return mDocument != nullptr ? dynamic_cast<MQTelaDocument*>(mDocument->GetDocument()) : nullptr;
}

MQDisplayPane* MCDocumentWindow::GetActiveDisplayPane() const
{
    return GetTextDisplay();
}

void MCDocumentWindow::WindowDidResignKey()
{
    PostDeactivated();
}

void MCDocumentWindow::WindowDidMiniaturize()
{
    PostDeactivated();
}

MCDocumentWindow* MCDocumentWindow::ForWidget(const QWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    const auto& windows = LiveWindows();
    const auto it = std::find_if(windows.begin(), windows.end(),
                                 [widget](const MCDocumentWindow* w) { return w->GetNSWindow() == widget; });
    return it != windows.end() ? *it : nullptr;
}

void MCDocumentWindow::PostDeactivated()
{
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kDocumentWindowDeactivated,
                                                         static_cast<MQSubject*>(this));
}
