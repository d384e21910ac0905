// The application-wide settings kept as one stream object ("AppP") in the
// preferences, with the default template and the alternates flag beside it,
// and the few settings read and written on their own.
#pragma once

#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Framework/MQPrinterConfig.h"

#include <cstdint>
#include <memory>

inline constexpr const char* kAppPrefsKey = "AppP";
inline constexpr const char* kPrefNavigationKeysMimicWord = "Navigation Keys Mimic Word";
inline constexpr const char* kPrefAutoCheckForUpdates = "Automatically check for updates";
inline constexpr const char* kDefaultTemplateName = "Screenplay.mqxt";

class MQAppPrefs : public MQStreamObject {
public:
    // Defaults only: nothing is read.
    MQAppPrefs();
    ~MQAppPrefs() override;

    // The one object, made and loaded on first use.
    static MQAppPrefs& Get();
    // Drops the object; the next Get loads it again (another user's
    // preferences, in tests).
    static void Reset();

    // Reads the record, the default template and the alternates flag. A
    // damaged record raises nothing: fields not read keep their defaults.
    void Load();
    // Writes them; raises MQFileException when they cannot be stored, and
    // then the previous record stays as it was.
    void Save() const;

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    // The templates folder's "Scripts/Screenplay.mqxt", else its
    // "Screenplay.mqxt"; empty when neither exists.
    static std::shared_ptr<MQFileSpec> FindDefaultTemplate();

    bool GetElementShortcutKeys() const { return mElementShortcutKeys; }
    void SetElementShortcutKeys(bool value) { mElementShortcutKeys = value; }
    int32_t GetSettingC() const { return mSettingC; }
    void SetSettingC(int32_t value) { mSettingC = value; }
    bool GetAutoCapitalize() const { return mAutoCapitalize; }
    void SetAutoCapitalize(bool value) { mAutoCapitalize = value; }
    bool GetMigrateUserFiles() const { return mMigrateUserFiles; }
    void SetMigrateUserFiles(bool value) { mMigrateUserFiles = value; }
    bool GetCheckForUpdatesDefault() const { return mCheckForUpdatesDefault; }
    void SetCheckForUpdatesDefault(bool value) { mCheckForUpdatesDefault = value; }
    bool GetStoryMapShown() const { return mStoryMapShown; }
    void SetStoryMapShown(bool value) { mStoryMapShown = value; }
    const std::shared_ptr<MQFileSpec>& GetDefaultTemplate() const { return mDefaultTemplate; }
    void SetDefaultTemplate(std::shared_ptr<MQFileSpec> spec) { mDefaultTemplate = std::move(spec); }

    bool GetAltsShown() const { return mAltsShown; }
    void SetAltsShown(bool value) { mAltsShown = value; }
    // Reports "HideAlts" when they were shown, "ShowAlts" when hidden, and
    // answers the new value.
    bool ToggleAltsShown();

    // Read and written at once, outside the record.
    static bool GetNavigationKeysMimicWord();
    static void SetNavigationKeysMimicWord(bool value);
    // The stored preference when there is one, else the record's default.
    bool GetAutoCheckForUpdates() const;
    static void SetAutoCheckForUpdates(bool value);

private:
    // Reserved settings keep their places and defaults in the record.
    int32_t mSettingA = 4;
    bool mSettingB = true;
    bool mElementShortcutKeys = false;
    int32_t mSettingC = 5;
    bool mSettingD = true;
    int32_t mSettingE = 1000;
    bool mSettingF = true;
    bool mSettingG = true;
    bool mSettingH = false;
    MQPrinterConfig mPrinterConfig;
    bool mSettingI = true;
    bool mSettingJ = false;
    bool mAutoCapitalize = true;
    bool mMigrateUserFiles = true;
    bool mCheckForUpdatesDefault = true;
    bool mStoryMapShown = true;

    std::shared_ptr<MQFileSpec> mDefaultTemplate;
    bool mAltsShown = false;
};
