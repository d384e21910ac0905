// The preference store behind MQPreference: one application's domain, and
// one operation per kind of value. Getters leave their out value as it was
// when nothing of their kind is stored under the key.
#pragma once

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class MQColor;
class MQDirectorySpec;
class MQFileSpec;

using MQStringMap = std::map<MQString, MQString>;

class MQPreferenceImp {
public:
    explicit MQPreferenceImp(MQString applicationId) : mApplicationId(std::move(applicationId)) {}
    virtual ~MQPreferenceImp();

    const MQString& GetApplicationId() const { return mApplicationId; }

    virtual void GetDirectory(const MQString& key, MQDirectorySpec& value) = 0;
    virtual void GetFile(const MQString& key, MQFileSpec& value) = 0;
    virtual void GetBool(const MQString& key, bool& value) = 0;
    virtual void GetColor(const MQString& key, MQColor& value) = 0;
    virtual void GetRect(const MQString& key, MQRect& value) = 0;
    // Raw bytes: the data value behind whole stream objects.
    virtual void GetData(const MQString& key, std::string& bytes) = 0;
    virtual void GetInt(const MQString& key, int32_t& value) = 0;
    virtual void GetString(const MQString& key, MQString& value) = 0;
    // Adds the stored entries; an entry already in the map stays as it is.
    virtual void GetStringMap(const MQString& key, MQStringMap& value) = 0;
    virtual bool HasKey(const MQString& key) = 0;

    // Every write is on disk when it returns; a failure raises MQFileException.
    virtual void SetString(const MQString& key, const MQString& value) = 0;
    // The folder's path, ending in "/".
    virtual void SetDirectory(const MQString& key, const MQDirectorySpec& value) = 0;
    // Only a file that exists is stored; otherwise the old value stays.
    virtual void SetFile(const MQString& key, const MQFileSpec& value) = 0;
    virtual void SetBool(const MQString& key, bool value) = 0;
    virtual void SetColor(const MQString& key, const MQColor& value) = 0;
    virtual void SetRect(const MQString& key, const MQRect& value) = 0;
    virtual void SetData(const MQString& key, const std::string& bytes) = 0;
    virtual void SetInt(const MQString& key, int32_t value) = 0;
    virtual void SetStringMap(const MQString& key, const MQStringMap& value) = 0;

    virtual void GetWindowFrame(const MQString& key, MQRect& value) { GetRect(key, value); }
    virtual void SetWindowFrame(const MQString& key, const MQRect& value) { SetRect(key, value); }

    virtual void Remove(const MQString& key) = 0;

    // The sets and removals that writes makes reach the store as one write
    // (a dialog's dozen settings cost one file rewrite, not a dozen). A
    // failure raises as a single set does; when writes itself raises,
    // nothing it made is stored. Without a store of its own, each goes at once.
    virtual void WriteTogether(const std::function<void()>& writes) { writes(); }

private:
    MQString mApplicationId;
};
