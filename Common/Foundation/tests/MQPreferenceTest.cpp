/*
 * Checks the typed preference calls against the file they end up in. Tests store through
 * MQPreference and compare the raw entries, or plant raw entries and read them back through the
 * getters, which report by leaving or changing the caller's variable. The raw side goes through
 * MQPreferenceFile on the same path, so both views share one file in the fixture's folder. Further
 * tests cover the text form of window frames, feature switches, grouped writes that either reach
 * the file together or not at all, and how the application id becomes the file's name.
 */
#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQFilePreference.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/MQPreferenceFile.h"
#include "Common/Foundation/MQPreferencesFactory.h"
#include "Common/Framework/MQColor.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

using preftest::ConfigFolderFixture;

// Gives the tests a second way to the preference file that passes by MQPreference, so stored forms
// can be seen and odd ones planted.
class MQPreferenceTest : public ConfigFolderFixture {
protected:
    // Reads the file afresh on each call, so a result kept in a variable serves as a snapshot to
    // compare with later.
    MQPreferenceFile::Values Stored() const { return MQPreferenceFile(PrefsPath()).Read(); }
    // Puts in an entry of any shape, including ones the typed setters would not produce for that
    // key.
    void StoreRaw(const std::string& key, MQPrefValue value) const { MQPreferenceFile(PrefsPath()).Set(key, value); }
};

// The getters return nothing useful here: a caller puts its default into the variable first, and a
// missing key leaves it there. Each variable therefore starts with a value that differs from an
// empty one, apart from the file and the folder, which start empty and must stay so.
TEST_F(MQPreferenceTest, GettersKeepTheDefaultUntilAValueIsStored)
{
    MQPreference prefs;
    bool flag = true;
    int32_t number = 100;
    MQString text("default");
    MQColor color(1, 2, 3);
    MQRect rect(1, 2, 3, 4);
    MQRect frame(5, 6, 7, 8);
    MQStringMap map{{"k", "v"}};
    std::string data = "keep";
    MQFileSpec file;
    MQDirectorySpec folder;
    prefs.GetBool(kPrefBackupActive, flag);
    prefs.GetInt(kPrefBackupMaximumFiles, number);
    prefs.GetString("Text", text);
    prefs.GetColor("Color", color);
    prefs.GetRect("Rect", rect);
    prefs.GetWindowFrame("Frame", frame);
    prefs.GetStringMap("Map", map);
    prefs.GetData("Data", data);
    prefs.GetFile(kPrefDefaultTemplate, file);
    prefs.GetDirectory(kPrefBackupDirectory, folder);
    EXPECT_TRUE(flag);
    EXPECT_EQ(number, 100);
    EXPECT_EQ(text, MQString("default"));
    EXPECT_EQ(color, MQColor(1, 2, 3));
    EXPECT_EQ(rect, MQRect(1, 2, 3, 4));
    EXPECT_EQ(frame, MQRect(5, 6, 7, 8));
    EXPECT_EQ(map, (MQStringMap{{"k", "v"}}));
    EXPECT_EQ(data, "keep");
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_TRUE(folder.IsEmpty());
    EXPECT_FALSE(prefs.HasKey(kPrefBackupActive));
    // Removing an unknown key has to be harmless and, like the reads above, must not create the
    // file.
    prefs.Remove("never stored");
    // Reading made nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(PrefsPath()));

    // Stores false while flag still holds true, so the read has to change the variable to pass.
    prefs.SetBool(kPrefBackupActive, false);
    prefs.GetBool(kPrefBackupActive, flag);
    EXPECT_FALSE(flag);
    EXPECT_TRUE(prefs.HasKey(kPrefBackupActive));
    prefs.Remove(kPrefBackupActive);
    EXPECT_FALSE(prefs.HasKey(kPrefBackupActive));
}

