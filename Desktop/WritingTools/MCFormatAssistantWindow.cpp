// The Format Assistant window over the checker.
#include "Desktop/WritingTools/MCFormatAssistantWindow.h"

#include "Desktop/Foundation/MCStringConversions.h"

#include "Common/WritingTools/MQProofreader.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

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
        mRules[i] = new QCheckBox(QString::fromLatin1(kRuleTitles[i]), this);
        mRules[i]->setObjectName(QString::fromLatin1(kRuleNames[i]));
        // The first time the window is shown every rule is on.
        mRules[i]->setChecked(true);
        layout->addWidget(mRules[i]);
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
        button->setObjectName(button->text());
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    QObject::connect(mNext, &QPushButton::clicked, this, [this] { Next(); });
    QObject::connect(mFix, &QPushButton::clicked, this, [this] { Fix(); });
    QObject::connect(mIgnore, &QPushButton::clicked, this, [this] { Ignore(); });
    Show(std::string(), std::string());
    mNext->setEnabled(false);
}

MCFormatAssistantWindow::~MCFormatAssistantWindow() = default;

MCFormatAssistantWindow& MCFormatAssistantWindow::Instance()
{
    static auto* window = new MCFormatAssistantWindow;
    return *window;
}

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
    const bool wrapped = finding == MQProofreader::EntryText(MQProofreader::kWrapped);
    mHasError = mChecker != nullptr && !finding.empty() && !wrapped && mChecker->HasError();
    mNext->setEnabled(mChecker != nullptr && !wrapped);
    mFix->setEnabled(CanFix());
    mIgnore->setEnabled(mHasError);
}

void MCFormatAssistantWindow::ShowOver(MQTelaText& text)
{
    mChecker = std::make_unique<MQProofreader>(&text);
    Show(std::string(), std::string());
    show();
    raise();
    Next();
}

void MCFormatAssistantWindow::Next()
{
    if (mChecker == nullptr)
        return;
    UpdateRules();
    const std::string finding = mChecker->FindNext(false);
    Show(finding, mChecker->GetCorrection());
}

void MCFormatAssistantWindow::Fix()
{
    if (mChecker == nullptr || !CanFix())
        return;
    mChecker->Fix();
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
bool MCFormatAssistantWindow::CanNext() const { return mNext->isEnabled(); }

void MCFormatAssistantFactory::Install()
{
    MQFormatAssistantFactory::SetInstance(std::make_unique<MCFormatAssistantFactory>());
}

void MCFormatAssistantFactory::ShowFormatAssistant(MQTelaText& text) { MCFormatAssistantWindow::Instance().ShowOver(text); }
