// A fixture for the spelling tests: the Hunspell engine over the system's
// en_US dictionary and thesaurus, a private preferences folder and user
// folder for each test, manual timers, and text objects on the engine's
// null platform.
#pragma once

#include "Common/WritingTools/tests/MQTestSpellingEngine.h"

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
#include <stdexcept>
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
        mEngine = std::make_unique<MQTestSpellingEngine>();
        MQTelaTextFixture::SetUp();
    }
    void TearDown() override
    {
        text.reset();
        mEngine.reset();
    }

    MQHunspellEngine& InstallEngine() { return mEngine->Install(); }
    MQHunspellEngine& Engine() { return mEngine->Engine(); }
    std::filesystem::path UserFolder() const { return mEngine->UserFolder(); }
    std::filesystem::path DictionaryFolder() const { return mEngine->DictionaryFolder(); }
    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

private:
    std::unique_ptr<MQTestSpellingEngine> mEngine;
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
