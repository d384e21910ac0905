// A script pane over a real script text with the SmartType manager and the
// script text's offer installed, the keys going through the pane's key
// handlers as the program's do, and preferences in a folder of the test.
#pragma once

#include "Common/WritingTools/MQSmartTypeMgrImp.h"

#include "Common/Editor/MQScriptPaneKeyHandlerFactory.h"
#include "Common/Editor/tests/EditorTestSupport.h"

#include "Common/ScriptDocuments/MQDerivedListAdapter.h"
#include "Common/ScriptDocuments/MQSmartTypeOffer.h"

#include "Common/Foundation/MQKey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

class SmartTypeTest : public EditorTest {
public:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "mqsmarttypeXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mConfig = pattern;
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            mSavedConfig = old;
        ::setenv("XDG_CONFIG_HOME", mConfig.c_str(), 1);
        EditorTest::SetUp();
        NewScriptPane();
        manager = &MQSmartTypeMgrImp::Install();
        manager->Startup();
    }
    void TearDown() override
    {
        MQSmartTypeOffer::DeleteInstance();
        EditorTest::TearDown();
        if (mSavedConfig.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", mSavedConfig.c_str(), 1);
        std::filesystem::remove_all(mConfig);
    }
    // A window closing resets SmartType; the next script may even come at
    // the same address.
    void NewScriptPane()
    {
        if (manager != nullptr)
            manager->HideAndReset();
        NewScript();
        display->SetKeyHandlerFactory(std::make_unique<MQScriptPaneKeyHandlerFactory>(
            Text(), std::make_unique<MQNavigationKeyHandlerFactory>()));
    }
    // A script of the paragraphs, the caret at the offset (the end: -1).
    void Start(const std::vector<std::pair<std::string, std::string>>& paragraphs, std::int32_t caret = -1)
    {
        Script(paragraphs);
        const std::int32_t at = caret < 0 ? Text().GetTextLength() : caret;
        Select(at, at);
    }
    bool Press(std::uint32_t code, bool shift = false, bool command = false)
    {
        MQKeyEvent event = Key(code, command, false, shift);
        return display->EnterKey(event);
    }
    void Type(const std::string& characters)
    {
        for (const char c : characters) {
            MQKeyEvent event = Char(c);
            display->EnterKey(event);
        }
    }
    std::int32_t CaretAt() const { return Selection().start; }
    MQSPTextData& Data() { return Text().GetTextData(); }
    static std::vector<MQNameObject> Names(std::initializer_list<const char*> names)
    {
        std::vector<MQNameObject> out;
        for (const char* name : names)
            out.emplace_back(name);
        return out;
    }
    static std::vector<MQCharacter> Cast(std::initializer_list<const char*> names)
    {
        std::vector<MQCharacter> out;
        for (const char* name : names)
            out.emplace_back(name);
        return out;
    }
    template <class List>
    static std::vector<std::string> NamesOf(const List& list)
    {
        std::vector<std::string> out;
        for (const auto& item : list)
            out.push_back(item.GetName());
        return out;
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> out;
        for (const MQSmartTypeListItem& item : manager->GetWindow()->GetItems())
            out.push_back(item.GetDisplayString());
        return out;
    }
    std::string Selected() const { return manager->GetWindow()->GetSelectedItem().GetName(); }
    bool PopupShown() const { return manager->GetWindow()->IsVisible(); }
    // The text drawn after the caret; empty when none is.
    std::string Ghost() const
    {
        const MQSmartTypeSuggestion& shown = manager->GetSuggestion();
        return shown.shown ? shown.ghost : std::string();
    }

    MQSmartTypeMgrImp* manager = nullptr;

private:
    std::string mConfig;
    std::string mSavedConfig;
};
