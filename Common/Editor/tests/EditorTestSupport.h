// A text display without a view for the editor's tests: it shows a real
// script text, counts its redraws and scroll reports, and records the
// notifications that panes post.
#pragma once

#include "Common/Editor/MQEditorNotificationNames.h"
#include "Common/Editor/MQKeyHandler.h"
#include "Common/Editor/MQKeyHandlerFactory.h"
#include "Common/Editor/MQTextDisplay.h"

#include "Common/WritingTools/MQSmartTypeMgr.h"
#include "Common/WritingTools/MQSpellCheckedTextPane.h"

#include "Common/ScriptDocuments/MQTextKeyEvent.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "TelaText/Common/tests/MQTestViewSurface.h"

#include "Common/Framework/MQUndoMgr.h"

#include "Common/Foundation/MQEventSystem.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class MQTestTextDisplay : public MQTextDisplay {
public:
    // The view is as large as the text's page, so the text is seen whole.
    explicit MQTestTextDisplay(MQTelaText* text)
        : surface(new MQTestViewSurface(MQRect(0, 0, 1000, 3000), MQPoint(0, 0))), mText(text)
    {
        BindPaintSurface();
    }

    MQPaintSurface GetPaintSurface() override { return surface; }
    void Redraw() override { ++redraws; }
    void NotifyScrolled() override { ++scrolledReports; }
    bool IsFirstResponder() const override { return firstResponder; }
    MQTelaText* GetTelaText() const override { return mText; }
    bool PerformApplicationCommandIfEnabled(MQCommandID command) override
    {
        applicationCommands.push_back(command);
        return applicationAnswer;
    }

    MQPaintSurface surface;
    int redraws = 0;
    int scrolledReports = 0;
    bool firstResponder = true;
    bool applicationAnswer = false;
    std::vector<MQCommandID> applicationCommands;

private:
    MQTelaText* mText;
};

// A display with the spelling part of the program's text panes.
class MQSpellingTestDisplay : public MQTestTextDisplay, public MQSpellCheckedTextPane {
public:
    using MQTestTextDisplay::MQTestTextDisplay;
};

// Counts notifications by name, for the subjects a test names.
class NotificationLog : public MQObserver {
public:
    NotificationLog(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            MQNotificationCenter::GetInstance().AddObserver(this, MQString(name), nullptr);
    }
    void Notify(const MQNotification& notification) override
    {
        posted.emplace_back(notification.GetName().str(), notification.GetSubject());
    }
    int Count(const std::string& name, const MQSubject* subject) const
    {
        int n = 0;
        for (const auto& [postedName, postedSubject] : posted)
            n += postedName == name && postedSubject == subject ? 1 : 0;
        return n;
    }
    void Clear() { posted.clear(); }

    std::vector<std::pair<std::string, const MQSubject*>> posted;
};

// Modifier keys held now, as the event system reports them.
class HeldModifiers : public MQEventSystem {
public:
    std::uint32_t GetModifierFlags() const override { return flags; }
    double GetDoubleClickInterval() const override { return 0.5; }
    std::uint32_t flags = 0;
};

// Records what the key handlers ask of SmartType.
class RecordingSmartType : public MQSmartTypeMgr {
public:
    bool HandleKey(MQTextKeyEvent& event) override
    {
        keys.push_back(event.GetKey().GetName().str());
        return takesKeys;
    }
    std::vector<std::string> keys;
    bool takesKeys = false;
};

// A script with undo, shown in a display without a view.
class EditorTest : public ScriptTextTest {
public:
    void SetUp() override
    {
        ScriptTextTest::SetUp();
        NewScript();
        auto held = std::make_unique<HeldModifiers>();
        modifiers = held.get();
        MQEventSystem::SetInstance(std::move(held));
        auto smart = std::make_unique<RecordingSmartType>();
        smartType = smart.get();
        MQSmartTypeMgr::SetInstance(std::move(smart));
    }
    // An empty script with undo in a new display; the old one's undo steps go
    // first, since a text must outlive them.
    void NewScript()
    {
        display.reset();
        undo.ClearUndo();
        undo.ClearRedo();
        script = std::make_unique<MQScript>(&undo);
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        display = std::make_unique<MQTestTextDisplay>(&Text());
        display->SetKeyHandlerFactory(
            std::make_unique<MQKeyHandlerFactory>(std::make_unique<MQNavigationKeyHandlerFactory>()));
    }
    void TearDown() override
    {
        display.reset();
        undo.ClearUndo();
        undo.ClearRedo();
        MQSmartTypeMgr::DeleteInstance();
        MQEventSystem::DeleteInstance();
        ScriptTextTest::TearDown();
    }

    void Select(std::int32_t start, std::int32_t end) { Text().SetSelection(MQRangeSpec(start, end), 0); }
    // Extended from the anchor to the moving end, in either direction.
    void SelectFrom(std::int32_t anchor, std::int32_t moving)
    {
        Select(anchor, anchor);
        Text().ExtendSelectionBy(moving - anchor, 0);
    }
    MQRange Selection() const { return script->GetText().SelectionRange(); }

    static MQKeyEvent Key(std::uint32_t code, bool command = false, bool option = false, bool shift = false)
    {
        return MQKeyEvent(command, option, shift, 0, MQKey(code));
    }
    static MQKeyEvent Char(char c, bool command = false, bool option = false, bool shift = false)
    {
        return MQKeyEvent(command, option, shift, 0, MQKey(static_cast<unsigned char>(c), 0));
    }
    MQDisplayPane* Pane() const { return display.get(); }

    MQUndoMgr undo;
    std::unique_ptr<MQTestTextDisplay> display;
    HeldModifiers* modifiers = nullptr;
    RecordingSmartType* smartType = nullptr;
};
