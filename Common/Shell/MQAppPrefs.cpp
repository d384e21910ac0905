// The application preferences record.
#include "Common/Shell/MQAppPrefs.h"

#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/MQPrefsDataStore.h"
#include "Common/Framework/MQUsageEventSender.h"

// Keeps one shared preferences object that is built with defaults, loaded on the first Get and
// written back by Save. Most settings travel as one record through Read and Write, while the
// default template and the alternates flag are separate preferences. The constructor already looks
// for a template on disk, and Load replaces it when a stored one exists.
MQAppPrefs::MQAppPrefs() : mDefaultTemplate(FindDefaultTemplate()) {}

MQAppPrefs::~MQAppPrefs() = default;

namespace {

std::unique_ptr<MQAppPrefs>& TheObject()
{
    static std::unique_ptr<MQAppPrefs> prefs;
    return prefs;
}

} // namespace

MQAppPrefs& MQAppPrefs::Get()
{
    std::unique_ptr<MQAppPrefs>& prefs = TheObject();
    if (!prefs) {
        prefs = std::make_unique<MQAppPrefs>();
        prefs->Load();
    }
    return *prefs;
}

// References obtained from Get are dangling after this, so callers must fetch the object again.
void MQAppPrefs::Reset() { TheObject().reset(); }

std::shared_ptr<MQFileSpec> MQAppPrefs::FindDefaultTemplate()
{
    try {
        const MQDirectory templates = MQDirectoryFactory::GetInstance()->GetTemplatesDirectory();
        // The "Scripts" subfolder comes first and therefore wins when both folders hold the file.
        for (const MQDirectory& folder : {templates.GetSubdirectory("Scripts"), templates}) {
            MQFileSpec file(folder.GetDirectorySpec(), kDefaultTemplateName);
            if (file.Exists())
                return std::make_shared<MQFileSpec>(std::move(file));
        }
    } catch (const MQException&) {
        // No templates folder: there is no default template.
    }
    return nullptr;
}

void MQAppPrefs::Load()
{
    if (MQPrefsDataStore* store = MQPrefsDataStore::GetInstance())
        store->Load(*this, kAppPrefsKey);
    MQPreference prefs;
    MQFileSpec stored;
    prefs.GetFile(kPrefDefaultTemplate, stored);
    // An empty spec means that no template was stored; the one found by the constructor then
    // stays.
    if (!stored.IsEmpty())
        mDefaultTemplate = std::make_shared<MQFileSpec>(stored);
    prefs.GetBool(kPrefAltsShown, mAltsShown);
}

void MQAppPrefs::Save() const
{
    MQPrefsDataStore::GetInstance()->Save(*this, kAppPrefsKey);
    MQPreference prefs;
    // A template that no longer exists is not written, which leaves the stored preference as it
    // was.
    if (mDefaultTemplate && mDefaultTemplate->Exists())
        prefs.SetFile(kPrefDefaultTemplate, *mDefaultTemplate);
    prefs.SetBool(kPrefAltsShown, mAltsShown);
}

void MQAppPrefs::Read(MQIStream& stream)
{
    // These two only take up the constant values that Write puts between the settings; what is
    // read into them is dropped.
    bool constantFlag = true;
    int32_t constantZero = 0;
    // The record has no field names, so order and types must match Write exactly; a field moved in
    // one method must move in the other.
    stream >> mSettingA >> mSettingB >> mElementShortcutKeys >> mSettingC >> mSettingD >> constantFlag >> mSettingE
           >> constantFlag >> mSettingF >> mSettingG >> mSettingH;
    stream.ReadObject(mPrinterConfig);
    stream >> constantZero >> mSettingI >> mSettingJ >> mAutoCapitalize >> mMigrateUserFiles >> mCheckForUpdatesDefault
           >> mStoryMapShown;
}

void MQAppPrefs::Write(MQOStream& stream) const
{
    // The two literal true values and the zero further down hold fixed places that Read steps
    // over.
    stream << mSettingA << mSettingB << mElementShortcutKeys << mSettingC << mSettingD << true << mSettingE << true
           << mSettingF << mSettingG << mSettingH;
    stream.WriteObject(mPrinterConfig);
    stream << int32_t{0} << mSettingI << mSettingJ << mAutoCapitalize << mMigrateUserFiles << mCheckForUpdatesDefault
           << mStoryMapShown;
}

bool MQAppPrefs::ToggleAltsShown()
{
    // Logged before the flip, because the event is named after the state being left.
    SendUsageEvent(mAltsShown ? "HideAlts" : "ShowAlts");
    mAltsShown = !mAltsShown;
    return mAltsShown;
}

bool MQAppPrefs::GetNavigationKeysMimicWord()
{
    // This value stands when no preference has been stored.
    bool value = true;
    MQPreference().GetBool(kPrefNavigationKeysMimicWord, value);
    return value;
}

void MQAppPrefs::SetNavigationKeysMimicWord(bool value)
{
    MQPreference().SetBool(kPrefNavigationKeysMimicWord, value);
}

bool MQAppPrefs::GetAutoCheckForUpdates() const
{
    // The record's flag is the starting value, and a stored preference overrides it.
    bool value = mCheckForUpdatesDefault;
    MQPreference().GetBool(kPrefAutoCheckForUpdates, value);
    return value;
}

void MQAppPrefs::SetAutoCheckForUpdates(bool value)
{
    MQPreference().SetBool(kPrefAutoCheckForUpdates, value);
}
