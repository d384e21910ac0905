/*
 * Checks how whole objects are kept as data preferences. A small settings object is saved through
 * the shared store, which writes it as a length followed by its fields, and the tests compare the
 * bytes under its key or plant damaged ones. Loading reports through its result and must leave the
 * object alone when there is nothing usable. Beneath the store sits a stream on one key, tested by
 * itself: it reads the stored bytes when opened and writes them back only when told to save.
 */
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/MQPreferenceFile.h"
#include "Common/Foundation/MQPreferencesStreamIMP.h"
#include "Common/Foundation/MQPrefsDataStore.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"
#include "Common/Foundation/tests/StreamTestSupport.h"

#include "Common/Foundation/MQException.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using streamtest::Bytes;
using streamtest::Hex;

// A settings object like the autosave manager's: 2 + 4 + 2 + 4 + n bytes.
struct Settings : MQStreamObject {
    // These defaults differ from the values the tests store, so a field that was never loaded can
    // be told from one that was.
    bool enabled = true;
    int32_t interval = 15;
    bool ask = true;
    std::string name = "default";

    // Has to read the fields in the order Write puts them out, as nothing in the bytes names them.
    void Read(MQIStream& in) override
    {
        in >> enabled >> interval >> ask;
        in.ReadString(name);
    }
    void Write(MQOStream& out) const override
    {
        out << enabled << interval << ask;
        out.WriteString(name);
    }
};

class MQPrefsDataStoreTest : public preftest::ConfigFolderFixture {
protected:
    // Gives the raw bytes under a key, or an empty string if there are none, since GetData leaves
    // its argument alone in that case.
    std::string StoredData(const char* key) const
    {
        std::string bytes;
        MQPreference().GetData(key, bytes);
        return bytes;
    }
    MQPrefsDataStore& Store() { return *MQPrefsDataStore::GetInstance(); }
};

TEST_F(MQPrefsDataStoreTest, SavedValueIsTheObjectFramedByItsLength)
{
    Settings s;
    s.name = "";  // 2 + 4 + 2 + 4 = 12 bytes of data
    s.interval = 30;
    Store().Save(s, "AutO");
    // Read in groups, highest byte first: length 0000000C = 12, enabled 0001, interval 0000001E =
    // 30, ask 0001, name length 00000000. The length counts what follows it, not its own four
    // bytes.
    EXPECT_EQ(Hex(StoredData("AutO")), "00 00 00 0C 00 01 00 00 00 1E 00 01 00 00 00 00");

    Settings back;
    EXPECT_TRUE(Store().Load(back, "AutO"));
    EXPECT_EQ(back.interval, 30);
    EXPECT_EQ(back.name, "");
}

