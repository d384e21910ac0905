// The statistics of a script in a text document: word and paragraph
// totals, the paragraphs and word share of every element and, as the
// options choose, a block per character, per scene and per profane word
// found. The counter does its work first; the body is written in one step.
#pragma once

#include "Common/Reports/MQReportImp.h"
#include "Common/Reports/MQStatisticsGetter.h"

#include <memory>

class MQStatisticsReport : public MQReportImp {
public:
    MQStatisticsReport(const MQString& title, MQSPText* source, MQTelaText* output, MQReportPrefs* options);
    ~MQStatisticsReport() override;

    bool DoStep(int& step) override;
    int GetStepCount() override { return 3; }
    MQString GetReportName() const override;
    MQString GetProgressMessage() const override;
    MQString GetTitleSuffix() const override;
    // The counter, then the report, under one progress window.
    void Build() override;

    const MQStatisticsGetter& GetCounter() const { return *mCounter; }

private:
    void WriteBody();

    std::unique_ptr<MQStatisticsGetter> mCounter;
};
