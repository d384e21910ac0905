// The split view over the script window's splitter.
#include "Desktop/Shell/MCSplitView.h"

#include "Common/Editor/MQDisplayPane.h"
#include "Common/Editor/MQEditorNotificationNames.h"
#include "Common/Editor/MQSplitViewCommandFactory.h"
#include "Common/Editor/MQTextDisplay.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Desktop/Shell/MCSPSplitView.h"

#include "TelaText/Common/MQTelaText.h"

#include <algorithm>
#include <optional>

// Keeps one or two panes in a splitter and carries out the commands that split, unsplit, swap and
// retype them. Panes come from the factory through SetPaneType or MakeSecondPane and are owned
// here, while the splitter lays out their widgets, so slots and widget order have to change
// together. Split makes the second pane if needed and leaves the layout to Arrange; Unsplit keeps
// the active pane and moves it into the first slot. The split mode is read back from the splitter
// itself.
MCSplitView::MCSplitView(MCSPSplitView* splitter, MCPaneViewFactory* factory)
    : mSplitter(splitter), mFactory(factory), mCommands(std::make_unique<MQSplitViewCommandFactory>())
{
    // What a designer put in the splitter only holds its place.
    while (mSplitter->count() > 0)
        delete mSplitter->widget(0);
    MQNotificationCenter::GetInstance().AddObserver(this, MQNotificationNames::kPaneDeactivated);
    mSplitter->setMacSplitView(this);
}

MCSplitView::~MCSplitView()
{
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
    // The member is a QPointer, so it is null here if the splitter was destroyed first.
    if (mSplitter != nullptr)
        mSplitter->setMacSplitView(nullptr);
    mSecondPane.reset();
    mFirstPane.reset();
}

MCSPSplitView* MCSplitView::GetSplitter() const
{
    return mSplitter;
}

bool MCSplitView::DoCommand(MQCommandID command)
{
    // UpdateCommand asks the same factory, so an item's state and its action come from the same
    // kind of command.
    const MQCommand made = mCommands->MakeCommand(command, *this);
    if (made.IsEmpty())
        return false;
    made.Execute();
    return true;
}

bool MCSplitView::UpdateCommand(const MQCommandUIObject& item)
{
    const MQCommand made = mCommands->MakeCommand(item.GetTag(), *this);
    if (made.IsEmpty())
        return false;
    made.Update(item);
    return true;
}

// With two panes and neither active the result is null, so callers must check it; a lone pane
// counts as active even without the focus.
MQView* MCSplitView::GetActivePane() const
{
    if (mFirstPane != nullptr && mFirstPane->IsActive())
        return mFirstPane.get();
    if (mSecondPane != nullptr && mSecondPane->IsActive())
        return mSecondPane.get();
    if (!IsSplit())
        return mFirstPane.get();
    return nullptr;
}

int MCSplitView::ActivatePane(MQView* view)
{
    auto* pane = dynamic_cast<MCPaneView*>(view);
    // Anything but the two panes held here, null included, is turned away before the focus moves.
    if (pane == nullptr || (pane != mFirstPane.get() && pane != mSecondPane.get()))
        return 0;
    pane->Activate();
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kPaneActivated);
    return 1;
}

// Falls back to 1 when neither pane is active, where GetActivePane can return null.
int MCSplitView::GetActivePaneNumber() const
{
    return mSecondPane != nullptr && mSecondPane->IsActive() ? 2 : 1;
}

std::uint16_t MCSplitView::GetSplitMode() const
{
    if (mSplitter == nullptr || mSplitter->count() <= 1)
        return 0;
    // Qt names the direction the panes run in, the mode names the divider: panes side by side are
    // Qt::Horizontal but kSplitVertically.
    return mSplitter->orientation() == Qt::Horizontal ? kSplitVertically : kSplitHorizontally;
}

