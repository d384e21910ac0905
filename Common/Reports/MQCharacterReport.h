// One character of a script: a summary of its figures from the counter,
// then, in script order, a line for every scene in which it speaks or is
// in the cast without speaking, its arc beat there and its speeches with
// their parentheticals. The options choose the character and which of
// scene lines, speeches and arc beats appear.
#pragma once

#include "Common/Reports/MQReportImp.h"
#include "Common/Reports/MQStatisticsGetter.h"

#include <cstdint>
#include <memory>
#include <string>

struct MQSceneRef;

class MQCharacterReport : public MQReportImp {
public:
    MQCharacterReport(const MQString& title, MQSPText* source, MQTelaText* output, MQReportPrefs* options);
    ~MQCharacterReport() override;

    std::string GetCharacterName() const { return mName; }

    // Title, page header and footer, summary, then the body in steps of at
    // most 100 paragraphs; the step value is the body's text offset.
    bool DoStep(int& step) override;
    int GetStepCount() override;
    MQString GetReportName() const override;
    MQString GetProgressMessage() const override;
    MQString GetTitleSuffix() const override;
    void Build() override;

    static constexpr int kParagraphsPerStep = 100;

private:
    enum State : std::int32_t { kTitle = 0, kSummary = 1, kBody = 2, kHeaderFooter = 3 };

    bool ShowsHeadings() const;
    bool ShowsDialogue() const;
    bool ShowsArcBeats() const;

    void WriteSummary();
    void WriteBody(int& offset);
    void WriteSceneLine(std::int32_t heading);
    std::string GetArcBeatLines(const MQSceneRef& scene);
    // Copies the speech after a cue; answers where it stopped.
    std::int32_t CopySpeech(std::int32_t from);
    MQSceneRef SceneOf(std::int32_t heading) const;

    std::string mName;
    std::unique_ptr<MQStatisticsGetter> mCounter;
    State mState = kTitle;
    std::int32_t mLastSceneLine = -1;
    std::int32_t mLastArcBeatScene = -1;
    bool mSuppressLeadingReturn = false;
    // The heading of the scene the body walk is in: found once a step and
    // then followed as headings pass, so that no cue searches for it.
    std::int32_t mCurrentHeading = -1;
};
