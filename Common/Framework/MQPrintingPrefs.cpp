// Printing options in the preferences.
#include "Common/Framework/MQPrintingPrefs.h"

#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/MQString.h"

// Moves the print choices between memory and the preference store. One shared instance is filled
// when first asked for, and edits to it stay in memory until Save writes the seven stored values
// together. The coloured text switch also has a static path past the instance: a job scope takes a
// snapshot of the stored value, and the static getter answers from it while the scope stands. The
// two Format Assistant switches skip the instance and go straight to the store.
MQPrintingPrefs::MQPrintingPrefs()
{
    Load();
}

MQPrintingPrefs& MQPrintingPrefs::Instance()
{
    static MQPrintingPrefs instance;
    return instance;
}

void MQPrintingPrefs::Reset()
{
    mPrintBackwards = false;
    mPrintColoredRevisions = false;
    mWhichPages = 0;
    mRevisionSet = 0;
    mSelectedRevisionName.clear();
    mPrintTitlePage = false;
    mPrintColoredText = false;
    mCharacterSides.clear();
    mTopOfPage = false;
    mRangeIsScenes = false;
}

void MQPrintingPrefs::Load()
{
    // Also drops unsaved edits and clears the three members that have no key, such as the selected
    // revision name.
    Reset();
    const MQPreference prefs;
    prefs.GetBool(kPrefPrintBackwards, mPrintBackwards);
    prefs.GetBool(kPrefPrintColoredText, mPrintColoredText);
    prefs.GetInt(kPrefPrintWhichPages, mWhichPages);
    prefs.GetInt(kPrefPrintRevisionSet, mRevisionSet);
    prefs.GetBool(kPrefPrintColoredRevisions, mPrintColoredRevisions);
    prefs.GetBool(kPrefPrintTitlePage, mPrintTitlePage);
    // GetString fills an MQString, so the text passes through a local that starts from the reset
    // value.
    MQString sides(mCharacterSides);
    prefs.GetString(kPrefPrintCharacterSides, sides);
    mCharacterSides = sides.str();
}

void MQPrintingPrefs::Save() const
{
    // One rewrite of the preference file for the whole dialog.
    const MQPreference prefs;
    prefs.WriteTogether([this, &prefs] {
        prefs.SetBool(kPrefPrintBackwards, mPrintBackwards);
        prefs.SetBool(kPrefPrintColoredText, mPrintColoredText);
        prefs.SetInt(kPrefPrintWhichPages, mWhichPages);
        prefs.SetInt(kPrefPrintRevisionSet, mRevisionSet);
        prefs.SetBool(kPrefPrintColoredRevisions, mPrintColoredRevisions);
        prefs.SetBool(kPrefPrintTitlePage, mPrintTitlePage);
        prefs.SetString(kPrefPrintCharacterSides, MQString(mCharacterSides));
    });
}

int32_t MQPrintingPrefs::WhichPagesFromCode(int32_t code)
{
    return code == 1 || code == 2 ? code : 0;
}

namespace {

// The switch as a running job read it: -1 outside a job.
int& PrintingPrefsJobColoredText()
{
    // Shared by every caller in the process; 0 and 1 are the switch off and on.
    static int colored = -1;
    return colored;
}

bool ReadPrintColoredText()
{
    bool colored = false;
    MQPreference().GetBool(kPrefPrintColoredText, colored);
    return colored;
}

} // namespace

bool MQPrintingPrefs::GetPrintColoredText()
{
    // A job's 0 is an answer too, so only -1 falls through to the preferences.
    const int job = PrintingPrefsJobColoredText();
    return job >= 0 ? job != 0 : ReadPrintColoredText();
}

// mOuter takes the value in force before the body replaces it, so scopes can nest: the end of an
// inner one brings back the outer job's 0 or 1, and the end of the outermost brings back -1.
// Scopes must therefore end in the reverse order of their start.
MQPrintingPrefs::ColoredTextForJob::ColoredTextForJob() : mOuter(PrintingPrefsJobColoredText())
{
    PrintingPrefsJobColoredText() = ReadPrintColoredText() ? 1 : 0;
}

MQPrintingPrefs::ColoredTextForJob::~ColoredTextForJob() { PrintingPrefsJobColoredText() = mOuter; }

bool MQPrintingPrefs::GetRunFormatAssistant()
{
    bool run = true;
    MQPreference().GetBool(kPrefPrintRunFormatAssistant, run);
    return run;
}

void MQPrintingPrefs::SetRunFormatAssistant(bool run)
{
    MQPreference().SetBool(kPrefPrintRunFormatAssistant, run);
}

bool MQPrintingPrefs::GetAskRunFormatAssistant()
{
    bool ask = true;
    MQPreference().GetBool(kPrefPrintRunFormatAssistantAsk, ask);
    return ask;
}

void MQPrintingPrefs::SetAskRunFormatAssistant(bool ask)
{
    MQPreference().SetBool(kPrefPrintRunFormatAssistantAsk, ask);
}
