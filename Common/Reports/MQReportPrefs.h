// The options of each report kind: what to produce, how to sort, which
// character or elements to cover, and the report styles. Each options
// object loads its stored state under its key when it is made and stores
// it again when it is destroyed, so a report's last choices survive.
#pragma once

#include "Common/Reports/MQReportElementPrefs.h"

#include "Common/ScriptDocuments/MQElementList.h"

#include "Common/Foundation/MQStreamObject.h"
#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <string>
#include <vector>

class MQReportPrefs {
public:
    MQReportPrefs() = default;
    MQReportPrefs(const MQReportPrefs&) = delete;
    MQReportPrefs& operator=(const MQReportPrefs&) = delete;
    virtual ~MQReportPrefs();

    MQReportElementPrefs& GetElementPrefs() { return mElementPrefs; }
    const MQReportElementPrefs& GetElementPrefs() const { return mElementPrefs; }
    std::string GetFontName() const { return mElementPrefs.GetFontName(); }
    void SetFontName(const std::string& name) { mElementPrefs.SetFontName(name); }

protected:
    // The stored state under the key over the defaults; a damaged value
    // leaves the defaults and is replaced by them.
    static void Load(MQStreamObject& object, const char* key);
    // Lets nothing out: a destructor saves.
    static void Save(const MQStreamObject& object, const char* key) noexcept;

private:
    MQReportElementPrefs mElementPrefs;
};

class MQCharacterReportPrefs : public MQStreamObject, public MQReportPrefs {
public:
    static constexpr const char* kKey = "ChrT";
    MQCharacterReportPrefs();
    ~MQCharacterReportPrefs() override;

    std::string GetCharacterName() const { return mCharacterName; }
    void SetCharacterName(const std::string& name) { mCharacterName = name; }
    bool GetSceneHeadings() const { return mSceneHeadings; }
    void SetSceneHeadings(bool on) { mSceneHeadings = on; }
    bool GetDialogue() const { return mDialogue; }
    void SetDialogue(bool on) { mDialogue = on; }
    bool GetArcBeats() const { return mArcBeats; }
    void SetArcBeats(bool on) { mArcBeats = on; }

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

private:
    std::string mCharacterName;
    bool mSceneHeadings = true;
    bool mDialogue = true;
    bool mArcBeats = true;
};

class MQStatisticsReportPrefs : public MQStreamObject, public MQReportPrefs {
public:
    static constexpr const char* kKey = "StrT";
    MQStatisticsReportPrefs();
    ~MQStatisticsReportPrefs() override;

    bool GetCharacterStatistics() const { return mCharacterStatistics; }
    void SetCharacterStatistics(bool on) { mCharacterStatistics = on; }
    bool GetSceneStatistics() const { return mSceneStatistics; }
    void SetSceneStatistics(bool on) { mSceneStatistics = on; }
    bool GetProfanityStatistics() const { return mProfanityStatistics; }
    void SetProfanityStatistics(bool on) { mProfanityStatistics = on; }

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

private:
    bool mCharacterStatistics = true;
    bool mSceneStatistics = true;
    bool mProfanityStatistics = false;
};

class MQScriptReportPrefs : public MQStreamObject, public MQReportPrefs {
public:
    static constexpr const char* kKey = "SprT";
    // Report formats: a script document, or a text document.
    static constexpr std::int32_t kScriptFormat = 0;
    static constexpr std::int32_t kTextFormat = 1;
    MQScriptReportPrefs();
    ~MQScriptReportPrefs() override;

    std::int32_t GetReportFormat() const { return mReportFormat; }
    void SetReportFormat(std::int32_t format) { mReportFormat = format; }
    // The elements whose paragraphs the report takes; only the elements
    // are stored, never the table's cached positions.
    const MQElementList& GetElementList() const { return mElementList; }
    void SetElementList(const MQElementList& list) { mElementList = list; }

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

private:
    std::int32_t mReportFormat = kScriptFormat;
    MQElementList mElementList;
};

class MQScriptNoteReportPrefs : public MQStreamObject, public MQReportPrefs {
public:
    static constexpr const char* kKey = "SnrT";
    static constexpr const char* kDefaultSortOrder = "Script Order";
    MQScriptNoteReportPrefs();
    ~MQScriptNoteReportPrefs() override;

    // Authors and fields left out, by name; any other is included.
    std::vector<std::string> GetExcludedAuthors() const { return mExcludedAuthors; }
    void SetExcludedAuthors(const std::vector<std::string>& authors) { mExcludedAuthors = authors; }
    std::vector<std::string> GetExcludedFields() const { return mExcludedFields; }
    void SetExcludedFields(const std::vector<std::string>& fields) { mExcludedFields = fields; }
    std::string GetSortOrder() const { return mSortOrder; }
    void SetSortOrder(const std::string& order) { mSortOrder = order; }

    // The record holds the element options three times; the last wins.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

private:
    std::vector<std::string> mExcludedAuthors;
    std::vector<std::string> mExcludedFields;
    std::string mSortOrder = kDefaultSortOrder;
};

// The sort choices are kept as the texts of "Marrowquill" entries, so a
// stored choice compares by text.
class MQLocationReportPrefs : public MQStreamObject, public MQReportPrefs {
public:
    static constexpr const char* kKey = "LorT";
    // The location dialog's sort entries, and the default among them.
    static constexpr std::int32_t kFirstSortEntry = 88;
    static constexpr std::int32_t kLastSortEntry = 93;
    static constexpr std::int32_t kDefaultSortEntry = 89;
    MQLocationReportPrefs();
    ~MQLocationReportPrefs() override;

    std::string GetSortOrder() const { return mSortOrder; }
    void SetSortOrder(const std::string& order) { mSortOrder = order; }

    // A stored choice that is none of the dialog's entries (a record
    // without one, a text of another language) reads as the default.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

private:
    std::string mSortOrder;
};

class MQSceneReportPrefs : public MQStreamObject, public MQReportPrefs {
public:
    static constexpr const char* kKey = "ScrT";
    static constexpr std::int32_t kDefaultSortEntry = 89;
    MQSceneReportPrefs();
    ~MQSceneReportPrefs() override;

    std::string GetSortOrder() const { return mSortOrder; }
    void SetSortOrder(const std::string& order) { mSortOrder = order; }

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

private:
    std::string mSortOrder;
};

class MQCastReportPrefs : public MQStreamObject, public MQReportPrefs {
public:
    static constexpr const char* kKey = "CarT";
    static constexpr std::int32_t kDefaultSortEntry = 116;
    MQCastReportPrefs();
    ~MQCastReportPrefs() override;

    MQString GetSortOrder() const { return mSortOrder; }
    void SetSortOrder(const MQString& order) { mSortOrder = order; }
    bool GetSpeakingScenes() const { return mSpeakingScenes; }
    void SetSpeakingScenes(bool on) { mSpeakingScenes = on; }
    bool GetNonSpeakingScenes() const { return mNonSpeakingScenes; }
    void SetNonSpeakingScenes(bool on) { mNonSpeakingScenes = on; }
    bool GetTotalSceneAppearances() const { return mTotalSceneAppearances; }
    void SetTotalSceneAppearances(bool on) { mTotalSceneAppearances = on; }
    bool GetTotalDialogues() const { return mTotalDialogues; }
    void SetTotalDialogues(bool on) { mTotalDialogues = on; }

    // An empty stored sort choice keeps the current one.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

private:
    MQString mSortOrder;
    bool mSpeakingScenes = true;
    bool mNonSpeakingScenes = true;
    bool mTotalSceneAppearances = true;
    bool mTotalDialogues = true;
};
