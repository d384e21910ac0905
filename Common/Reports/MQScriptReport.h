// The paragraphs of the script whose elements the options do not exclude,
// in script order: into a script document, where they keep their elements,
// formats and scene numbers, or into a text document as plain paragraphs.
// Dual dialogue comes as the paragraphs it expands to.
#pragma once

#include "Common/Reports/MQReportImp.h"

class MQElement;
class MQScriptReportPrefs;

class MQScriptReport : public MQReportImp {
public:
    MQScriptReport(const MQString& title, MQSPText* source, MQTelaText* output, MQReportPrefs* options);
    ~MQScriptReport() override;

    // The step value is a text offset; at most 101 paragraphs a step.
    bool DoStep(int& step) override;
    int GetStepCount() override;
    MQString GetReportName() const override;
    MQString GetProgressMessage() const override;
    MQString GetTitleSuffix() const override;

    static constexpr int kParagraphsPerStep = 101;

private:
    void CopyAsText(int& offset);
    void CopyAsScript(int& offset);
    bool IsIncluded(const MQElement& element) const;
    void WritePageHeaderAndFooter();
    const MQScriptReportPrefs* GetScriptPrefs() const;
};