// Pins the layout on disk. Changing one of these forms would leave settings that users already
// have unreadable.
TEST_F(MQPreferenceTest, StoredFormsOfEachKind)
{
    MQPreference prefs;
    // Integers become four data bytes, lowest first: -2 is 0xFFFFFFFE and so is stored as FE FF FF
    // FF.
    prefs.SetInt(kPrefBackupMaximumFiles, -2);
    prefs.SetColor("Color", MQColor(65535, 0, 32768));
    prefs.SetRect("Rect", MQRect(10, 20, 300, 400));
    // Handed over with "b" first; the expected entry lists "a" first, and the comparison holds
    // because the order of a map's entries carries no meaning.
    prefs.SetStringMap("Map", {{"b", "2"}, {"a", "1"}});
    prefs.SetString("Caf\x8E", "r\x8Esum\x8E");  // Mac Roman e-acute
    prefs.SetString("C string", "plain");
    prefs.SetData("Data", std::string("\0\x01", 2));

    // Keys and text are converted from Mac Roman to UTF-8, so \x8E turns into C3 A9 in both.
    // Colours and rectangles become dictionaries of decimal text, while data bytes go in
    // unchanged.
    const MQPreferenceFile::Values expected = {
        {"Backup Maximum Files", MQPrefValue::MakeData(std::string("\xFE\xFF\xFF\xFF", 4))},
        {"Color", MQPrefValue::MakeDict({{"red", "65535"}, {"green", "0"}, {"blue", "32768"}})},
        {"Rect", MQPrefValue::MakeDict({{"X Position", "10"}, {"Y Position", "20"}, {"Width", "300"},
                                        {"Height", "400"}})},
        {"Map", MQPrefValue::MakeDict({{"a", "1"}, {"b", "2"}})},
        {"Caf\xC3\xA9", MQPrefValue::MakeString("r\xC3\xA9sum\xC3\xA9")},
        {"C string", MQPrefValue::MakeString("plain")},
        {"Data", MQPrefValue::MakeData(std::string("\0\x01", 2))},
    };
    EXPECT_EQ(Stored(), expected);

    int32_t number = 0;
    // Reading goes the other way: the four bytes give -2 again, and the Mac Roman key finds the
    // entry stored under its UTF-8 name.
    prefs.GetInt(kPrefBackupMaximumFiles, number);
    EXPECT_EQ(number, -2);
    MQString text;
    prefs.GetString("Caf\x8E", text);
    EXPECT_EQ(text, MQString("r\x8Esum\x8E"));
}

// Two kinds of mismatch behave differently. An entry of the wrong type, or one too short, leaves
// the caller's value as it was. An entry of the right type with bad contents is read as far as it
// goes, and replaces the value.
TEST_F(MQPreferenceTest, ValuesOfAnotherShapeLeaveTheOutValueAlone)
{
    StoreRaw("Color", MQPrefValue::MakeString("red"));
    StoreRaw("Rect", MQPrefValue::MakeData("1234"));
    StoreRaw("Short Int", MQPrefValue::MakeData(std::string("\x01\x02", 2)));
    // One byte too many is accepted: the first four, 07 00 00 00, give 7 and the trailing FF is
    // ignored. Two bytes, as in the entry above, are too few and count as no value.
    StoreRaw("Long Int", MQPrefValue::MakeData(std::string("\x07\x00\x00\x00\xFF", 5)));
    StoreRaw("Text As Data", MQPrefValue::MakeData("abc"));
    StoreRaw("Map As Text", MQPrefValue::MakeString("a=b"));
    StoreRaw("Bool As Text", MQPrefValue::MakeString("true"));
    StoreRaw("Frame Too Short", MQPrefValue::MakeString("1 2 3"));
    StoreRaw("Frame Not Numbers", MQPrefValue::MakeString("a b c d"));
    StoreRaw("Green Missing", MQPrefValue::MakeDict({{"red", "5"}, {"blue", "6"}}));
    // Three ways a number can be bad: digits followed by letters, no digits at all, and a value
    // too large for 32 bits.
    StoreRaw("Junk Numbers", MQPrefValue::MakeDict({{"red", "12abc"}, {"green", "x"}, {"blue", "99999999999"}}));
    // A single character for which Mac Roman has no letter.
    StoreRaw("No Mac Roman", MQPrefValue::MakeString("\xE6\x97\xA5"));

    MQPreference prefs;
    MQColor color(1, 2, 3);
    prefs.GetColor("Color", color);
    EXPECT_EQ(color, MQColor(1, 2, 3));
    MQRect rect(1, 2, 3, 4);
    prefs.GetRect("Rect", rect);
    EXPECT_EQ(rect, MQRect(1, 2, 3, 4));
    int32_t number = 9;
    prefs.GetInt("Short Int", number);
    EXPECT_EQ(number, 9);
    // number still holds 9 from the call before, so 7 can only come from the stored bytes.
    prefs.GetInt("Long Int", number);
    EXPECT_EQ(number, 7);
    MQString text("kept");
    prefs.GetString("Text As Data", text);
    EXPECT_EQ(text, MQString("kept"));
    MQStringMap map;
    prefs.GetStringMap("Map As Text", map);
    EXPECT_TRUE(map.empty());
    bool flag = false;
    prefs.GetBool("Bool As Text", flag);
    EXPECT_FALSE(flag);
    MQRect frame(5, 6, 7, 8);
    prefs.GetWindowFrame("Frame Too Short", frame);
    // Two bad texts in a row, one with three numbers instead of four and one without numbers; the
    // frame must come through both untouched.
    prefs.GetWindowFrame("Frame Not Numbers", frame);
    EXPECT_EQ(frame, MQRect(5, 6, 7, 8));
    // The missing green reads as 0 and does not keep the 2 that color held, so (1, 2, 3) becomes
    // (5, 0, 6).
    prefs.GetColor("Green Missing", color);
    EXPECT_EQ(color, MQColor(5, 0, 6));
    // "12abc" gives 12 from its leading digits, "x" gives 0, and 99999999999 is held at INT32_MAX
    // instead of wrapping round.
    prefs.GetColor("Junk Numbers", color);
    EXPECT_EQ(color, MQColor(12, 0, INT32_MAX));
    // The type is right, so the result replaces "kept"; with its one character dropped in the
    // conversion, an empty string is left.
    prefs.GetString("No Mac Roman", text);
    EXPECT_EQ(text, MQString());
}

