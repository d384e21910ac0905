// The scene headings of a script by their parts: one line per heading in
// script order, or grouped in three levels (location, intro and time of
// day in the order the sort choice names) with a count at every level and
// the page where each line's headings begin. Read in steps of up to 100
// headings; the listing is written once every heading is known.
#pragma once

#include "Common/Reports/MQReportImp.h"

#include <cstdint>
#include <string>
#include <vector>

class MQLocationEntry {
public:
    // Heading parts a key can hold.
    static constexpr std::int32_t kIntro = 1;
    static constexpr std::int32_t kLocation = 2;
    static constexpr std::int32_t kTime = 3;

    // The text of the key holding the part: the first, then the second
    // pair tried, the third key otherwise.
    std::string GetPartText(std::int32_t part) const;
    void SetFirstKey(std::int32_t part, const std::string& text);
    void SetSecondKey(std::int32_t part, const std::string& text);
    void SetThirdKey(std::int32_t part, const std::string& text);
    std::string GetFirstKey() const { return mFirstKey; }
    std::string GetSecondKey() const { return mSecondKey; }
    std::string GetThirdKey() const { return mThirdKey; }
    std::int32_t GetPosition() const { return mPosition; }
    void SetPosition(std::int32_t position) { mPosition = position; }

private:
    std::int32_t mFirstPart = 0;
    std::string mFirstKey;
    std::int32_t mSecondPart = 0;
    std::string mSecondKey;
    std::int32_t mThirdPart = 0;
    std::string mThirdKey;
    std::int32_t mPosition = 0;
};

// Byte order, a shorter text first on a common prefix.
bool CompareLocationEntries(const MQLocationEntry& a, const MQLocationEntry& b);
bool CompareLocationFirstKey(const MQLocationEntry& a, const MQLocationEntry& b);
bool CompareLocationSecondKey(const MQLocationEntry& a, const MQLocationEntry& b);
bool CompareLocationThirdKey(const MQLocationEntry& a, const MQLocationEntry& b);

class MQLocationCountReport : public MQReportImp {
public:
    static constexpr int kHeadingsPerStep = 100;

    MQLocationCountReport(const MQString& title, MQSPText* source, MQTelaText* output, MQReportPrefs* options);
    ~MQLocationCountReport() override;

    // The step value is the offset of the last heading taken.
    bool DoStep(int& step) override;
    int GetStepCount() override;
    MQString GetReportName() const override;
    MQString GetProgressMessage() const override;
    MQString GetTitleSuffix() const override;

    const std::vector<MQLocationEntry>& GetEntries() const { return mEntries; }

private:
    void CollectHeadings(int& step);
    void WriteReport();
    void WriteSceneList();
    void WriteGroupedList();
    void SortEntries();
    // The stored sort choice as its entry of the string list; 0 for none.
    std::int32_t GetSortEntry() const;

    std::vector<MQLocationEntry> mEntries;
    bool mFirstSearch = true;
};
