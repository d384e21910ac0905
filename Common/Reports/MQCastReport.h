// Every character of the script on one line with up to four counts: its
// speeches, the scenes it speaks in, the scenes it is in without speaking
// and all the scenes it is in. A scene is known by the offset of its
// heading; cues before the first heading belong to the scene at 0.
#pragma once

#include "Common/Reports/MQReportImp.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct MQCastReportRecord {
    std::string name; // upper case
    std::int32_t speeches = 0;
    std::set<std::int32_t> speakingScenes;
    std::set<std::int32_t> scenes;

    std::int32_t GetSpeakingScenes() const { return static_cast<std::int32_t>(speakingScenes.size()); }
    std::int32_t GetNonSpeakingScenes() const { return GetSceneAppearances() - GetSpeakingScenes(); }
    std::int32_t GetSceneAppearances() const { return static_cast<std::int32_t>(scenes.size()); }
};

class MQCastReport : public MQReportImp {
public:
    MQCastReport(const MQString& title, MQSPText* source, MQTelaText* output, MQReportPrefs* options);
    ~MQCastReport() override;

    // The step value is a text offset; at most 100 paragraphs a step.
    bool DoStep(int& step) override;
    int GetStepCount() override;
    MQString GetReportName() const override;
    MQString GetProgressMessage() const override;
    MQString GetTitleSuffix() const override;

    const std::vector<MQCastReportRecord>& GetRecords() const { return mRecords; }

    static constexpr int kParagraphsPerStep = 100;

    // The count columns, in the order their values stand on a line.
    enum Column : std::size_t { kSpeeches = 0, kSpeaking = 1, kNonSpeaking = 2, kAppearances = 3 };

private:
    void LoadStyles();
    void CollectParagraphs(int& offset);
    void AddAppearance(const std::string& name, bool speaking);
    MQCastReportRecord* FindOrAddCharacter(const std::string& name);
    void WriteReport();
    void MeasureColumns();
    void WriteColumnHeadings(MQTelaText& text);
    void WritePageHeaderAndFooter();
    void SortRecords();
    bool IsShown(Column column) const;

    std::vector<MQCastReportRecord> mRecords;
    std::int32_t mCurrentScene = 0;
    MQReportStyle mRowOneStyle;
    MQReportStyle mRowTwoStyle;
    MQReportStyle mBodyStyle;
    MQReportStyle mPageHeaderStyle;
    std::string mNameHeading;
    std::array<std::string, 4> mRowOne;
    std::array<std::string, 4> mRowTwo;
    std::array<std::int32_t, 4> mWidths{};
    std::int32_t mNameWidth = 0;
};
