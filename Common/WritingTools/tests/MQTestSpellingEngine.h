// The spelling engine of one test: Hunspell over the system's en_US
// dictionary and thesaurus, with a private preferences folder and user
// folder that go with it.
#pragma once

#include "Common/WritingTools/MQHunspellEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

// The engine of one test, over its own preferences and user folders; the
// folders go with it.
class MQTestSpellingEngine {
public:
    MQTestSpellingEngine()
    {
        std::string pattern = ::testing::TempDir() + "mqspellXXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        mFolder = pattern;
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            mSavedConfig = old;
            mHadConfig = true;
        }
        ::setenv("XDG_CONFIG_HOME", (mFolder / "config").c_str(), 1);
        std::filesystem::create_directories(mFolder / "config");
        Install();
    }
    MQTestSpellingEngine(const MQTestSpellingEngine&) = delete;
    MQTestSpellingEngine& operator=(const MQTestSpellingEngine&) = delete;
    ~MQTestSpellingEngine()
    {
        MQSpellCheckEngineImp::DeleteInstance();
        ResetSpellCheckEngineStart();
        if (mHadConfig)
            ::setenv("XDG_CONFIG_HOME", mSavedConfig.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }

    // A fresh engine, as a program start makes it.
    MQHunspellEngine& Install()
    {
        MQSpellCheckEngineImp::DeleteInstance();
        ResetSpellCheckEngineStart();
        auto made = std::make_unique<MQHunspellEngine>(
            std::vector<std::filesystem::path>{DictionaryFolder(), "/usr/share/hunspell", "/usr/share/mythes"},
            UserFolder());
        MQHunspellEngine& engine = *made;
        MQSpellCheckEngineImp::SetInstance(std::move(made));
        StartSpellCheckEngine();
        return engine;
    }
    MQHunspellEngine& Engine() { return static_cast<MQHunspellEngine&>(*MQSpellCheckEngineImp::GetInstance()); }
    std::filesystem::path UserFolder() const { return mFolder / "user"; }
    std::filesystem::path DictionaryFolder() const { return mFolder / "dictionaries"; }

private:
    std::filesystem::path mFolder;
    std::string mSavedConfig;
    bool mHadConfig = false;
};

