// A real script on the Qt text engine for the desktop editor's tests, with
// the notification counter and the held-modifier event system of the core
// editor's tests.
#pragma once

#include "Common/Editor/tests/EditorTestSupport.h"

#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/MCTelaTextView.h"

#include "TelaText/Desktop/MCTelaGraphics.h"
#include "TelaText/Desktop/TeQtPlatform.h"

#include "Desktop/Framework/MCGraphicsFactory.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"

#include "Common/Framework/MQFrameworkPrefKeys.h"

#include "Common/Foundation/MQPreference.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <unistd.h>

#include <string>
#include <vector>

class DesktopScriptTest : public ScriptTextTest {
public:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MCGraphicsFactory::Install();
        MQTextEngine::Start(&TeInstallQtPlatform());
        MCTelaFactory::Install();
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }

    void SetUp() override
    {
        ScriptTextTest::SetUp();
        // Takes the place of any script the base setup left in this pointer, and is bound to the
        // undo manager that TearDown empties.
        script = std::make_unique<MQScript>(&undo);
        Text().SetPageRect(MQRect(0, 0, 612, 3000));
        auto held = std::make_unique<HeldModifiers>();
        // The raw pointer is kept before the move gives ownership away; it is good until TearDown
        // deletes the event system instance.
        modifiers = held.get();
        MQEventSystem::SetInstance(std::move(held));
        MQSmartTypeMgr::SetInstance(std::make_unique<RecordingSmartType>());
        failures.clear();
        MQTelaText::SetFailureReporter([this](const std::string& what) { failures.push_back(what); });
    }
    void TearDown() override
    {
        // The reporter captures this fixture, so it must go first: a later report would write into
        // a dead vector.
        MQTelaText::SetFailureReporter(nullptr);
        undo.ClearUndo();
        undo.ClearRedo();
        MQSmartTypeMgr::DeleteInstance();
        MQEventSystem::DeleteInstance();
        ScriptTextTest::TearDown();
    }

    MQRange Selection() const { return script->GetText().SelectionRange(); }
    // The element type of every paragraph, in order.
    std::vector<std::int32_t> ElementTypes()
    {
        std::vector<std::int32_t> types;
        // The walk starts at offset 0 and stops at a negative answer, so even an empty text gives
        // one entry.
        for (std::int32_t s = 0; s >= 0; s = Text().NextParagraphStart(s)) {
            const MQElement* e = Text().FindElementAt(MQRangeSpec(s));
            // A paragraph without an element gives 0, which keeps list positions in step with
            // paragraph positions.
            types.push_back(e != nullptr ? e->GetType() : 0);
        }
        return types;
    }
    // The mask drops alpha, so 0xFFFFFFFF is blank while a faint edge pixel such as 0xFFFEFEFE
    // counts as ink.
    static int InkedPixels(const QImage& image)
    {
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
        return inked;
    }

    MQUndoMgr undo;
    HeldModifiers* modifiers = nullptr;
    std::vector<std::string> failures;
};

// The preferences live in a folder of the test's own.
class PreferenceFolder {
public:
    // The process id in the name keeps test programs running at the same time out of one another's
    // folder.
    PreferenceFolder()
        : mHome(std::filesystem::temp_directory_path() / ("mq-text-view-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(mHome);
        ::setenv("XDG_CONFIG_HOME", mHome.c_str(), 1);
    }
    ~PreferenceFolder() { std::filesystem::remove_all(mHome); }
    static void SetMimicsWord(bool on)
    {
        MQPreference().SetBool(MQString(MQFrameworkPrefKeys::kNavigationKeysMimicWord), on);
    }

private:
    std::filesystem::path mHome;
};

// Two views of the script, one above the other in an active window, as a
// split window shows them; the first has the focus.
class TwoTextViewTest : public DesktopScriptTest {
public:
    void SetUp() override
    {
        DesktopScriptTest::SetUp();
        window.resize(900, 700);
        first = new MCTelaTextView(&window);
        first->setGeometry(0, 0, 800, 340);
        second = new MCTelaTextView(&window);
        second->setGeometry(0, 350, 800, 340);
        for (MCTelaTextView* view : {first, second})
            view->SetTheTelaText(script->GetTextPtr());
        window.show();
        window.activateWindow();
        // A widget gets the keyboard focus only in an active window, hence the wait. On a timeout
        // the assertion leaves SetUp here and the test body is skipped.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
    }
    void TearDown() override
    {
        // Deleting a child also takes it out of its parent, so the window does not delete the
        // views again later.
        delete first;
        delete second;
        DesktopScriptTest::TearDown();
    }

    // Declared before the window, so the folder is set up before the window exists and removed
    // after it is gone.
    PreferenceFolder preferences;
    QWidget window;
    MCTelaTextView* first = nullptr;
    MCTelaTextView* second = nullptr;
};
