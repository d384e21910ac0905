// The base of every report: an incremental action that reads the source
// script text step by step and writes the report into the output text
// under a progress window. While a report lives nothing is drawn in either
// text; its end gives the source back its selection, scroll position and
// (when the report prepared it) its dual dialogues.
#pragma once

#include "Common/Reports/MQReportElement.h"

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQIncrementalActionTaker.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQFontSpec.h"

#include <cstdint>
#include <string>

class MQReportPrefs;
class MQSPText;
class MQTelaText;

class MQReportImp : public MQIncrementalActionTaker {
public:
    // The four texts stay the caller's and outlive the report.
    MQReportImp(MQSPText* source, MQTelaText* output, MQReportPrefs* options, const MQString& title);
    // Lets nothing out.
    ~MQReportImp() override;

    // The taker's steps are the report's.
    bool TakeStep(int* progress) final { return DoStep(*progress); }
    int GetTotalSteps() final { return GetStepCount(); }
    void OnStopped() override {}

    // Advances the step counter (in the report's own unit, counted to
    // GetStepCount), writes the output when it reaches the count, and
    // answers whether more is to do. The base has nothing to do.
    virtual bool DoStep(int& step);
    virtual int GetStepCount();
    // The report's name (the output document's title ends with it) and the
    // progress window's message.
    virtual MQString GetReportName() const;
    virtual MQString GetProgressMessage() const;
    // Every step under a progress window; a report whose count is 0 still
    // takes its first step.
    virtual void Build();
    // What follows the document name in the report title.
    virtual MQString GetTitleSuffix() const;

    // Expands the source's dual dialogues and rebuilds its scene list; the
    // report's end collapses them again.
    void PrepareSource();
    void ReleaseSource();

    // The report title in report style 1, then an empty line.
    void WriteHeader();
    // The source title before its last period (all of it without one),
    // then the title suffix.
    MQString GetReportTitle() const;
    // The default element of kind 0 replaced by the options' element of
    // the kind.
    MQReportStyle GetStyle(std::int32_t kind, std::int32_t hangingIndent = 0) const;
    // At the text's selection: the style's font, its paragraph format, the
    // left indent grown by the hanging indent and the first line out by it.
    static void ApplyStyle(MQTelaText& text, const MQReportStyle& style);
    // At the end of the output.
    void InsertText(const MQString& text);

    MQReportPrefs* GetOptions() const { return mOptions; }
    MQTelaText* GetOutput() const { return mOutput; }
    MQSPText* GetSource() const { return mSource; }
    const MQString& GetTitle() const { return mTitle; }

    // A quarter inch in points: the reports' indent step.
    static std::int32_t IndentStep();

    // The options' element of the kind, its left indent widened and its
    // right indent narrowed by the points given.
    MQReportStyle GetIndentedStyle(std::int32_t kind, std::int32_t wider, std::int32_t narrower = 0) const;
    // The style at the end of the output, then the text there.
    void InsertStyled(const MQReportStyle& style, const MQString& text);
    // Widths in the output's graphics. Without graphics (no display) a
    // text measures 0 and is never cut.
    std::int32_t MeasureWidth(const std::string& text, const MQFontSpec& font) const;
    std::string CutToWidth(const std::string& text, std::int32_t width, const MQFontSpec& font) const;
    // A right-aligned tab stop for the paragraph at the end of the output.
    void AddRightTab(std::int32_t position);

private:
    MQReportPrefs* mOptions;
    MQTelaText* mOutput;
    MQSPText* mSource;
    MQRange mSavedSelection{0, 0};
    MQPoint mSavedScroll{0, 0};
    MQString mTitle;
    bool mPrepared = false;
};
