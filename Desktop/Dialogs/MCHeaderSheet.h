// The header and footer sheet: the Header and Footer tabs edit private
// copies of the texts with their field buttons, the Options tab the
// switches and the starting page. While it is up the document's commands
// are off.
#pragma once

#include "Common/Dialogs/MQHeaderDialog.h"

#include "Desktop/Shell/MCCommandValidation.h"

#include <QDialog>
#include <QValidator>

#include <array>
#include <memory>

class MCHeaderSheetDialogController;
class MCTelaTextViewController;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// Accepts an empty text or one integer with nothing after it.
class OnlyIntegerValueFormatter : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

// One text tab: the text's view and the seven field buttons.
class MCHeaderFooterViewController : public QWidget {
public:
    MCHeaderFooterViewController(const std::shared_ptr<MQTelaText>& text, MCHeaderSheetDialogController& sheet,
                                 QWidget* parent);
    ~MCHeaderFooterViewController() override;

    MCTelaTextViewController* textView() const { return mView; }
    // Kinds 1 (Page) to 7 (File Name).
    QPushButton* fieldButton(std::int32_t kind) const { return mButtons[static_cast<std::size_t>(kind - 1)]; }
    // The action of the seven buttons: the title picks the field.
    void insertOptions(QPushButton* sender);

private:
    MCHeaderSheetDialogController& mSheet;
    MCTelaTextViewController* mView;
    std::array<QPushButton*, 7> mButtons{};
};

class MCHeaderSheet : public MQHeaderDialog {
public:
    MCHeaderSheet(MQMultiPageText& text, MQDocument* document, bool titlePage)
        : MQHeaderDialog(text, document, titlePage)
    {
    }
    std::shared_ptr<MQTelaText> GetCurrentText() override;
    void SetController(MCHeaderSheetDialogController* controller) { mController = controller; }

private:
    MCHeaderSheetDialogController* mController = nullptr;
};

class MCHeaderSheetDialogController : public QDialog, public MCCommandUpdater {
public:
    // Owns the dialog.
    MCHeaderSheetDialogController(std::unique_ptr<MCHeaderSheet> dialog, QWidget* parent);
    ~MCHeaderSheetDialogController() override;

    // Opens the sheet over the document's text (the title page's when the
    // flag is set); nothing without a document. One at a time.
    static void RunHeaderSheet(MQDocument* document, MQMultiPageText& text, bool titlePage);
    static MCHeaderSheetDialogController* current();

    MCHeaderSheet& dialog() const { return *mDialog; }
    QTabWidget* multiPanelView() const { return mTabs; }
    MCHeaderFooterViewController* headerView() const { return mHeaderView; }
    MCHeaderFooterViewController* footerView() const { return mFooterView; }
    QCheckBox* showHeader() const { return mShowHeader; }
    QCheckBox* showFooter() const { return mShowFooter; }
    QCheckBox* showHeaderFirstPage() const { return mShowHeaderFirst; }
    QCheckBox* showFooterFirstPage() const { return mShowFooterFirst; }
    QLineEdit* startPage() const { return mStartPage; }
    QLabel* startPageLabel() const { return mStartPageLabel; }
    // The tab whose identifier is "Header", "Footer" or "Options".
    QString selectedTab() const;

    void doOk();
    void cancel();

    // Every command asked through the sheet is off.
    bool UpdateCommand(const MQCommandUIObject& item) override;

private:
    void tabChanged(int index);

    std::unique_ptr<MCHeaderSheet> mDialog;
    QTabWidget* mTabs;
    MCHeaderFooterViewController* mHeaderView;
    MCHeaderFooterViewController* mFooterView;
    QCheckBox* mShowHeader;
    QCheckBox* mShowFooter;
    QCheckBox* mShowHeaderFirst;
    QCheckBox* mShowFooterFirst;
    QLineEdit* mStartPage;
    QLabel* mStartPageLabel;
};
