// The page layout sheet: margins and paper, the three page colours, and
// smart quotes, leading and sentence breaking, read from the document's
// text when it opens and written back on OK.
#pragma once

#include "Common/Dialogs/MQPageLayoutDialog.h"

#include "TelaText/Common/MQPageLayoutCommand.h"

#include <QDialog>

#include <memory>

class MCColorWell;
class MCMarginsStepperController;
class MQTelaDocument;
class QCheckBox;
class QComboBox;
class QTabWidget;

class MCPageLayoutWindowController : public QDialog {
public:
    MCPageLayoutWindowController(MQTelaDocument& document, QWidget* parent);
    ~MCPageLayoutWindowController() override;

    // Replaces the sheet open before (there is one at a time) and begins
    // this one on the document's window.
    static void doPageLayoutSheet(MQTelaDocument& document);
    // The sheet up now, else null.
    static MCPageLayoutWindowController* current();

    MCMarginsStepperController* topMarginsStepper() const { return mTop; }
    MCMarginsStepperController* bottomMarginsStepper() const { return mBottom; }
    MCMarginsStepperController* headerMarginsStepper() const { return mHeader; }
    MCMarginsStepperController* footerMarginsStepper() const { return mFooter; }
    QComboBox* paperTypePopUp() const { return mPaper; }
    MCColorWell* backgroundColorWell() const { return mBackground; }
    MCColorWell* textColorWell() const { return mText; }
    MCColorWell* invisiblesColorWell() const { return mInvisibles; }
    QComboBox* lineSpacingPopup() const { return mLeading; }
    QCheckBox* smartQuotesCheckBox() const { return mSmartQuotes; }
    QCheckBox* dialogueBreakCheckBox() const { return mBreak; }
    QTabWidget* tabView() const { return mTabs; }

    void ok();
    void cancel();

private:
    void setTabOrder();
    void ended(int code);

    MQTelaDocument& mDocument;
    QTabWidget* mTabs;
    MCMarginsStepperController* mTop;
    MCMarginsStepperController* mBottom;
    MCMarginsStepperController* mHeader;
    MCMarginsStepperController* mFooter;
    QComboBox* mPaper;
    MCColorWell* mBackground;
    MCColorWell* mText;
    MCColorWell* mInvisibles;
    QComboBox* mLeading;
    QCheckBox* mSmartQuotes;
    QCheckBox* mBreak;
    MQDocOptionsDataTransfer mOptions;
    std::unique_ptr<MQDocumentMarginsPage> mMarginsPage;
};

class MCPageLayoutDialogFactory : public MQPageLayoutDialogFactory {
public:
    void RunPageLayoutSheet(MQTelaDocument& document) override;
};