// GetStringMap merges instead of replacing. For "shared" the caller's "mine" beats the stored
// text, and "new" is added because the caller has no such key. A caller that wants just the stored
// entries must pass an empty map.
TEST_F(MQPreferenceTest, StringMapsOnlyAddMissingEntries)
{
    MQPreference prefs;
    prefs.SetStringMap("Map", {{"shared", "stored"}, {"new", "stored"}});
    MQStringMap map{{"shared", "mine"}};
    prefs.GetStringMap("Map", map);
    EXPECT_EQ(map, (MQStringMap{{"new", "stored"}, {"shared", "mine"}}));
}

TEST_F(MQPreferenceTest, FilesOnlyWhenTheyExistFoldersEndInASlash)
{
    MQPreference prefs;
    std::string existing = Folder() + "/template.mqxt";
    std::ofstream(existing) << "x";
    prefs.SetFile(kPrefDefaultTemplate, MQFileSpec(existing));
    // Setting a path that does not exist is ignored, and the earlier value stays in place; it
    // neither clears the key nor replaces it.
    prefs.SetFile(kPrefDefaultTemplate, MQFileSpec(Folder() + "/missing.mqxt"));
    MQFileSpec file;
    prefs.GetFile(kPrefDefaultTemplate, file);
    EXPECT_EQ(file.GetPath(), existing);

    prefs.SetDirectory(kPrefBackupDirectory, MQDirectoryFactory::GetInstance()->GetSpecForPath(Folder()));
    // The folder was given without a final slash and is stored with one; reading it back gives a
    // spec equal to the one made from the plain path.
    EXPECT_EQ(Stored()[kPrefBackupDirectory], MQPrefValue::MakeString(Folder() + "/"));
    MQDirectorySpec folder;
    prefs.GetDirectory(kPrefBackupDirectory, folder);
    EXPECT_EQ(folder, MQDirectoryFactory::GetInstance()->GetSpecForPath(Folder()));
}