// The result tells whether the load went well, not whether the object changed: a length of FF FF
// FF FF, or -1, stands for a saved "no object" and gives true with the settings untouched.
TEST_F(MQPrefsDataStoreTest, LoadingNothingLeavesTheObjectAndTheDiskAlone)
{
    struct Case {
        const char* name;
        bool store;
        MQPrefValue value;
        bool loaded;
    };
    const Case cases[] = {
        {"nothing stored", false, {}, false},
        {"empty data", true, MQPrefValue::MakeData(""), false},
        {"not data", true, MQPrefValue::MakeString("00000010"), false},
        {"no object", true, MQPrefValue::MakeData(Bytes("FF FF FF FF")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.store)
            MQPreferenceFile(PrefsPath()).Set("AutO", c.value);
        // The whole file is compared in its encoded form, so a change to another key would be
        // noticed as well.
        std::string before = MQPreferenceFile::Encode(MQPreferenceFile(PrefsPath()).Read());
        Settings s;
        // 60 is not the default of 15, so resetting the object to its defaults would also be
        // caught.
        s.interval = 60;
        EXPECT_EQ(Store().Load(s, "AutO"), c.loaded);
        EXPECT_EQ(s.interval, 60);
        EXPECT_EQ(s.name, "default");
        EXPECT_EQ(MQPreferenceFile::Encode(MQPreferenceFile(PrefsPath()).Read()), before);
        // Clears the key so that a case does not find the value of the one before it.
        MQPreference().Remove("AutO");
    }
}

TEST_F(MQPrefsDataStoreTest, LoadNeverWritesAGoodValue)
{
    Settings s;
    s.interval = 5;
    MQMemObject block;
    {
        MQOStream out(block);
        // Produces the framed form that Save stores, without going near the preference file.
        out.WriteObject(s);
    }
    // Written by hand, so that no lock file exists yet: a load must not make one.
    std::filesystem::create_directories(Folder());
    std::ofstream(PrefsPath(), std::ios::binary)
        << MQPreferenceFile::Encode({{"AutO", MQPrefValue::MakeData(streamtest::Content(block))}});

    Settings back;
    EXPECT_TRUE(Store().Load(back, "AutO"));
    EXPECT_EQ(back.interval, 5);
    EXPECT_FALSE(std::filesystem::exists(PrefsPath() + ".lock"));

    // Opening the stream alone loads the stored bytes and does not mark them as changed.
    MQPreferencesStreamIMP unused("AutO");
    EXPECT_EQ(unused.GetLength(), static_cast<int32_t>(block.GetLength()));
    EXPECT_FALSE(unused.IsDirty());
}

// Start-up loads these values: damage must not stop the program, nor come
// back on every start.
TEST_F(MQPrefsDataStoreTest, DamagedValueKeepsTheDefaultsAndIsReplaced)
{
    // Read up to the name, whose length runs past the whole value.
    MQPreference().SetData("FmaP", Bytes("00 00 00 0C 00 00 00 00 00 05 00 00 7F FF FF FF"));
    // Traced, the value gives length 12, enabled 0000, interval 5, ask 0000, and then a name
    // length of 7FFFFFFF. Three fields are thus readable before the damage shows, and none of them
    // may end up in the object.
    Settings s;
    s.interval = 10;
    s.name = "mine";
    EXPECT_FALSE(Store().Load(s, "FmaP"));
    EXPECT_EQ(s.interval, 10);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.name, "mine");

    // The failed load has put the caller's current settings in place of the damaged value, so this
    // second load succeeds and brings 10 and "mine", not the defaults of 15 and "default".
    Settings next;
    EXPECT_TRUE(Store().Load(next, "FmaP"));
    EXPECT_EQ(next.interval, 10);
    EXPECT_EQ(next.name, "mine");
}

TEST_F(MQPrefsDataStoreTest, BackEndStoresOnlyOnAnExplicitSave)
{
    {
        // The inner block destroys the stream with unsaved bytes in it; being destroyed must not
        // count as a save.
        MQPreferencesStreamIMP backEnd("RcnT");
        backEnd.Write("abcd", 4);
        EXPECT_TRUE(backEnd.IsDirty());
    }
    EXPECT_FALSE(MQPreference().HasKey("RcnT"));

    MQPreferencesStreamIMP backEnd("RcnT");
    backEnd.Write("abcd", 4);
    // Goes back to offset 1 and writes over a single byte, so "abcd" becomes "aXcd" and the length
    // stays 4.
    backEnd.SetPosition(1);
    backEnd.Write("X", 1);
    backEnd.Save();
    EXPECT_FALSE(backEnd.IsDirty());
    EXPECT_EQ(StoredData("RcnT"), "aXcd");

    MQPreferencesStreamIMP again("RcnT");
    char bytes[8] = {};
    // Asking for 8 bytes when 4 are left returns the 4 there are, and is not an error.
    EXPECT_EQ(again.Read(bytes, 8), 4);
    EXPECT_EQ(std::string(bytes, 4), "aXcd");
}

TEST_F(MQPrefsDataStoreTest, SaveReportsAFailureToStore)
{
    // A folder in place of the preference file: nothing can replace it.
    std::filesystem::create_directories(PrefsPath());
    Settings s;
    // Unlike a load, which answers false for a damaged value, a save that cannot be stored must
    // throw, so the caller learns that the settings were not kept.
    EXPECT_THROW(Store().Save(s, "AutO"), MQFileException);
}

} // namespace
