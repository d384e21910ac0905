// A handle on the application preferences, made on the spot for one or a
// few operations. Set the default first, then read: getters leave the value
// alone when nothing is stored.
#pragma once

#include "Common/Foundation/MQPreferenceImp.h"

#include <memory>

inline constexpr const char* kPrefDocumentsFolder = "Documents Folder";
inline constexpr const char* kPrefDefaultTemplate = "Default Template";
inline constexpr const char* kPrefBackupDirectory = "Backup Directory";
inline constexpr const char* kPrefBackupActive = "Backup Active";
inline constexpr const char* kPrefBackupMaximumFiles = "Backup Maximum Files";
inline constexpr const char* kPrefRulerShown = "Ruler Shown";
inline constexpr const char* kPrefAltsShown = "Alts Shown";
inline constexpr const char* kPrefQuartzAntiAliasing = "Quartz AntiAliasing";
inline constexpr const char* kPrefDontShowDeprecatedFileWarning = "Dont Show Deprecated File Warning";
inline constexpr const char* kPrefSaveWarningShown = "Save Warning Shown";
inline constexpr const char* kPrefVersionOfShownWhatsNew = "Version of Shown Whats New";
inline constexpr const char* kPrefDoNotShowWhatsNewDialog = "DoNotShowWhatsNewDialog";

class MQPreference {
public:
    // A new store from the preferences factory.
    MQPreference();

    void GetBool(const MQString& key, bool& value) const { mImp->GetBool(key, value); }
    void SetBool(const MQString& key, bool value) const { mImp->SetBool(key, value); }
    void GetInt(const MQString& key, int32_t& value) const { mImp->GetInt(key, value); }
    void SetInt(const MQString& key, int32_t value) const { mImp->SetInt(key, value); }
    void GetString(const MQString& key, MQString& value) const { mImp->GetString(key, value); }
    void SetString(const MQString& key, const MQString& value) const { mImp->SetString(key, value); }
    void SetString(const MQString& key, const char* value) const { mImp->SetString(key, MQString(value)); }
    void GetColor(const MQString& key, MQColor& value) const { mImp->GetColor(key, value); }
    void SetColor(const MQString& key, const MQColor& value) const { mImp->SetColor(key, value); }
    void GetRect(const MQString& key, MQRect& value) const { mImp->GetRect(key, value); }
    void SetRect(const MQString& key, const MQRect& value) const { mImp->SetRect(key, value); }
    void GetWindowFrame(const MQString& key, MQRect& value) const { mImp->GetWindowFrame(key, value); }
    void SetWindowFrame(const MQString& key, const MQRect& value) const { mImp->SetWindowFrame(key, value); }
    void GetDirectory(const MQString& key, MQDirectorySpec& value) const { mImp->GetDirectory(key, value); }
    void SetDirectory(const MQString& key, const MQDirectorySpec& value) const { mImp->SetDirectory(key, value); }
    void GetFile(const MQString& key, MQFileSpec& value) const { mImp->GetFile(key, value); }
    void SetFile(const MQString& key, const MQFileSpec& value) const { mImp->SetFile(key, value); }
    void GetStringMap(const MQString& key, MQStringMap& value) const { mImp->GetStringMap(key, value); }
    void SetStringMap(const MQString& key, const MQStringMap& value) const { mImp->SetStringMap(key, value); }
    void GetData(const MQString& key, std::string& bytes) const { mImp->GetData(key, bytes); }
    void SetData(const MQString& key, const std::string& bytes) const { mImp->SetData(key, bytes); }
    bool HasKey(const MQString& key) const { return mImp->HasKey(key); }
    void Remove(const MQString& key) const { mImp->Remove(key); }
    // The sets writes makes on this handle, written as one change.
    void WriteTogether(const std::function<void()>& writes) const { mImp->WriteTogether(writes); }

private:
    std::shared_ptr<MQPreferenceImp> mImp;
};

// True when the word is empty or occurs in the text preference "FuS", which
// holds switch words set from outside the application.
bool HasFeatureSwitch(const char* word);
