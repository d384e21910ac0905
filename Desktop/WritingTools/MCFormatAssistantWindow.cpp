// The Format Assistant window over the checker.
#include "Desktop/WritingTools/MCFormatAssistantWindow.h"

#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCNSWindow.h"

#include "Common/Framework/MQPrintingPrefs.h"

#include "Common/WritingTools/MQProofreader.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQTextDisplay.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Runs a format checker over one script text and lets the user step through its findings in a tool
// window. Next pushes the tick boxes into the checker, searches, and hands the result to Show,
// which sets the labels and derives the buttons' states; Fix and Ignore act on the current finding
// and then go through Next again. The checker belongs to one text and is replaced when the window
// is opened over a text or activated by the user. A separate modal dialog edits two printing
// preferences, and a factory makes the window reachable from common code.
const char* const kRuleTitles[] = {"No empty paragraphs", "No spaces at the start of a paragraph",
                                   "A character cue is followed by dialogue",
                                   "A character does not speak twice in a row",
                                   "Dialogue follows a character cue"};

} // namespace

MCFormatAssistantWindow::MCFormatAssistantWindow() : QWidget(nullptr, Qt::Tool)
{
    setObjectName("Format Assistant");
    setWindowTitle("Format Assistant");
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 5; ++i) {
        // The index ties a box to its title, its object name and its setter in UpdateRules, so a
        // reordering must be made in all of them.
        mRules[i] = new QCheckBox(QString::fromLatin1(kRuleTitles[i]), this);
        mRules[i]->setObjectName(QString::fromLatin1(kRuleNames[i]));
        // The first time the window is shown every rule is on.
        mRules[i]->setChecked(true);
        layout->addWidget(mRules[i]);
        // Connected after the box is ticked, so that first tick does not run the slot, which uses
        // mNext before the button is made.
        QObject::connect(mRules[i], &QCheckBox::toggled, this, [this](bool on) {
            UpdateRules();
            // A rule switched on may find what the last search passed.
            if (on)
                mNext->setEnabled(mChecker != nullptr);
        });
    }
    mViolation = new QLabel(this);
    mViolation->setObjectName("violation");
    mViolation->setWordWrap(true);
    mCorrection = new QLabel(this);
    mCorrection->setObjectName("correction");
    mCorrection->setWordWrap(true);
    layout->addWidget(mViolation);
    layout->addWidget(mCorrection);
    auto* buttons = new QHBoxLayout;
    mIgnore = new QPushButton("Ignore", this);
    mFix = new QPushButton("Fix", this);
    mNext = new QPushButton("Next", this);
    for (QPushButton* button : {mIgnore, mFix, mNext}) {
        // The label doubles as the object name, so changing a button's text also changes the name
        // it is found by.
        button->setObjectName(button->text());
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    mOptions = new QPushButton("Options\u2026", this);
    mOptions->setObjectName("Options");
    layout->addWidget(mOptions);
    QObject::connect(mOptions, &QPushButton::clicked, this,
                     [] { MCFormatAssistantOptionsDialog::ShowFormatAssistantOptions(); });
    QObject::connect(mNext, &QPushButton::clicked, this, [this] { Next(); });
    QObject::connect(mFix, &QPushButton::clicked, this, [this] { Fix(); });
    QObject::connect(mIgnore, &QPushButton::clicked, this, [this] { Ignore(); });
    // Needs the labels and buttons above to exist; with no checker yet it leaves Fix, Ignore and
    // Next disabled.
    Show(std::string(), std::string());
    mNext->setEnabled(false);
}

MCFormatAssistantWindow::~MCFormatAssistantWindow() = default;

// The window is made on the first call and its handle is not deleted here, so static destruction
// at exit does not tear down a widget.
MCFormatAssistantWindow& MCFormatAssistantWindow::Instance()
{
    // Its frame is kept under the window's name: stored whenever it hides,
    // given back when it is made.
    static auto* handle = new MCNSWindow(MQString(kFrameName), std::make_unique<MCFormatAssistantWindow>());
    return *static_cast<MCFormatAssistantWindow*>(handle->GetNSWindow());
}

// Without a checker a toggle is not lost: the boxes hold the state, and Next copies it over before
// each search.
void MCFormatAssistantWindow::UpdateRules()
{
    if (mChecker == nullptr)
        return;
    mChecker->SetNoEmptyElement(mRules[0]->isChecked());
    mChecker->SetNoInitialSpace(mRules[1]->isChecked());
    mChecker->SetCharHaveDlg(mRules[2]->isChecked());
    mChecker->SetNoConsecDlg(mRules[3]->isChecked());
    mChecker->SetCharPrecedeDlg(mRules[4]->isChecked());
}

