// Doubles for the navigator's tests: a display manager the tests point at a
// document and a pane, script panes without a text, a table that keeps its
// view state in memory, a delegate that records what the table asks, and a
// fixture that shows a screenplay document with its preferences in a folder
// of its own.
#pragma once

#include "Common/Navigator/MQDynamicTable.h"
#include "Common/Navigator/MQDynamicUserPrefsTableDelegate.h"
#include "Common/Navigator/MQNavigatorNotificationNames.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQPaneNavigator.h"
#include "Common/Editor/tests/ScriptDisplayTestSupport.h"

#include "Common/ScriptDocuments/MQSPDocument.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQStringUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// Both pointers are borrowed: whoever sets them keeps the pane and the document alive while this
// manager can be asked. The queries read them directly, so a test changes what is in front by
// plain assignment.
class TestDisplays : public MQDisplayMgr {
public:
    MQDisplayPane* GetActiveDisplayPane() const override { return pane; }
    // With a FakeScriptPane in front this gives null while GetActiveDisplayPane still returns the
    // pane, so a test can separate the two cases.
    MQTextDisplay* GetActiveTextDisplay() const override { return dynamic_cast<MQTextDisplay*>(pane); }
    MQTelaDocument* GetFrontDocument() const override { return document; }
    // The fixture holds the document in a unique_ptr, so there is no shared owner to hand out.
    std::shared_ptr<MQTelaDocument> GetFrontDocumentShared() const override { return nullptr; }
    bool IsScriptWindowActive() const override { return pane != nullptr; }
    MQTextDisplay* GetTextDisplayForDocument(const MQTelaDocument*) const override { return nullptr; }
    void Subscribe(MQNotificationCenter&) override {}

    MQDisplayPane* pane = nullptr;
    MQTelaDocument* document = nullptr;
};

// Writes what it is asked into a log.
class RecordingPaneNavigator : public MQPaneNavigator {
public:
    explicit RecordingPaneNavigator(std::vector<std::string>& log) : mLog(log) {}
    void NavigateToScene(std::int32_t scene) override { mLog.push_back("scene " + std::to_string(scene)); }
    // The flag leaves no trace: note 3 is logged as "note 3" whether it is true or false.
    void NavigateToNote(std::int32_t note, bool) override { mLog.push_back("note " + std::to_string(note)); }

private:
    std::vector<std::string>& mLog;
};

// A script pane that is no text display: the beat board's case, or with
// ownNavigator a scene pane's.
class FakeScriptPane : public MQDisplayPane, public MQScriptPaneInterface {
public:
    explicit FakeScriptPane(MQScript* shown = nullptr) : script(shown) {}
    MQScript::SceneList GetSelectedScenes() const override { return {}; }
    MQSceneRef GetCurrentScene() const override { return MQSceneRef(); }
    MQScript* GetScript() const override { return script; }
    std::unique_ptr<MQPaneNavigator> NewPaneNavigator() override
    {
        if (!ownNavigator)
            return nullptr;
        // The navigator writes into this pane's list, so it must be gone before the pane is. Going
        // to scene 2 leaves "scene 2" there.
        return std::make_unique<RecordingPaneNavigator>(navigated);
    }

    MQScript* script;
    bool ownNavigator = false;
    std::vector<std::string> navigated;

protected:
    MQSubject* GetPaneSubject() override { return this; }
};

// The view's state kept in memory. Setting the sort reloads, then resorts,
// as the platform table does.
class MQTestDynamicTable : public MQDynamicTable {
public:
    using MQDynamicTable::MQDynamicTable;

