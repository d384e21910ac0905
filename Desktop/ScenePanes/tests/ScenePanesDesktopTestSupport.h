// The desktop scene panes over a real script on the offscreen platform: a
// window holding a scene view, clicks, keys and synthetic drops on the
// grid, a context menu that records what it showed, and the notifications
// a pane posts.
#pragma once

#include "Common/ScenePanes/tests/ScenePaneTestSupport.h"

#include "Desktop/ScenePanes/GVCollectionView.h"
#include "Desktop/ScenePanes/MCIndexCardCellView.h"
#include "Desktop/ScenePanes/MCIndexCardPane.h"
#include "Desktop/ScenePanes/MCIndexCardPaneViewController.h"
#include "Desktop/ScenePanes/MCOutlineCellView.h"
#include "Desktop/ScenePanes/MCOutlinePaneViewController.h"
#include "Desktop/ScenePanes/MCScenePane.h"

#include "Common/Framework/MQContextMenuFactory.h"
#include "Common/Framework/MQContextMenuImp.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

// Counts the posts of the names it follows.
class NotificationLog : public MQObserver {
public:
    // The names are registered one by one, so a post under a name left out of the list is not
    // followed.
    explicit NotificationLog(std::vector<std::string> names)
    {
        for (const std::string& name : names)
            MQNotificationCenter::GetInstance().AddObserver(this, MQString(name));
    }
    ~NotificationLog() override { MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString()); }
    void Notify(const MQNotification& notification) override
    {
        // Name and subject are pushed together, so posted[i] and subjects[i] describe the same
        // notification, in order of arrival. The subjects are plain pointers that this log does
        // not own.
        posted.push_back(notification.GetName().str());
        subjects.push_back(notification.GetSubject());
    }
    // Repeats count and the match is exact: with A, B, A posted, Count("A") is 2, and a name that
    // never arrived gives 0.
    int Count(const std::string& name) const
    {
        return static_cast<int>(std::count(posted.begin(), posted.end(), name));
    }
    std::vector<std::string> posted;
    std::vector<const MQSubject*> subjects;
};

// A pop-up that picks nothing and counts how often it opened.
class CountingMenu : public MQContextMenuImp {
public:
    // The counter belongs to the factory and is held by reference, so it keeps its value after the
    // menu is destroyed. The factory must outlive its menus.
    explicit CountingMenu(int& opened) : mOpened(opened) {}
    int32_t PopUpEmptyAt(int32_t, const MQPoint&) override { return 0; }
    int32_t PopUpEmpty(int32_t, const MQPoint&) override { return 0; }
    // Forwards to PopUp, which does the counting, so an opening through either call adds exactly
    // one.
    MQContextMenuItem PopUpItemsWithCode(int32_t, const MQPoint& point, const MQContextMenuItemList& items,
                                         bool flag) override
    {
        return PopUp(point, items, flag);
    }
    MQContextMenuItem PopUp(const MQPoint&, const MQContextMenuItemList&, bool) override
    {
        ++mOpened;
        // The result is built here rather than taken from the offered items, so it is the same
        // whatever the menu holds.
        return MQContextMenuItem(std::string(), 0, true, false, std::string());
    }

private:
    int& mOpened;
};

class CountingMenuFactory : public MQContextMenuFactory {
public:
    // Every menu shares this factory's counter, so two menus opened once each leave opened at 2.
    std::unique_ptr<MQContextMenuImp> NewContextMenuImp() override { return std::make_unique<CountingMenu>(opened); }
    int opened = 0;
};

class ScenePanesDesktopTest : public ScenePaneTest {
public:
    void SetUp() override
    {
        ScenePaneTest::SetUp();
        auto factory = std::make_unique<CountingMenuFactory>();
        // The address is taken before the pointer is moved away, because the local can't be used
        // for it afterwards. Each test gets a new factory, so its count starts at zero.
        menus = factory.get();
        MQContextMenuFactory::SetInstance(std::move(factory));
    }
    void TearDown() override
    {
        // The drag starter is static, so it is reset here to keep one test's starter from reaching
        // the next.
        GVCollectionView::SetDragStarter(nullptr);
        // These pointers are dropped first because destroying the windows deletes the views, which
        // are their Qt children. Both go before the base fixture tears down, as the views were
        // made from its script.
        views.clear();
        windows.clear();
        ScenePaneTest::TearDown();
    }

