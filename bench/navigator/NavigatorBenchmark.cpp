// What the navigator's scene list costs after the front script changed, on
// generated screenplays of about 200 and 800 scenes: the raw "Script
// Changed", the rebuild queue's next quarter-second tick, its buffered
// notification reaching the list's binding, the table's Reload (every row
// made and sorted again) and the cells of the rows in view (every shown
// column of the 40 rows a navigator of usual height shows). The table's
// view keeps its state in memory. Counters: scenes of the script; rows_kept,
// the rows of the table after the tick (must equal scenes); cells_asked per
// tick; ticks_delivered, buffered notifications per tick (must be 1).
//
// The scene tab as the palette shows it: the same tick reaching the real
// scene list (its delegate and the Qt table over it, 350 by 280 points as
// in a navigator of usual height), then the table painted offscreen.
// Counters: scenes; rows, the table's rows after the tick (must equal
// scenes); cells_painted per tick (the visible rows' shown cells).
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Desktop/Navigator/MCDynamicTable.h"

#include "Common/Navigator/MQSceneDynamicTableDelegate.h"

#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQDynamicTable.h"
#include "Common/Navigator/MQDynamicUserPrefsTableDelegate.h"
#include "Common/Navigator/MQNavigatorNotificationNames.h"
#include "Common/Navigator/MQRebuildNavigator.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQDisplayPane.h"
#include "Common/Editor/MQScriptPaneInterface.h"

#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Foundation/MQStringUtils.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class BenchPane : public MQDisplayPane, public MQScriptPaneInterface {
public:
    explicit BenchPane(MQScript& script) : mScript(script) {}
    MQScript::SceneList GetSelectedScenes() const override { return {}; }
    MQSceneRef GetCurrentScene() const override { return mScript.GetSceneHeading(0); }
    MQScript* GetScript() const override { return &mScript; }

protected:
    MQSubject* GetPaneSubject() override { return this; }

private:
    MQScript& mScript;
};

class BenchDisplays : public MQDisplayMgr {
public:
    MQDisplayPane* GetActiveDisplayPane() const override { return pane; }
    MQTextDisplay* GetActiveTextDisplay() const override { return nullptr; }
    MQTelaDocument* GetFrontDocument() const override { return document; }
    std::shared_ptr<MQTelaDocument> GetFrontDocumentShared() const override { return nullptr; }
    bool IsScriptWindowActive() const override { return true; }
    MQTextDisplay* GetTextDisplayForDocument(const MQTelaDocument*) const override { return nullptr; }
    void Subscribe(MQNotificationCenter&) override {}
    MQDisplayPane* pane = nullptr;
    MQTelaDocument* document = nullptr;
};

// The scene list's columns: its number, its heading and its length.
class SceneDelegate : public MQDynamicUserPrefsTableDelegate {
public:
    std::string GetPrefsName() const override { return "BenchSceneDynamic"; }
    std::vector<MQDynamicColumnInfo> GetAllColumns() const override
    {
        return {GetColumnInfo("Order"), GetColumnInfo("Heading"), GetColumnInfo("Length")};
    }
    std::vector<MQDynamicColumnInfo> GetDefaultColumns(MQScript*) const override { return GetAllColumns(); }
    bool SortsAfter(const MQDynamicRow& first, const MQDynamicRow& second, const std::string& column) const override
    {
        if (column == "Heading") {
            const std::string a = ::GetCellText(first, column);
            const std::string b = ::GetCellText(second, column);
            if (a != b)
                return a > b;
        }
        return GetCellNumber(first, "Order") > GetCellNumber(second, "Order");
    }
    int GetRowCount(MQScript* script) const override { return script->GetSceneCount(); }
    MQDynamicRow MakeRow(int index, MQScript* script, MQDynamicTable*) override
    {
        const MQSceneRef scene = script->GetSceneHeading(index);
        const MQRange range = scene.GetRange();
        return {{"Order", std::to_string(index + 1), static_cast<float>(index + 1)},
                {"Heading", scene.GetHeadingText(), -1.0f},
                {"Length", std::to_string(range.end - range.start), static_cast<float>(range.end - range.start)}};
    }
};

class BenchTable : public MQDynamicTable {
public:
    using MQDynamicTable::MQDynamicTable;
    std::vector<MQDynamicColumnInfo> GetColumns() const override { return mColumns; }
    std::string GetSortColumn() const override { return "Order"; }
    bool IsSortAscending() const override { return true; }
    void SetSort(const std::string&, bool) override {}
    bool IsVisible() const override { return true; }
    int GetSelectedRow() const override { return -1; }
    void SelectRow(int) override {}
    void ScrollRowToVisible(int) override {}
    void ScrollToLastColumn() override {}
    void DeselectAll() override {}
    void SetColumnWidth(const std::string&, std::int32_t) override {}
    std::int32_t GetColumnWidth(const std::string&) const override { return 50; }
    int GetColumnIndex(const std::string&) const override { return -1; }
    void SetRowCount(int count) override { mCount = count; }
    MQRange GetVisibleRowRange() const override { return MQRange(0, std::min(mCount, 40)); }
    void AddViewColumn(const MQDynamicColumnInfo& info) override { mColumns.push_back(info); }
    void RemoveViewColumn(const std::string&) override {}
    void RemoveAllViewColumns() override { mColumns.clear(); }

private:
    std::vector<MQDynamicColumnInfo> mColumns;
    int mCount = 0;
};

