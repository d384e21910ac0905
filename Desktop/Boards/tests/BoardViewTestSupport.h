// A real script with its beat board and story map on the Qt text engine, a
// board view in its scroll view inside an active window, and the menus,
// usage events and clipboard the tests pick and read.
#pragma once

#include "Common/Boards/tests/StoryBoardsTestSupport.h"
#include "Common/Framework/tests/MQMemoryClipboard.h"
#include "Desktop/Boards/MCBoardView.h"
#include "Desktop/Boards/MCDisplayBoardDelegate.h"
#include "Desktop/Boards/MCItemBox.h"
#include "Desktop/Boards/MCTextEditControl.h"
#include "Desktop/Editor/tests/DesktopEditorTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class BoardViewTest : public DesktopScriptTest {
protected:
    void SetUp() override
    {
        MQInstallDisplayBoards();
        DesktopScriptTest::SetUp();
        // 48 points of text a page: two Actions.
        Text().SetPageRect(MQRect(0, 0, 612, 192));
        Text().GetMultiPageData().SetTopMargin(72);
        Text().GetMultiPageData().SetBottomMargin(72);
        beat = std::dynamic_pointer_cast<MQBeatDisplayBoard>(script->GetBoard(MQDisplayBoard::kBeatBoard, 0));
        map = std::dynamic_pointer_cast<MQStoryMapDisplayBoard>(script->GetBoard(MQDisplayBoard::kStoryMap, 0));
        MQUsageEventSender::SetInstance(std::make_unique<MQUsageRecorder>(usage));
        auto picking = std::make_unique<PickingBoardMenus>();
        menus = picking.get();
        MQContextMenuFactory::SetInstance(std::move(picking));
        auto owned = std::make_unique<MQMemoryClipboard>();
        clipboard = owned.get();
        MQClipboardImp::SetInstance(std::move(owned));
        MCBoardView::SetApplicationActiveQuery([] { return true; });
    }
    void TearDown() override
    {
        MCBoardView::SetPointerQuery(nullptr);
        MCBoardView::SetApplicationActiveQuery(nullptr);
        window.reset();
        MQUsageEventSender::DeleteInstance();
        MQContextMenuFactory::DeleteInstance();
        undo.ClearUndo();
        undo.ClearRedo();
        beat.reset();
        map.reset();
        DesktopScriptTest::TearDown();
        MQUninstallDisplayBoards();
    }

    // The board's view in its scroll view, in an active window.
    void ShowBoard(const std::shared_ptr<MQDisplayBoard>& board, QSize size = QSize(900, 600))
    {
        window = std::make_unique<QWidget>();
        window->resize(size);
        view = new MCBoardView;
        scroll = new MCBoardScrollView(view, window.get());
        scroll->setGeometry(QRect(QPoint(0, 0), size));
        view->initWithBoard(board);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QApplication::processEvents();
    }
    MQUUID AddBeat(const MQPoint& at, const std::string& title = "")
    {
        const MQUUID id = beat->AddItemAt(at, MQListItem::kBeat);
        if (!title.empty())
            if (const auto item = beat->GetListItem(id))
                item->GetAttribute(TitleKey())->SetString(title);
        return id;
    }
    // Headings with so many Actions after each, two Actions a page, as the
    // story map hears them after the rebuild queue's tick.
    void Scenes(int scenes, int actions)
    {
        std::vector<std::pair<std::string, std::string>> paragraphs;
        for (int s = 0; s < scenes; ++s) {
            paragraphs.emplace_back("Scene Heading", "INT. ROOM " + std::to_string(s) + " - DAY");
            for (int a = 0; a < actions; ++a)
                paragraphs.emplace_back("Action", "Line " + std::to_string(a) + ".");
        }
        Script(paragraphs);
        script->RebuildSceneList();
        MQNotificationCenter::GetInstance().PostNotification(MQString("Buffered Script Changed Message"), script.get());
    }
    std::shared_ptr<MQItem> ItemOf(const MQUUID& id) { return beat->GetItem(id); }
    // The boxes in child order, the back first.
    std::vector<MCItemBox*> StackedBoxes() const
    {
        std::vector<MCItemBox*> boxes;
        for (QObject* child : view->children())
            if (auto* box = qobject_cast<MCItemBox*>(child); box && !box->isHidden())
                boxes.push_back(box);
        return boxes;
    }
    static bool Near(QRgb pixel, int red, int green, int blue, int slack = 2)
    {
        return std::abs(qRed(pixel) - red) <= slack && std::abs(qGreen(pixel) - green) <= slack &&
               std::abs(qBlue(pixel) - blue) <= slack;
    }
    // A 16-bit channel as the 8-bit pixels hold it.
    static int Byte(int channel) { return (channel * 255 + 32767) / 65535; }

    std::shared_ptr<MQBeatDisplayBoard> beat;
    std::shared_ptr<MQStoryMapDisplayBoard> map;
    std::vector<std::string> usage;
    PickingBoardMenus* menus = nullptr;
    MQMemoryClipboard* clipboard = nullptr;
    std::unique_ptr<QWidget> window;
    MCBoardView* view = nullptr;
    MCBoardScrollView* scroll = nullptr;
};
