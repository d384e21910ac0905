// The script report dialog on the desktop: the script's elements, each
// with its include box, and the choice of a script or a text document.
#pragma once

#include "Desktop/Reports/MCReportDialogs.h"

#include "Common/Reports/MQScriptReportDialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Splits the script report dialog into an object that answers the common report code and a Qt
// controller that owns the controls. The first overrides the common dialog's virtual calls and
// passes them on; the second carries them out on its widgets. Each holds a pointer to the other,
// and the controller owns the pair.
class QPushButton;
class QRadioButton;
class QTableWidget;

// Declared ahead because the dialog class names it as a template argument before its definition.
class MCScriptReportDialogController;

class MCScriptReportDialog
    : public MCReportDialogWithFontCombo<MQScriptReportDialog, MCScriptReportDialogController> {
public:
    using MCReportDialogWithFontCombo::MCReportDialogWithFontCombo;
    void SetElementList(const std::vector<MQCheckListItem>& rows) override;
    void SetReportFormat(std::int32_t format) override;
    std::vector<std::string> GetSelectedElements() const override;
    bool IsReportFormatScript() const override;
};

class MCScriptReportDialogController : public MCReportDialogController {
public:
    // The column of the include boxes; the other holds the names.
    static constexpr int kIncludeColumn = 0;
    // Both filling and reading go by these numbers, and the header labels in the constructor stand
    // in the same order.
    static constexpr int kNameColumn = 1;

    MCScriptReportDialogController(std::int32_t command, MQSPDocument* document, QWidget* parent = nullptr);
    ~MCScriptReportDialogController() override;

    QTableWidget* elementListTableView() const { return mElements; }
    QPushButton* includeAll() const { return mIncludeAll; }
    QPushButton* excludeAll() const { return mExcludeAll; }
    QRadioButton* scriptRadio() const { return mScriptRadio; }
    QRadioButton* textRadio() const { return mTextRadio; }

    void setElementList(const std::vector<MQCheckListItem>& rows);
    void setReportFormat(std::int32_t format);
    std::vector<std::string> getSelectedElements() const;
    bool isReportFormatScript() const;
    void checkAll();
    void unCheckAll();

private:
    void SetAllIncluded(bool on);

    // The widgets are children of this dialog, and Qt deletes them with it.
    QTableWidget* mElements;
    QPushButton* mIncludeAll;
    QPushButton* mExcludeAll;
    QRadioButton* mScriptRadio;
    QRadioButton* mTextRadio;
    // Holds a pointer back to this controller, so it must not be handed to an owner that lives
    // longer.
    std::unique_ptr<MCScriptReportDialog> mLogic;
};