    // A scene view in a window whose grid shows width × height.
    MCSceneViewController& Open(std::int32_t mode, int width = 600, int height = 400)
    {
        windows.push_back(std::make_unique<QWidget>());
        QWidget* window = windows.back().get();
        MCSceneViewController* view = MCSceneViewController::MakeForScript(script.get(), mode, false);
        // The window becomes the view's owner. Parenting before show() also matters: a child added
        // to a window already visible would stay hidden until shown itself.
        view->setParent(window);
        views.push_back(view);
        // The bar's preferred width is added so that the grid keeps the requested width beside it:
        // 600 with a 16 pixel bar makes a window 616 wide.
        const int scroller = view->GetCollectionView()->verticalScrollBar()->sizeHint().width();
        window->resize(width + scroller, height);
        view->setGeometry(0, 0, width + scroller, height);
        window->show();
        window->activateWindow();
        // Pending show, resize and activation events are handled before the caller asks for cells
        // or their positions.
        QApplication::processEvents();
        return *view;
    }
    static GVCollectionView& Grid(MCSceneViewController& view) { return *view.GetCollectionView(); }
    static MCIndexCardPane& Cards(MCSceneViewController& view)
    {
        // The view must have been opened in a mode whose display pane is of this type, since the
        // cast result is dereferenced at once.
        return *dynamic_cast<MCIndexCardPane*>(view.GetDisplayPane());
    }
    static MCOutlinePane& Outline(MCSceneViewController& view)
    {
        return *dynamic_cast<MCOutlinePane*>(view.GetDisplayPane());
    }
    static MCIndexCardCellView* Card(MCSceneViewController& view, std::uint32_t index)
    {
        // Unlike Cards, this returns a pointer, which is null when the cell is of another type.
        return dynamic_cast<MCIndexCardCellView*>(view.GetCollectionView()->CellAtIndex(index));
    }
    static MCOutlineCellView* Row(MCSceneViewController& view, std::uint32_t index)
    {
        return dynamic_cast<MCOutlineCellView*>(view.GetCollectionView()->CellAtIndex(index));
    }
    // The centre of a cell in the grid's content.
    static QPoint Centre(GVCollectionView& grid, std::uint32_t index)
    {
        // Fractions are rounded to the nearest pixel, so a centre at (50.5, 20.25) becomes (51,
        // 20). The point can go straight to Click or Drop.
        return grid.RectForCellAtIndex(index).center().toPoint();
    }
    // The event goes to the content view, so the point is in content coordinates. Modifiers come
    // before the button here, the reverse of Press.
    static void Click(GVCollectionView& grid, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(grid.GetContentView(), button, modifiers, at);
    }
    // A press on a widget's centre as the window system sends it.
    static void Press(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF local(widget->rect().center());
        // The button is passed twice: once as the cause of the event and once as the set of
        // buttons held down. No release follows.
        QMouseEvent event(QEvent::MouseButtonPress, local, QPointF(widget->mapToGlobal(local.toPoint())), button,
                          button, modifiers);
        QApplication::sendEvent(widget, &event);
    }
    // A drop of the data at a point of the grid's content, moved over first.
    static bool Drop(GVCollectionView& grid, const QMimeData& data, const QPoint& at)
    {
        QWidget* content = grid.GetContentView();
        QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(content, &enter);
        // A refused enter ends the drag, with no move or drop sent. False therefore means that
        // either the enter or the final drop was not accepted; the answer to the move is not
        // looked at.
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(content, &move);
        QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(content, &drop);
        return drop.isAccepted();
    }
    // Titles come in script order, so comparing lists taken before and after an action shows
    // whether scenes moved.
    std::vector<std::string> Titles()
    {
        std::vector<std::string> out;
        for (int i = 0; i < script->GetSceneCount(); ++i)
            out.push_back(script->GetSceneHeading(i).GetTitle());
        return out;
    }

    // Not owned: the factory was handed to SetInstance, and this pointer is kept to read its
    // count.
    CountingMenuFactory* menus = nullptr;
    // Owns the windows and, through Qt parenting, the views, so a reference returned by Open is
    // good until TearDown.
    std::vector<std::unique_ptr<QWidget>> windows;
    std::vector<MCSceneViewController*> views;
};
