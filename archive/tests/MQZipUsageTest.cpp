// The command line of MQZip: which arguments show the usage text.
#include "archive/tests/ArchiveTestSupport.h"

#include <gtest/gtest.h>

using namespace mqziptest;

namespace {

// Both tests run the tool in a scratch folder and compare its whole output, its exit status and
// the names left in that folder. Each is a table of cases that share one folder, so the check of
// the names after each run also shows that the next case starts from the same state. Output is
// compared exactly, down to tabs and newlines.
const char* const kUsage = "MQZip: -[cd] source [destination]\n\t-d\tdecompress\n\t-c\tcompress\n";

TEST(MQZipUsage, ShowsTheUsageTextAndSucceeds)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"no arguments", {}},
        {"only a mode", {"-c"}},
        {"decompress without an archive", {"-d"}},
        {"help", {"-h"}},
        {"help wins over a source", {"-h", "Update", "out.zip"}},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        // The checks below do not stop the loop when they fail, so the trace is what tells which
        // case a failure belongs to.
        SCOPED_TRACE(c.name);
        RunResult run = runMQZip(c.args, scratch.path());
        EXPECT_EQ(run.output, kUsage);
        EXPECT_EQ(run.status, 0);
        // Nothing is packed or expanded.
        EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{});
    }
}

TEST(MQZipUsage, MissingInputsGiveTheirMessagesAndStatusOne)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string output;
    } cases[] = {
        {"source to pack", {"-c", "nothere"}, "Compress Build: Traverse -> nothere\n"},
        {"source to pack with a destination", {"-c", "nothere", "out.zip"},
         "Compress Build: Traverse -> nothere\n"},
        {"dangling link as source", {"-c", "dangling"}, "Compress Build: Traverse -> dangling\n"},
        {"archive to expand", {"-d", "nothere.zip", "out"},
         "Decompress Archive: In -> nothere.zip\ncannot find input file, aborting\n"},
    };
    ScratchFolder scratch;
    // The link's target is never created, so the name exists in the folder while nothing can be
    // read through it.
    makeTree(scratch.path(), {{'l', "dangling", "nowhere"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult run = runMQZip(c.args, scratch.path());
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.status, 1);
        // Only the link may remain: an out.zip or an out folder left by a failed run would show up
        // here.
        EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"dangling"});
    }
}

} // namespace