int MCSplitView::Extent(std::uint16_t mode) const
{
    return mode == kSplitVertically ? mSplitter->width() : mSplitter->height();
}

std::int16_t MCSplitView::GetDividerPosition() const
{
    if (!IsSplit())
        return 0;
    const QList<int> sizes = mSplitter->sizes();
    return sizes.isEmpty() ? std::int16_t(0) : std::int16_t(sizes.front());
}

void MCSplitView::SetDividerPosition(std::int16_t position)
{
    if (position == 0 || !IsSplit())
        return;
    mSplitter->setFirstPaneSize(position);
    mDividerPosition = position;
}

// True from the last set position onwards, not just on the divider: with 200, coordinate 199 gives
// false, 200 and 450 give true.
bool MCSplitView::IsAtDivider(int coordinate) const
{
    return mSecondPane != nullptr && mDividerPosition != 0 && coordinate >= mDividerPosition;
}

void MCSplitView::Arrange(std::uint16_t mode, std::int16_t position)
{
    mSplitMode = mode;
    mSplitter->setOrientation(mode == kSplitVertically ? Qt::Horizontal : Qt::Vertical);
    if (mSplitter->indexOf(mSecondPane->GetWidget()) < 0)
        mSplitter->addWidget(mSecondPane->GetWidget());
    mSecondPane->GetWidget()->show();
    mSplitter->fitPanes();
    // The first pane ends with the focus.
    mSecondPane->Activate();
    mFirstPane->Activate();
    // Measured along the direction the divider moves. With an extent of 600, position -100 gives
    // 500, 0 gives 300, and -700 gives -100, which the clamp raises to 1.
    const int extent = Extent(mode);
    int divider = position;
    if (position < 0)
        divider = extent + position;
    else if (position == 0)
        divider = extent / 2;
    // The upper bound fits the 16-bit cast; the lower one avoids 0, which SetDividerPosition
    // ignores.
    SetDividerPosition(std::int16_t(std::clamp(divider, 1, 32767)));
}

bool MCSplitView::MakeSecondPane()
{
    if (mFirstPane == nullptr || mFactory == nullptr)
        return false;
    // Held in a local until it is known to exist, so a factory failure leaves the view unsplit.
    std::unique_ptr<MCPaneView> second = mFactory->CreatePaneView(mFirstPane->GetPaneType(), *this);
    if (second == nullptr)
        return false;
    second->SetPaneMode(mFirstPane->GetPaneMode());
    mSecondPane = std::move(second);
    return true;
}

int MCSplitView::Split(std::uint16_t mode, std::int16_t position)
{
    // Taken before the second pane is made, since that changes the answer. A view already split
    // only gets a new direction and divider.
    const bool wasSplit = IsSplit();
    if (!wasSplit && !MakeSecondPane())
        return 0;
    // The panes share one text, whose scroll is the active pane's: the new
    // pane's scroll to the selection moves the first pane's place too. The
    // place is kept in the text's points (a scroll unit grows with the
    // layout the new pane makes).
    auto* first = dynamic_cast<MQTextDisplay*>(mFirstPane->GetDisplayPane());
    MQTelaText* text = first != nullptr ? first->GetTelaText() : nullptr;
    // This has a value only if both first and text were found, so the later use of first needs no
    // null check.
    const std::optional<MQPoint> place =
        !wasSplit && text != nullptr ? std::optional<MQPoint>(text->GetViewOrigin()) : std::nullopt;
    Arrange(mode, position);
    if (!wasSplit) {
        // The new pane starts where the first one reads.
        MQDisplayPane* from = mFirstPane->GetDisplayPane();
        MQDisplayPane* to = mSecondPane->GetDisplayPane();
        if (from != nullptr && to != nullptr)
            to->SetSelectionRanges(from->GetSelectionRanges());
        ActivatePane(mFirstPane.get());
        // The first pane stays where the writer was.
        if (place && first->GetTelaText() == text) {
            // ScrollTo is given the distance from the current origin, not the place itself: saved
            // y 120 and current y 300 give -180.
            const MQPoint now = text->GetViewOrigin();
            text->ScrollTo(place->x - now.x, place->y - now.y);
            first->ReportScrollPosition();
        }
    }
    return 1;
}