class Deliveries : public MQObserver {
public:
    Deliveries()
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(MQNotificationNames::kBufferedScriptChanged),
                                                        nullptr);
    }
    ~Deliveries() override { MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString()); }
    void Notify(const MQNotification&) override { ++count; }
    long count = 0;
};

// A document of the smallest generated screenplay with at least that many
// scenes, its scene list built and its own refresh done.
std::unique_ptr<MQSPDocument> DocumentOfScenes(int scenes)
{
    // The engine and the manual timers start with the first script; a
    // document reads the shipped string lists.
    MakeScreenplayScript(MakeScreenplayText(1), nullptr);
    MQDirectoryFactory::SetInstance(
        std::make_unique<MQPosixDirectoryFactory>(std::filesystem::path(MQ_SOURCE_DIR) / "resources"));
    for (int pages = scenes / 2;; pages += 2) {
        auto document = std::make_unique<MQSPDocument>();
        document->GetScript().GetText().SetPageRect(MQRect(0, 0, 432, 648));
        FillScreenplayScript(document->GetScript(), MakeScreenplayText(pages));
        MQScript& script = document->GetScript();
        script.UpdateSceneListNow();
        while (script.IsNavigatorRefreshPending())
            script.DoPeriodicAction();
        if (script.GetSceneCount() >= scenes)
            return document;
    }
}

void BM_SceneListAfterBufferedTick(benchmark::State& state)
{
    std::unique_ptr<MQSPDocument> document = DocumentOfScenes(static_cast<int>(state.range(0)));
    MQScript* script = &document->GetScript();
    auto* timers = dynamic_cast<MQManualPeriodicActionFactory*>(&MQPeriodicActionFactory::Get());
    if (timers == nullptr) {
        state.SkipWithError("the manual timers are not installed");
        return;
    }
    BenchPane pane(*script);
    auto displays = std::make_unique<BenchDisplays>();
    displays->pane = &pane;
    displays->document = document.get();
    MQDisplayMgr::SetInstance(std::move(displays));
    {
        MQRebuildNavigator queue;
        auto* table = new BenchTable("Sc", new SceneDelegate);
        table->BuildColumns();
        MQDynamic binding(table);
        Deliveries delivered;
        MQManualPeriodicActionInvoker* tick = timers->FindInvoker(&queue);
        long cells = 0;
        long ticks = 0;
        for (auto _ : state) {
            MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kScriptChanged, script);
            tick->Fire();
            const MQRange visible = table->GetVisibleRowRange();
            for (int row = visible.start; row < visible.end; ++row) {
                for (const MQDynamicColumnInfo& column : table->GetColumns()) {
                    benchmark::DoNotOptimize(table->GetCell(row, column.GetName()));
                    ++cells;
                }
            }
            ++ticks;
        }
        state.counters["scenes"] = script->GetSceneCount();
        state.counters["rows_kept"] = table->GetRowCount();
        state.counters["cells_asked"] = ticks > 0 ? static_cast<double>(cells) / static_cast<double>(ticks) : 0.0;
        state.counters["ticks_delivered"] =
            ticks > 0 ? static_cast<double>(delivered.count) / static_cast<double>(ticks) : 0.0;
        if (table->GetRowCount() != script->GetSceneCount() || delivered.count != ticks)
            state.SkipWithError("the table lost rows or a tick delivered nothing");
    }
    MQDisplayMgr::DeleteInstance();
}

BENCHMARK(BM_SceneListAfterBufferedTick)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

void BM_SceneTabPaintAfterBufferedTick(benchmark::State& state)
{
    std::unique_ptr<MQSPDocument> document = DocumentOfScenes(static_cast<int>(state.range(0)));
    MQScript* script = &document->GetScript();
    auto* timers = dynamic_cast<MQManualPeriodicActionFactory*>(&MQPeriodicActionFactory::Get());
    if (timers == nullptr) {
        state.SkipWithError("the manual timers are not installed");
        return;
    }
    BenchPane pane(*script);
    auto displays = std::make_unique<BenchDisplays>();
    displays->pane = &pane;
    displays->document = document.get();
    MQDisplayMgr::SetInstance(std::move(displays));
    {
        MQRebuildNavigator queue;
        auto* table = new MCDynamicTable("Sc", new MQSceneDynamicTableDelegate);
        MQDynamic binding(table);
        table->ApplySort();
        QTableView* view = table->GetView();
        view->resize(350, 280);
        view->show();
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        MQManualPeriodicActionInvoker* tick = timers->FindInvoker(&queue);
        const long paintedBefore = table->GetCellsPainted();
        long ticks = 0;
        for (auto _ : state) {
            MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kScriptChanged, script);
            tick->Fire();
            // The view's delayed layout, then the paint the window would get.
            QApplication::processEvents();
            QPainter painter(&image);
            view->render(&painter);
            ++ticks;
        }
        state.counters["scenes"] = script->GetSceneCount();
        state.counters["rows"] = table->GetRowCount();
        state.counters["cells_painted"] =
            ticks > 0 ? static_cast<double>(table->GetCellsPainted() - paintedBefore) / static_cast<double>(ticks) : 0.0;
        if (table->GetRowCount() != script->GetSceneCount() || table->GetCellsPainted() == paintedBefore)
            state.SkipWithError("the table lost rows or painted nothing");
    }
    MQDisplayMgr::DeleteInstance();
}

BENCHMARK(BM_SceneTabPaintAfterBufferedTick)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The scene tab paints through Qt off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