// Stored by their native path, bytes as they are: a name Mac Roman cannot
// hold comes back; lines of older versions (the UTF-8 form of a Mac Roman
// path, or a file URL) read as before.
TEST_F(MQPreferenceTest, FilesAndFoldersKeepNamesOutsideMacRoman)
{
    const std::string scenes = Folder() + "/\xD0\xA1\xD1\x86\xD0\xB5\xD0\xBD\xD1\x8B"; // Cyrillic
    std::filesystem::create_directories(scenes);
    std::ofstream(scenes + "/film.mqx") << "x";
    MQPreference prefs;
    // The specs are made from native paths because these Cyrillic letters have no Mac Roman form
    // to pass through.
    prefs.SetFile(kPrefDefaultTemplate, MQFileSpec::FromNativePath(scenes + "/film.mqx"));
    prefs.SetDirectory(kPrefBackupDirectory, MQDirectorySpec::FromNativePath(scenes));
    EXPECT_EQ(Stored()[kPrefDefaultTemplate], MQPrefValue::MakeString(scenes + "/film.mqx"));
    EXPECT_EQ(Stored()[kPrefBackupDirectory], MQPrefValue::MakeString(scenes + "/"));

    MQFileSpec file;
    prefs.GetFile(kPrefDefaultTemplate, file);
    EXPECT_EQ(file.GetNativePath(), scenes + "/film.mqx");
    EXPECT_TRUE(file.Exists());
    MQDirectorySpec folder;
    prefs.GetDirectory(kPrefBackupDirectory, folder);
    // The slash that marks a folder in the file is taken off again in the native path.
    EXPECT_EQ(folder.GetNativePath(), scenes);
    EXPECT_TRUE(folder.Exists());

    struct Case {
        const char* name;
        std::string stored;
        std::string file;
    };
    const std::string cafe = Folder() + "/Caf\xC3\xA9";
    // Just the folder is created, not film.mqx inside it. The expected paths below still come
    // back, so reading a file preference does not depend on the file being there.
    std::filesystem::create_directories(cafe);
    const Case older[] = {
        {"a Mac Roman path as UTF-8", cafe + "/film.mqx", cafe + "/film.mqx"},
        {"a file URL", "file://" + Folder() + "/Caf%C3%A9/film.mqx", cafe + "/film.mqx"},
    };
    // Each older form is tried as a file and as a folder, and both have to lead to the same native
    // path, whether the accent was written as UTF-8 bytes or as %C3%A9.
    for (const Case& c : older) {
        SCOPED_TRACE(c.name);
        StoreRaw(kPrefDefaultTemplate, MQPrefValue::MakeString(c.stored));
        // Cuts off the name after the last slash but keeps the slash: ".../Caf%C3%A9/film.mqx"
        // becomes ".../Caf%C3%A9/", the form in which folders are stored.
        StoreRaw(kPrefBackupDirectory, MQPrefValue::MakeString(c.stored.substr(0, c.stored.rfind('/') + 1)));
        MQFileSpec oldFile;
        prefs.GetFile(kPrefDefaultTemplate, oldFile);
        EXPECT_EQ(oldFile.GetNativePath(), c.file);
        MQDirectorySpec oldFolder;
        prefs.GetDirectory(kPrefBackupDirectory, oldFolder);
        EXPECT_EQ(oldFolder.GetNativePath(), cafe);
    }
}

