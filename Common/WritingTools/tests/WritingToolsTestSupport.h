// A fixture for the spelling tests: the Hunspell engine over the system's
// en_US dictionary and thesaurus, a private preferences folder and user
// folder for each test, manual timers, and text objects on the engine's
// null platform.
#pragma once

#include "Common/WritingTools/MQHunspellEngine.h"

#include "TelaText/Common/tests/MQTelaTestSupport.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQPrefsDataStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

inline void PrintTo(const MQSpellResult& result, std::ostream* out)
{
    *out << ToString(result);
}

class MQSpellingFixture : public MQTelaTextFixture {
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "mqspellXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            mSavedConfig = old;
            mHadConfig = true;
        }
        ::setenv("XDG_CONFIG_HOME", (mFolder / "config").c_str(), 1);
        std::filesystem::create_directories(mFolder / "config");
        InstallEngine();
        MQTelaTextFixture::SetUp();
    }
    void TearDown() override
    {
        text.reset();
        MQSpellCheckEngineImp::DeleteInstance();
        ResetSpellCheckEngineStart();
        if (mHadConfig)
            ::setenv("XDG_CONFIG_HOME", mSavedConfig.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(mFolder);
    }

    // A fresh engine, as a program start makes it.
    MQHunspellEngine& InstallEngine()
    {
        MQSpellCheckEngineImp::DeleteInstance();
        ResetSpellCheckEngineStart();
        auto made = std::make_unique<MQHunspellEngine>(
            std::vector<std::filesystem::path>{mFolder / "dictionaries", "/usr/share/hunspell", "/usr/share/mythes"},
            UserFolder());
        MQHunspellEngine& engine = *made;
        MQSpellCheckEngineImp::SetInstance(std::move(made));
        StartSpellCheckEngine();
        return engine;
    }
    MQHunspellEngine& Engine() { return static_cast<MQHunspellEngine&>(*MQSpellCheckEngineImp::GetInstance()); }
    std::filesystem::path UserFolder() const { return mFolder / "user"; }
    std::filesystem::path DictionaryFolder() const { return mFolder / "dictionaries"; }
    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

private:
    std::filesystem::path mFolder;
    std::string mSavedConfig;
    bool mHadConfig = false;
};

// Counts the notifications of one name on the process centre.
class MQNotificationCount : public MQObserver {
public:
    explicit MQNotificationCount(const char* name) : mName(name)
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(name));
    }
    ~MQNotificationCount() override { MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString(mName)); }
    void Notify(const MQNotification&) override { ++count; }
    int count = 0;

private:
    const char* mName;
};
