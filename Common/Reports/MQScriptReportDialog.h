// The script report dialog's logic: one row a script element, ticked
// unless the options exclude an element of its name, and the choice of a
// script or a text document.
#pragma once

#include "Common/Reports/MQReportDialogs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQScriptReportDialog : public MQReportDialog {
public:
    MQScriptReportDialog(std::int32_t command, MQSPDocument* document);
    ~MQScriptReportDialog() override;
    MQReportPrefs& GetOptions() override { return *mOptions; }
    MQScriptReportPrefs& GetScriptOptions() { return *mOptions; }

    virtual void SetElementList(const std::vector<MQCheckListItem>& rows) = 0;
    // 0 the script choice, anything else the text choice.
    virtual void SetReportFormat(std::int32_t format) = 0;
    // The names of the ticked rows, in row order.
    virtual std::vector<std::string> GetSelectedElements() const = 0;
    virtual bool IsReportFormatScript() const = 0;

protected:
    void ShowOptions() override;
    void ApplyOptions() override;

private:
    std::shared_ptr<MQScriptReportPrefs> mOptions;
};