void MCFormatAssistantWindow::Show(const std::string& finding, const std::string& correction)
{
    mViolation->setText(StringWithStdString(finding));
    mCorrection->setText(StringWithStdString(correction));
    // The wrapped entry arrives as an ordinary finding but reports the end of the search: it is
    // displayed, yet counts as no error and turns Next off.
    const bool wrapped = finding == MQProofreader::EntryText(MQProofreader::kWrapped);
    // Must be set before the Fix button below, because CanFix reads it. An empty finding gives
    // false without asking the checker.
    mHasError = mChecker != nullptr && !finding.empty() && !wrapped && mChecker->HasError();
    mNext->setEnabled(mChecker != nullptr && !wrapped);
    mFix->setEnabled(CanFix());
    mIgnore->setEnabled(mHasError);
}

void MCFormatAssistantWindow::ShowOver(MQTelaText& text)
{
    mChecker = std::make_unique<MQProofreader>(&text);
    Show(std::string(), std::string());
    // Set before show(), whose activation would otherwise make event() call Reload and replace
    // this checker. An already active window gets no such activation, and a flag left set would
    // swallow a later one.
    mShownOver = !isActiveWindow();
    show();
    raise();
    Next();
}

// Follows the active text display, dropping the old finding without searching; any missing link in
// the chain leaves no checker.
void MCFormatAssistantWindow::Reload()
{
    const MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    MQTextDisplay* display = displays != nullptr ? displays->GetActiveTextDisplay() : nullptr;
    MQTelaText* text = display != nullptr ? display->GetTelaText() : nullptr;
    if (text == nullptr)
        mChecker.reset();
    else
        mChecker = std::make_unique<MQProofreader>(text);
    Show(std::string(), std::string());
    // Only a script has findings to step to.
    mNext->setEnabled(mChecker != nullptr && dynamic_cast<MQSPText*>(text) != nullptr);
}

bool MCFormatAssistantWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        if (mShownOver)
            mShownOver = false;
        else
            Reload();
    }
    return QWidget::event(event);
}

void MCFormatAssistantWindow::Next()
{
    if (mChecker == nullptr)
        return;
    UpdateRules();
    // Kept in a local because the correction must be read after the search, and C++ does not fix
    // the order in which arguments are evaluated.
    const std::string finding = mChecker->FindNext(false);
    Show(finding, mChecker->GetCorrection());
}

void MCFormatAssistantWindow::Fix()
{
    if (mChecker == nullptr || !CanFix())
        return;
    mChecker->Fix();
    // Moves straight on, so the labels do not keep describing a finding already dealt with.
    Next();
}

void MCFormatAssistantWindow::Ignore()
{
    if (mChecker == nullptr)
        return;
    mChecker->Ignore();
    Next();
}

QString MCFormatAssistantWindow::GetViolation() const { return mViolation->text(); }
QString MCFormatAssistantWindow::GetCorrection() const { return mCorrection->text(); }
bool MCFormatAssistantWindow::CanFix() const { return mHasError && mChecker != nullptr && mChecker->HasFix(); }
// Read from the button itself, since Reload and a newly ticked rule change its state without
// recording it elsewhere.
bool MCFormatAssistantWindow::CanNext() const { return mNext->isEnabled(); }

bool MCFormatAssistantOptionsDialog::ShowFormatAssistantOptions()
{
    QDialog dialog;
    dialog.setObjectName("Format Assistant Options");
    dialog.setWindowTitle("Format Assistant Options");
    auto* layout = new QVBoxLayout(&dialog);
    auto* scan = new QCheckBox("Check scripts with the Format Assistant before printing", &dialog);
    scan->setObjectName("scanBeforePrintingCheck");
    scan->setChecked(MQPrintingPrefs::GetRunFormatAssistant());
    auto* ask = new QCheckBox("Always ask before printing", &dialog);
    ask->setObjectName("alwaysAskBeforePrintingCheck");
    ask->setChecked(MQPrintingPrefs::GetAskRunFormatAssistant());
    layout->addWidget(scan);
    layout->addWidget(ask);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The boxes are children of the local dialog, so they can still be read after it closes;
    // Cancel returns before either preference is written.
    if (MCModalStack::RunModal(dialog) != QDialog::Accepted)
        return false;
    MQPrintingPrefs::SetRunFormatAssistant(scan->isChecked());
    MQPrintingPrefs::SetAskRunFormatAssistant(ask->isChecked());
    return true;
}

void MCFormatAssistantFactory::Install()
{
    MQFormatAssistantFactory::SetInstance(std::make_unique<MCFormatAssistantFactory>());
}

void MCFormatAssistantFactory::ShowFormatAssistant(MQTelaText& text) { MCFormatAssistantWindow::Instance().ShowOver(text); }