// A frame is saved as eight numbers, each followed by a space: the frame's x, y, width and height,
// then those of the screen it belongs to.
TEST_F(MQPreferenceTest, WindowFramesKeepTheirScreen)
{
    // The second screen starts where the first one ends, at x = 1440, so a frame at x = 1500
    // belongs to the second.
    const std::vector<MQRect> screens = {MQRect(0, 0, 1440, 878), MQRect(1440, 0, 1920, 1080)};
    struct Case {
        const char* name;
        MQRect frame;
        const char* text;
    };
    // A frame that touches neither screen is saved with the first one; its own negative position
    // is kept as it is.
    const Case cases[] = {
        {"first screen", MQRect(100, 50, 400, 300), "100 50 400 300 0 0 1440 878 "},
        {"second screen", MQRect(1500, 10, 400, 300), "1500 10 400 300 1440 0 1920 1080 "},
        {"off every screen", MQRect(-900, -50, 10, 20), "-900 -50 10 20 0 0 1440 878 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = MQFilePreference::FormatWindowFrame(c.frame, screens);
        EXPECT_EQ(text, c.text);
        MQRect back;
        // Parsing hands back the frame and not the screen, so this round trip covers the first
        // four numbers.
        EXPECT_TRUE(MQFilePreference::ParseWindowFrame(text, back));
        EXPECT_EQ(back, c.frame);
    }
    // With no screens known, the screen part is four zeros, which keeps the count of numbers at
    // eight.
    EXPECT_EQ(MQFilePreference::FormatWindowFrame(MQRect(1, 2, 3, 4), {}), "1 2 3 4 0 0 0 0 ");

    MQPreference prefs;
    prefs.SetWindowFrame("Frame", MQRect(100, 50, 400, 300));
    MQRect frame;
    prefs.GetWindowFrame("Frame", frame);
    EXPECT_EQ(frame, MQRect(100, 50, 400, 300));
}

// A switch counts as set when its name occurs anywhere in the stored text, with case respected. So
// "DATE" is found inside "UPDATER" while "updater" is not, and a new switch name must not be part
// of another one. The empty name is on even when nothing is stored.
TEST_F(MQPreferenceTest, FeatureSwitches)
{
    EXPECT_TRUE(HasFeatureSwitch(""));
    EXPECT_FALSE(HasFeatureSwitch("UPDATER"));
    MQPreference().SetString("FuS", "COLLAB UPDATER");
    EXPECT_TRUE(HasFeatureSwitch("UPDATER"));
    EXPECT_TRUE(HasFeatureSwitch("DATE"));
    EXPECT_FALSE(HasFeatureSwitch("updater"));
}

// A dialog's settings written together: the file is rewritten once at the
// end, reads on the handle see the pending values, a removal counts, and a
// failure inside stores nothing of it.
TEST_F(MQPreferenceTest, SettingsWrittenTogetherReachTheFileAtTheEnd)
{
    StoreRaw("Old", MQPrefValue::MakeBool(true));
    StoreRaw("Kept", MQPrefValue::MakeString("as it was"));
    const MQPreferenceFile::Values before = Stored();
    const MQPreference prefs;
    // The setters in the block are called on the same handle that opened it; that handle collects
    // the changes and answers reads from them until the block returns.
    prefs.WriteTogether([&] {
        prefs.SetBool("Flag", true);
        prefs.SetInt("Number", 7);
        prefs.SetString("Name", "Ann");
        prefs.Remove("Old");
        // Nothing has reached the file yet; the handle reads what it set.
        EXPECT_EQ(Stored(), before);
        bool flag = false;
        prefs.GetBool("Flag", flag);
        EXPECT_TRUE(flag);
        EXPECT_FALSE(prefs.HasKey("Old"));
        MQString kept;
        // "Kept" was not touched in the block, so a read has to fall through to what the file held
        // before.
        prefs.GetString("Kept", kept);
        EXPECT_EQ(kept.str(), "as it was");
    });
    // One snapshot taken after the block serves twice: it shows that the whole group arrived, and
    // it is the state the failing block below must leave behind.
    const MQPreferenceFile::Values after = Stored();
    EXPECT_EQ(after.count("Old"), 0U);
    ASSERT_EQ(after.count("Flag"), 1U);
    EXPECT_EQ(after.at("Flag"), MQPrefValue::MakeBool(true));
    EXPECT_EQ(after.count("Number"), 1U);
    EXPECT_EQ(after.count("Name"), 1U);
    EXPECT_EQ(after.count("Kept"), 1U);
    // Another handle sees them too.
    int32_t number = 0;
    MQPreference().GetInt("Number", number);
    EXPECT_EQ(number, 7);

    // The exception has to reach the caller as well as cancel the writes; swallowing it would hide
    // the failure from the dialog.
    EXPECT_THROW(prefs.WriteTogether([&] {
        prefs.SetBool("Lost", true);
        throw std::runtime_error("the dialog failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(Stored(), after);
    // A fresh handle is asked too, so that a pending value left over in the first one could not
    // hide the answer.
    EXPECT_FALSE(MQPreference().HasKey("Lost"));
}

TEST_F(MQPreferenceTest, DomainIsTheApplicationId)
{
    EXPECT_EQ(MQPreferencesFactory::GetInstance()->GetApplicationId(), MCCBundle().GetIdentifierText());
    // The id is used as the file name with ".prefs" added.
    EXPECT_EQ(MQFilePreference("com.example.Other").GetPath(), Folder() + "/com.example.Other.prefs");
    // An empty id must not lead to a nameless ".prefs" file, so some other name has to take its
    // place.
    EXPECT_NE(MQFilePreference("").GetPath(), Folder() + "/.prefs");
}

} // namespace