    std::vector<MQDynamicColumnInfo> GetColumns() const override { return columns; }
    std::string GetSortColumn() const override { return sortColumn; }
    bool IsSortAscending() const override { return ascending; }
    void SetSort(const std::string& column, bool up) override
    {
        // Both values are stored before the two calls, so GetSortColumn and IsSortAscending
        // already answer with the new sort during them. Setting the same sort again is not
        // skipped.
        sortColumn = column;
        ascending = up;
        Reload();
        Resort();
    }
    bool IsVisible() const override { return visible; }
    int GetSelectedRow() const override { return selected; }
    void SelectRow(int row) override
    {
        selected = row;
        log.push_back("select " + std::to_string(row));
    }
    // Logged without effect: GetVisibleRowRange starts at row 0 whatever was scrolled to.
    void ScrollRowToVisible(int row) override { log.push_back("scroll " + std::to_string(row)); }
    void ScrollToLastColumn() override { log.push_back("last column"); }
    void DeselectAll() override
    {
        selected = -1;
        log.push_back("deselect");
    }
    void SetColumnWidth(const std::string& column, std::int32_t width) override
    {
        // The info is built anew with its kind and color flag carried over, so just the width
        // changes. A name that is not shown changes nothing.
        for (auto& info : columns)
            if (info.GetName() == column)
                info = MQDynamicColumnInfo(column, info.GetKind(), info.GetColorFlag(), width);
    }
    std::int32_t GetColumnWidth(const std::string& column) const override
    {
        for (const auto& info : columns)
            if (info.GetName() == column)
                return info.GetWidth();
        // A shown column of width 0 gives the same answer; GetColumnIndex tells the two apart.
        return 0;
    }
    int GetColumnIndex(const std::string& column) const override
    {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].GetName() == column)
                return static_cast<int>(i);
        return -1;
    }
    void SetRowCount(int count) override { rowCount = count; }
    // With 100 rows and 40 visible the range is built from 0 and 40, with 12 rows from 0 and 12,
    // so it does not pass the last row.
    MQRange GetVisibleRowRange() const override { return MQRange(0, std::min(rowCount, visibleRows)); }
    void ReloadRow(int row) override { log.push_back("reload row " + std::to_string(row)); }
    void AddViewColumn(const MQDynamicColumnInfo& info) override { columns.push_back(info); }
    void RemoveViewColumn(const std::string& column) override
    {
        std::erase_if(columns, [&](const MQDynamicColumnInfo& info) { return info.GetName() == column; });
    }
    void RemoveAllViewColumns() override { columns.clear(); }
    void Reload() override
    {
        // SetSort comes through here too, so a change of sort adds to the count.
        ++reloads;
        MQDynamicTable::Reload();
    }

    // The display order of one column's texts, joined by blanks.
    std::string Column(const std::string& name) const
    {
        std::string out;
        // Rows are asked for by their place in the display, so sorting and filtering show in the
        // result. An empty text keeps its separator: "A", "" and "B" give two blanks between A and
        // B.
        for (int row = 0; row < GetRowCount(); ++row)
            out += (row == 0 ? "" : " ") + GetCell(row, name).GetText();
        return out;
    }
    std::string ShownColumns() const
    {
        std::string out;
        for (const auto& info : columns)
            out += (out.empty() ? "" : " ") + info.GetName();
        return out;
    }

    std::vector<MQDynamicColumnInfo> columns;
    std::string sortColumn = "Order";
    bool ascending = true;
    bool visible = true;
    int selected = -1;
    int rowCount = 0;
    int visibleRows = 40;
    int reloads = 0;
    // Selecting, scrolling and single-row reloads, in the order they came. Sorts, widths and
    // column changes leave no entry.
    std::vector<std::string> log;
};

