/*
 * Checks the exception classes from three sides: the message and code they carry, which handlers
 * catch them, and the sentence that DescribeFailure makes of them for the user. File kinds share
 * MQFileException as a base, so one handler can take them all. Assertions stand apart and pass
 * handlers for MQException and std::exception.
 */
#include "Common/Foundation/MQException.h"

#include <gtest/gtest.h>

namespace {

TEST(MQException, KindsCarryMessageAndCode)
{
    struct Case {
        const char* name;
        // Held by value, so a derived exception is cut down to its MQException part. Message and
        // code must therefore survive in the base class.
        MQException ex;
        const char* message;
        int code;
    };
    // A code alone gives the message "File error", and a message alone gives the code 0.
    // MQFileVersionException has its own message only when built without a code.
    const Case cases[] = {
        {"plain", MQException("Corrupted file", 7), "Corrupted file", 7},
        {"fileFromCode", MQFileException(-43), "File error", -43},
        {"fileFromMessage", MQFileException(std::string("Cannot open")), "Cannot open", 0},
        {"pathNotFound", MQPathNotFoundException(-120), "File error", -120},
        {"diskFull", MQDiskFullException(-34), "File error", -34},
        {"versionBare", MQFileVersionException(), "File version error", 0},
        {"versionCode", MQFileVersionException(-39), "File error", -39},
        {"unimplemented", MQUnimplementedException("Not here"), "Not here", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ex.GetMessage(), c.message);
        EXPECT_EQ(c.ex.GetCode(), c.code);
    }
}

TEST(MQException, FileKindsCaughtByTheirBases)
{
    try {
        throw MQFileException(-43);
    } catch (const std::exception& e) {
        // what() does not return the message, so a handler that wants the text has to call
        // GetMessage.
        EXPECT_STRNE(e.what(), "File error");
    }
    auto caughtAsFile = [](auto&& thrower) {
        try {
            thrower();
        } catch (const MQFileException&) {
            return true;
        } catch (...) {
        }
        return false;
    };
    EXPECT_TRUE(caughtAsFile([] { throw MQPathNotFoundException(-43); }));
    EXPECT_TRUE(caughtAsFile([] { throw MQDiskFullException(-34); }));
    EXPECT_TRUE(caughtAsFile([] { throw MQFileVersionException(); }));
}

TEST(MQException, WhatTheUserIsToldAboutAFailure)
{
    struct Case {
        const char* name;
        // A reference, unlike the value in the first table: DescribeFailure tells the kinds apart,
        // and a copy would lose the derived type.
        const MQException& failure;
        const char* told;
    };
    // These are named objects because the table only refers to them and they must outlive it.
    const MQDiskFullException full("File error", -34, "/home/u/a.prefs");
    const MQPathNotFoundException missing(-120);
    const MQFileException coded(-36);
    const MQFileException permission(-54);
    const MQFileException locked(-44);
    const MQFileException tooLong(-37);
    const MQFileException worded(std::string("Cannot open"));
    const MQException plain("Corrupted file");
    // The kind decides first for a full disk or a missing folder. Among plain file errors -54, -44
    // and -37 have sentences of their own, while -36 falls to the general one that shows the
    // number. A failure built from a message alone is told in that message.
    const Case cases[] = {
        {"full disk", full, "The disk is full."},
        {"missing folder", missing, "The folder does not exist."},
        {"file code", coded, "The file could not be written (error -36)."},
        {"no permission", permission,
         "The file or its folder is locked, or you don't have permission to write there."},
        {"locked disk", locked, "The disk is locked."},
        {"name too long", tooLong, "The name is too long."},
        {"file message", worded, "Cannot open"},
        {"other", plain, "Corrupted file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DescribeFailure(c.failure), c.told);
    }
    EXPECT_EQ(full.GetNativePath(), "/home/u/a.prefs");
    EXPECT_EQ(coded.GetNativePath(), "");
}

TEST(MQException, AssertPassesOrdinaryHandlers)
{
    bool caughtByOrdinary = false;
    bool caughtByCatchAll = false;
    try {
        try {
            // The false condition must raise something that neither inner handler takes, so that
            // code which recovers from ordinary errors does not swallow a failed assertion. Only
            // the outer catch-all sees it.
            MQ_ASSERT(1 + 1 == 3);
        } catch (const MQException&) {
            caughtByOrdinary = true;
        } catch (const std::exception&) {
            caughtByOrdinary = true;
        }
    } catch (...) {
        caughtByCatchAll = true;
    }
    EXPECT_FALSE(caughtByOrdinary);
    EXPECT_TRUE(caughtByCatchAll);
}

TEST(MQException, AssertCopyKeepsFileAndLine)
{
    const MQAssert original(42, __FILE__);
    const MQAssert copy = original; // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_EQ(copy.GetFile(), original.GetFile());
    EXPECT_EQ(copy.GetLine(), 42);
    EXPECT_EQ(copy.GetMessage(), "Assertion failed");
    EXPECT_EQ(copy.GetCode(), 0);
}

} // namespace
