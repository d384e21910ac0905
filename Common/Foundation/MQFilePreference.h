// The preference store over one preference file per domain: keys and texts
// are kept as UTF-8, every read goes to the file, every write rewrites it.
#pragma once

#include "Common/Foundation/MQPreferenceFile.h"
#include "Common/Foundation/MQPreferenceImp.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class MQFilePreference : public MQPreferenceImp {
public:
    // An empty id is replaced by the program's name, so that every program
    // has a domain of its own.
    explicit MQFilePreference(const MQString& applicationId);
    ~MQFilePreference() override;

    const std::string& GetPath() const { return mFile.GetPath(); }

    void GetDirectory(const MQString& key, MQDirectorySpec& value) override;
    void GetFile(const MQString& key, MQFileSpec& value) override;
    void GetBool(const MQString& key, bool& value) override;
    void GetColor(const MQString& key, MQColor& value) override;
    void GetRect(const MQString& key, MQRect& value) override;
    void GetData(const MQString& key, std::string& bytes) override;
    void GetInt(const MQString& key, int32_t& value) override;
    void GetString(const MQString& key, MQString& value) override;
    void GetStringMap(const MQString& key, MQStringMap& value) override;
    bool HasKey(const MQString& key) override;

    void SetString(const MQString& key, const MQString& value) override;
    void SetDirectory(const MQString& key, const MQDirectorySpec& value) override;
    void SetFile(const MQString& key, const MQFileSpec& value) override;
    void SetBool(const MQString& key, bool value) override;
    void SetColor(const MQString& key, const MQColor& value) override;
    void SetRect(const MQString& key, const MQRect& value) override;
    void SetData(const MQString& key, const std::string& bytes) override;
    void SetInt(const MQString& key, int32_t value) override;
    void SetStringMap(const MQString& key, const MQStringMap& value) override;

    // The text of eight decimal numbers, each followed by a blank: the
    // frame (y from the top) and the visible frame of the screen it is on.
    void GetWindowFrame(const MQString& key, MQRect& value) override;
    void SetWindowFrame(const MQString& key, const MQRect& value) override;

    void Remove(const MQString& key) override;
    void WriteTogether(const std::function<void()>& writes) override;

    static std::string FormatWindowFrame(const MQRect& frame, const std::vector<MQRect>& screens);
    // False, and frame unchanged, when the text has fewer than four numbers.
    static bool ParseWindowFrame(const std::string& text, MQRect& frame);

protected:
    // The visible frames of the screens in the platform's order; none here.
    virtual std::vector<MQRect> GetScreenFrames() const;

private:
    std::optional<MQPrefValue> Find(const MQString& key) const;
    std::optional<MQPrefValue> Find(const MQString& key, MQPrefValue::Kind kind) const;
    void Store(const MQString& key, MQPrefValue value);

    MQPreferenceFile mFile;
    // While WriteTogether runs: the values set (none for a removal), read
    // before the file's.
    std::optional<std::map<std::string, std::optional<MQPrefValue>>> mPending;
};