void MCSplitView::Unsplit()
{
    if (mSecondPane == nullptr)
        return;
    // The pane without the focus goes.
    if (GetActivePaneNumber() == 2) {
        mFirstPane->Hide();
        // The move destroys the old first pane and empties mSecondPane, so the survivor sits in
        // the first slot on both branches.
        mFirstPane = std::move(mSecondPane);
    } else {
        mSecondPane->Hide();
    }
    mSecondPane.reset();
    mSplitMode = 0;
    mSplitter->fitPanes();
    if (mFirstPane->IsScriptView())
        if (MQDisplayPane* display = mFirstPane->GetDisplayPane())
            display->Activate();
}

std::uint16_t MCSplitView::SetSplitMode(std::uint16_t mode)
{
    // Asking for the current mode ends here, so a divider that was moved is not put back to the
    // middle by Split(mode, 0).
    if (mode == GetSplitMode() || mSplitter == nullptr)
        return mode;
    if (mode == 0)
        Unsplit();
    else if (mode == kSplitHorizontally || mode == kSplitVertically)
        Split(mode, 0);
    return mode;
}

int MCSplitView::SetPaneType(int paneNumber, std::uint16_t type, std::int32_t mode)
{
    // Every number other than 2 means the first pane.
    std::unique_ptr<MCPaneView>& slot = paneNumber == 2 ? mSecondPane : mFirstPane;
    if (slot != nullptr && slot->GetPaneType() == type) {
        slot->SetPaneMode(mode);
        return 0;
    }
    // A second pane needs a first one beside it.
    if (mFactory == nullptr || mSplitter == nullptr || (paneNumber == 2 && mFirstPane == nullptr))
        return 0;
    std::unique_ptr<MCPaneView> view = mFactory->CreatePaneView(type, *this);
    if (view == nullptr)
        return 0;
    view->SetPaneMode(mode);
    QWidget* widget = view->GetWidget();
    if (slot != nullptr) {
        widget->resize(slot->GetWidget()->size());
        // The index is found through the old pane's widget, so this must come before slot takes
        // the new view, which destroys the old one.
        const int index = mSplitter->indexOf(slot->GetWidget());
        if (index >= 0)
            mSplitter->replaceWidget(index, widget);
        else
            mSplitter->insertWidget(paneNumber == 2 ? 1 : 0, widget);
    } else {
        mSplitter->insertWidget(paneNumber == 2 ? 1 : 0, widget);
    }
    widget->show();
    slot = std::move(view);
    mSplitter->fitPanes();
    mSplitter->update();
    slot->Activate();
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kSwitchPanelType, slot->GetDisplayPane());
    return 1;
}

void MCSplitView::SwapPanes()
{
    if (mFirstPane == nullptr || mSecondPane == nullptr || mSplitter == nullptr)
        return;
    // Picked before the swap, because the pane's number changes with it while the object stays the
    // same.
    MCPaneView* active = GetActivePaneNumber() == 2 ? mSecondPane.get() : mFirstPane.get();
    // QSplitter moves a widget it already holds, so this reorders the panes without adding one.
    mSplitter->insertWidget(0, mSecondPane->GetWidget());
    std::swap(mFirstPane, mSecondPane);
    active->Activate();
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kPaneActivated);
}

void MCSplitView::Notify(const MQNotification& notification)
{
    if (notification.GetName() != MQNotificationNames::kPaneDeactivated)
        return;
    for (MCPaneView* pane : {mFirstPane.get(), mSecondPane.get()})
        if (pane != nullptr && pane->GetWidget() != nullptr)
            pane->GetWidget()->update();
}