// Rows of the script's scenes ("Order" from 1, "Name" the heading) unless
// the test gives candidates; the filter keeps names that contain it.
// Rows compare on the sort column's text (numbers as numbers), ties broken
// on "Order" unless the test turns that off.
class RecordingDelegate : public MQDynamicUserPrefsTableDelegate {
public:
    std::string GetPrefsName() const override { return "TestDynamic"; }
    std::vector<MQDynamicColumnInfo> GetAllColumns() const override
    {
        std::vector<MQDynamicColumnInfo> all;
        for (const char* name : {"Order", "Name", "Color", "Page"})
            all.push_back(GetColumnInfo(name));
        return all;
    }
    std::vector<MQDynamicColumnInfo> GetDefaultColumns(MQScript*) const override
    {
        return {GetColumnInfo("Order"), GetColumnInfo("Name")};
    }
    bool SortsAfter(const MQDynamicRow& first, const MQDynamicRow& second, const std::string& column) const override
    {
        // Counted before the texts are compared, so early returns count too. The method is const,
        // hence the mutable counter.
        ++comparisons;
        const std::string a = ::GetCellText(first, column);
        const std::string b = ::GetCellText(second, column);
        // As text "10" would come before "9"; as numbers 10 sorts after 9. Equal numbers fall
        // through to the tie-break.
        if (column == "Order" || column == "Page") {
            if (StringToInt(a) != StringToInt(b))
                return StringToInt(a) > StringToInt(b);
        } else if (a != b) {
            return a > b;
        }
        // Equal rows answer false both ways round, as a strict order must. Of two rows named "INT.
        // A" with Order 2 and 5, the one with 5 sorts after; with breakTies off neither does, and
        // their order is left to the sort itself.
        return breakTies && column != "Order"
               && StringToInt(::GetCellText(first, "Order")) > StringToInt(::GetCellText(second, "Order"));
    }
    int GetRowCount(MQScript* script) const override
    {
        // An empty list means the script's scenes, not an empty table. A test that wants no rows
        // needs a script without scenes, or none.
        if (!candidates.empty())
            return static_cast<int>(candidates.size());
        return script != nullptr ? script->GetSceneCount() : 0;
    }
    MQDynamicRow MakeRow(int index, MQScript* script, MQDynamicTable* table) override
    {
        // Rows that the filter then drops are counted as well.
        ++rowsMade;
        MQDynamicRow row;
        // The same test as in GetRowCount, so an index below that count is in range here. With a
        // null script and no candidates the count is 0, and no valid index reaches the heading
        // call.
        if (!candidates.empty())
            row = candidates[static_cast<std::size_t>(index)];
        else
            row = {{"Order", std::to_string(index + 1), static_cast<float>(index + 1)},
                   {"Name", script->GetSceneHeading(index).GetHeadingText(), -1.0f}};
        std::string name = ::GetCellText(row, "Name");
        ToLowerRange(name.begin(), name.end());
        // The name was lowered but the filter is taken as it comes, so "int" keeps "INT. A". An
        // empty filter is found at position 0 and keeps the row; an empty row as the answer means
        // it is left out.
        if (name.find(table->GetFilter()) == std::string::npos)
            return {};
        return row;
    }
    int GetRowToSelect(const MQDynamicRowSet&, const MQNotification& n, MQScriptPaneInterface* pane,
                       MQDynamicTable*) override
    {
        // Logged as the bare name or with " (pane)" after it, so a test can see whether a pane
        // came along. The answer is the preset one, whatever rows are handed in.
        selectAsked.push_back(n.GetName().str() + (pane != nullptr ? " (pane)" : ""));
        return rowToSelect;
    }

    std::vector<MQDynamicRow> candidates;
    bool breakTies = true;
    int rowToSelect = kLeaveAlone;
    std::vector<std::string> selectAsked;
    mutable long comparisons = 0;
    long rowsMade = 0;
};

// Records notifications by name.
class NoticeLog : public MQObserver {
public:
    explicit NoticeLog(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            MQNotificationCenter::GetInstance().AddObserver(this, MQString(name), nullptr);
    }
    // The shared center was given this pointer, so the log has to sign off before it is destroyed,
    // or a later notice could reach a dead object.
    ~NoticeLog() override { MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString()); }
    void Notify(const MQNotification& n) override
    {
        // The three lists grow together, so entry i of each describes the same notice. Subjects
        // are bare pointers, fit for comparing even where the subject may be gone.
        heard.push_back(n.GetName().str());
        subjects.push_back(n.GetSubject());
        parameters.push_back(n.GetParameter().str());
    }
    int Count(const std::string& name) const { return static_cast<int>(std::count(heard.begin(), heard.end(), name)); }

    std::vector<std::string> heard;
    std::vector<MQSubject*> subjects;
    std::vector<std::string> parameters;
};

