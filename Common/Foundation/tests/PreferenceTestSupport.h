// Helpers of the preference tests: a private configuration folder per test,
// and child processes that run one test of the same program.
#pragma once

#include "Common/Foundation/MQFilePreference.h"
#include "Common/Foundation/MQPreferencesFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace preftest {

// XDG_CONFIG_HOME points at a fresh folder for the length of each test.
class ConfigFolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            mSaved = old;
        mHadSaved = std::getenv("XDG_CONFIG_HOME") != nullptr;
        std::string pattern = ::testing::TempDir() + "mqconfigXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        ::setenv("XDG_CONFIG_HOME", mFolder.c_str(), 1);
    }
    void TearDown() override
    {
        if (mHadSaved)
            ::setenv("XDG_CONFIG_HOME", mSaved.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(mFolder);
    }

    const std::string& Folder() const { return mFolder; }
    // The file of the application's domain in the test's folder.
    std::string PrefsPath() const
    {
        return MQFilePreference(MQPreferencesFactory::GetInstance()->GetApplicationId()).GetPath();
    }

private:
    std::string mFolder;
    std::string mSaved;
    bool mHadSaved = false;
};

// Starts this test program again with only the named test and one more
// environment variable; answers its process id.
inline pid_t SpawnTest(const std::string& test, const std::string& variable)
{
    std::string filter = "--gtest_filter=" + test;
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv{exe.data(), filter.data(), nullptr};
    std::vector<std::string> env{variable};
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// The child's exit status, or -1 when it did not end normally.
inline int WaitForTest(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace preftest
