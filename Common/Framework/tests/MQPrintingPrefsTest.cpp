// Printing options in a private preference folder.
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"
#include "Common/Framework/MQPrintingPrefs.h"

#include <gtest/gtest.h>

namespace {

class PrintingPrefsTest : public preftest::ConfigFolderFixture {};

TEST_F(PrintingPrefsTest, FreshPreferencesGiveTheResetValues)
{
    // Constructing the object loads the stored options, so with an empty store the fields show the
    // defaults.
    const MQPrintingPrefs prefs;
    EXPECT_FALSE(prefs.mPrintBackwards);
    EXPECT_FALSE(prefs.mPrintColoredText);
    EXPECT_EQ(prefs.mWhichPages, 0);
    EXPECT_EQ(prefs.mRevisionSet, 0);
    EXPECT_FALSE(prefs.mPrintColoredRevisions);
    EXPECT_FALSE(prefs.mPrintTitlePage);
    EXPECT_EQ(prefs.GetCharacterSides(), "");
    // The Format Assistant runs, after asking, until told otherwise.
    EXPECT_TRUE(MQPrintingPrefs::GetRunFormatAssistant());
    EXPECT_TRUE(MQPrintingPrefs::GetAskRunFormatAssistant());
}

// The "text in colour" switch as a page asks it: the stored value, and
// within a job the value stored when the job began; scopes nest.
TEST_F(PrintingPrefsTest, AJobReadsTheColouredTextSwitchOnce)
{
    const MQPreference stored;
    // Outside a job the getter reads the store on each call, so the change made on the next line
    // is seen at once.
    EXPECT_FALSE(MQPrintingPrefs::GetPrintColoredText());
    stored.SetBool(kPrefPrintColoredText, true);
    EXPECT_TRUE(MQPrintingPrefs::GetPrintColoredText());
    {
        // Takes the stored value, true, for as long as the object lives; the change to false below
        // therefore does not reach the running job.
        const MQPrintingPrefs::ColoredTextForJob job;
        stored.SetBool(kPrefPrintColoredText, false);
        EXPECT_TRUE(MQPrintingPrefs::GetPrintColoredText());
        {
            // The inner scope reads the store afresh and gets false, instead of inheriting true
            // from the outer one. When it ends, the outer value true applies again.
            const MQPrintingPrefs::ColoredTextForJob inner;
            EXPECT_FALSE(MQPrintingPrefs::GetPrintColoredText());
        }
        EXPECT_TRUE(MQPrintingPrefs::GetPrintColoredText());
    }
    EXPECT_FALSE(MQPrintingPrefs::GetPrintColoredText());
}

TEST_F(PrintingPrefsTest, TheSevenKeysSaveAndLoad)
{
    MQPrintingPrefs prefs;
    prefs.mPrintBackwards = true;
    prefs.mPrintColoredText = true;
    prefs.mWhichPages = 2;
    prefs.mRevisionSet = 4;
    prefs.mPrintColoredRevisions = true;
    prefs.mPrintTitlePage = true;
    // The byte outside ASCII checks that the text is stored and loaded without being converted on
    // the way.
    prefs.SetCharacterSides("Jos\x8E");
    // This name and the two settings after it differ from their defaults, so the check at the end
    // can show that Save leaves them out.
    prefs.mSelectedRevisionName = "Blue";
    prefs.mTopOfPage = true;
    prefs.SetRangeIsScenes(true);
    prefs.Save();

    // Reading the keys directly keeps this check independent of the loading code, which might
    // otherwise hide a wrong key used in both directions.
    const MQPreference stored;
    // The variables start with values other than the expected ones, so a read that delivers
    // nothing is noticed.
    bool flag = false;
    stored.GetBool(kPrefPrintBackwards, flag);
    EXPECT_TRUE(flag);
    int32_t number = 0;
    stored.GetInt(kPrefPrintRevisionSet, number);
    EXPECT_EQ(number, 4);
    MQString sides;
    stored.GetString(kPrefPrintCharacterSides, sides);
    EXPECT_EQ(sides, MQString("Jos\x8E"));

    const MQPrintingPrefs loaded;
    EXPECT_TRUE(loaded.mPrintBackwards);
    EXPECT_TRUE(loaded.mPrintColoredText);
    EXPECT_EQ(loaded.mWhichPages, 2);
    EXPECT_EQ(loaded.mRevisionSet, 4);
    EXPECT_TRUE(loaded.mPrintColoredRevisions);
    EXPECT_TRUE(loaded.mPrintTitlePage);
    EXPECT_EQ(loaded.GetCharacterSides(), "Jos\x8E");
    // What is not stored starts afresh.
    EXPECT_EQ(loaded.mSelectedRevisionName, "");
    EXPECT_FALSE(loaded.mTopOfPage);
    EXPECT_FALSE(loaded.IsRangeScenes());
}

TEST_F(PrintingPrefsTest, WhichPagesIsStoredAsGivenAndMappedOnlyWhenShown)
{
    // An unknown code survives loading as it is; a value written elsewhere is not lost just
    // because it cannot be shown.
    MQPreference().SetInt(kPrefPrintWhichPages, 7);
    EXPECT_EQ(MQPrintingPrefs().mWhichPages, 7);
    struct Case {
        int32_t code;
        int32_t shown;
    };
    // Codes 0, 1 and 2 stand for themselves, and anything else, below or above, is shown as 0.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{7, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(MQPrintingPrefs::WhichPagesFromCode(c.code), c.shown);
    }
}

TEST_F(PrintingPrefsTest, FormatAssistantSwitchesAreWrittenAtOnce)
{
    // The static setters write to the store themselves, so no Save call follows.
    MQPrintingPrefs::SetRunFormatAssistant(false);
    MQPrintingPrefs::SetAskRunFormatAssistant(false);
    bool run = true;
    MQPreference().GetBool(kPrefPrintRunFormatAssistant, run);
    EXPECT_FALSE(run);
    EXPECT_FALSE(MQPrintingPrefs::GetRunFormatAssistant());
    EXPECT_FALSE(MQPrintingPrefs::GetAskRunFormatAssistant());
    MQPrintingPrefs::SetAskRunFormatAssistant(true);
    EXPECT_TRUE(MQPrintingPrefs::GetAskRunFormatAssistant());
}

} // namespace