// A screenplay document in front, shown in a script pane; the preferences
// in a folder of the test's own.
class NavigatorTest : public EditorTest {
public:
    void SetUp() override
    {
        EditorTest::SetUp();
        // An unset variable leaves mSavedConfig empty, and TearDown takes empty to mean unset.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            mSavedConfig = old;
        std::string pattern = ::testing::TempDir() + "mqnavXXXXXX";
        // mkdtemp replaces the six X's in the buffer itself, so pattern then holds the real
        // folder's name. If it fails, the assertion leaves SetUp before the objects below are
        // made.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mConfig = pattern;
        ::setenv("XDG_CONFIG_HOME", mConfig.c_str(), 1);
        auto made = std::make_unique<TestDisplays>();
        // Taken before the move, which passes ownership to MQDisplayMgr. The pointer is good until
        // DeleteInstance in TearDown.
        displays = made.get();
        MQDisplayMgr::SetInstance(std::move(made));
        document = std::make_unique<MQSPDocument>();
        document->GetScript().GetText().SetPageRect(MQRect(0, 0, 1000, 3000));
        pane = std::make_unique<MQTestScriptDisplay>(&document->GetScript().GetText());
        displays->document = document.get();
        displays->pane = pane.get();
    }
    void TearDown() override
    {
        // The manager goes first because it holds bare pointers to the other two, then the pane,
        // then the document whose text the pane shows.
        MQDisplayMgr::DeleteInstance();
        pane.reset();
        document.reset();
        if (mSavedConfig.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", mSavedConfig.c_str(), 1);
        // Runs after the pane and the document are destroyed, so files written while they close
        // are removed too.
        std::filesystem::remove_all(mConfig);
        EditorTest::TearDown();
    }

    MQScript& Front() { return document->GetScript(); }
    // Scenes "INT. A" ... of one action paragraph each; the list built.
    void Scenes(const std::vector<std::string>& headings)
    {
        std::vector<std::pair<std::string, std::string>> paragraphs;
        for (const std::string& heading : headings) {
            paragraphs.emplace_back("Scene Heading", heading);
            paragraphs.emplace_back("Action", "Something happens.");
        }
        FillScript(Front(), paragraphs);
        // RecordingDelegate takes its row count from the scene list, so a table filled right after
        // this must find the new scenes in it.
        Front().UpdateSceneListNow();
    }
    // A table over a recording delegate, its columns built.
    std::unique_ptr<MQTestDynamicTable> NewTable(RecordingDelegate*& delegate, const std::string& name = "Sc")
    {
        // Handed back through the reference so the test can set candidates and read the counters
        // behind the table.
        delegate = new RecordingDelegate;
        auto table = std::make_unique<MQTestDynamicTable>(name, delegate);
        table->BuildColumns();
        return table;
    }

    TestDisplays* displays = nullptr;
    std::unique_ptr<MQSPDocument> document;
    std::unique_ptr<MQTestScriptDisplay> pane;

private:
    std::string mConfig;
    std::string mSavedConfig;
};

#include "Common/Framework/MQContextMenuFactory.h"
#include "Common/Framework/MQContextMenuImp.h"

// Pop-up menus that answer the item of a title the test names ("" for a
// dismissed menu), and keep the items they were shown.
class PickingMenus : public MQContextMenuFactory {
public:
    class Imp : public MQContextMenuImp {
    public:
        explicit Imp(PickingMenus& owner) : mOwner(owner) {}
        int32_t PopUpEmptyAt(int32_t, const MQPoint&) override { return 0; }
        int32_t PopUpEmpty(int32_t, const MQPoint&) override { return 0; }
        MQContextMenuItem PopUpItemsWithCode(int32_t, const MQPoint& point, const MQContextMenuItemList& items,
                                             bool flag) override
        {
            return PopUp(point, items, flag);
        }
        MQContextMenuItem PopUp(const MQPoint&, const MQContextMenuItemList& items, bool) override
        {
            // Stored before the search, so the latest menu is kept even when nothing is picked.
            mOwner.shown = items;
            for (const auto& item : items)
                if (item->GetTitle() == mOwner.pick && !mOwner.pick.empty())
                    return *item;
            return MQContextMenuItem("", 0, true, false, "");
        }

    private:
        PickingMenus& mOwner;
    };
    // The menu keeps a reference to this factory, which must outlive it.
    std::unique_ptr<MQContextMenuImp> NewContextMenuImp() override { return std::make_unique<Imp>(*this); }

    std::string pick;
    MQContextMenuItemList shown;
};
