// The scenes of the script, one block each: number, heading, first page
// and length in pages and eighths, then the characters of the scene with
// their speeches; after them the longest and the shortest scene and the
// page the last scene starts on. Text before the first heading is a block
// of its own, numbered "0". The source's dual dialogues stay as they are:
// the scene walk reads both columns.
#pragma once

#include "Common/Reports/MQReportImp.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct MQSceneRef;

struct MQSceneReportCharacter {
    std::string name;
    std::int32_t speeches = 0;
    bool highlighted = false;
};

struct MQSceneReportRecord {
    std::string heading;
    std::string number;
    double pages = 0.0;
    std::string length;
    std::string page;
    std::vector<MQSceneReportCharacter> characters;
};

class MQSceneReport : public MQReportImp {
public:
    MQSceneReport(const MQString& title, MQSPText* source, MQTelaText* output, MQReportPrefs* options);
    ~MQSceneReport() override;

    // The step value is a scene index; at most 10 scenes a step.
    bool DoStep(int& step) override;
    int GetStepCount() override;
    MQString GetReportName() const override;
    MQString GetProgressMessage() const override;
    MQString GetTitleSuffix() const override;

    const std::vector<MQSceneReportRecord>& GetRecords() const { return mRecords; }
    const MQSceneReportRecord& GetLongest() const { return mLongest; }
    const MQSceneReportRecord& GetShortest() const { return mShortest; }

    static constexpr int kScenesPerStep = 10;

private:
    void LoadStyles();
    void CollectScenes(int& index);
    void CollectOpening();
    void AddSceneCast(const MQSceneRef& scene, MQSceneReportRecord& record);
    // The cues of the text range, dual dialogue columns included, counted
    // on the newest record.
    void CountCues(std::int32_t start, std::int32_t end);
    void CountCue(const std::string& cue);
    void FindLongestAndShortest();
    void MeasureColumns();
    void AdjustStyles();
    void WriteReport();
    void WriteHeadingRow(MQTelaText& text);
    void WriteBody();
    void SortRecords();
    void WriteSceneBlock(const MQSceneReportRecord& record);
    void WritePageHeaderAndFooter();
    void SetLineTabs(MQTelaText& text, const MQReportStyle& style);

    std::vector<MQSceneReportRecord> mRecords;
    MQSceneReportRecord mLongest;
    MQSceneReportRecord mShortest;
    // Upper case: every name any record lists so far.
    std::set<std::string> mListed;
    // The Character element's paragraph sheet; -1 until looked up.
    std::int32_t mCueSheet = -1;
    bool mHasNumbers = false;
    std::int32_t mNumberWidth = 0;
    std::int32_t mHeadingWidth = 0;
    std::int32_t mPageWidth = 0;
    std::int32_t mLengthWidth = 0;
    MQReportStyle mSummaryStyle;
    MQReportStyle mLineStyle;
    MQReportStyle mHighlightedStyle;
    MQReportStyle mPlainStyle;
    MQReportStyle mPageHeaderStyle;
};
