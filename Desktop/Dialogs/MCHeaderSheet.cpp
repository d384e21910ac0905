// The header and footer sheet.
#include "Desktop/Dialogs/MCHeaderSheet.h"

#include "Desktop/Dialogs/MCDialogSupport.h"
#include "Desktop/Editor/MCTelaTextView.h"
#include "Desktop/Editor/MCTelaTextViewController.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQMultiPageText.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUsageEventSender.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Holds the open sheet, and so owns it, between RunHeaderSheet and the closing callback. The
// pointer is empty while no sheet is up, which is what current() then answers.
std::unique_ptr<MCHeaderSheetDialogController>& HeaderSheetSlot()
{
    static std::unique_ptr<MCHeaderSheetDialogController> slot;
    return slot;
}

// The field buttons' titles, by kind.
const char* const kFieldTitles[7] = {"Page", "Date", "Scene", "Label", "Active Revision", "Collated Revisions",
                                     "File Name"};

} // namespace

// Answers Acceptable or Invalid and no Intermediate, so the line edit refuses a keystroke that
// would spoil the number instead of letting it stand until OK.
QValidator::State OnlyIntegerValueFormatter::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return Acceptable;
    bool whole = false;
    input.toInt(&whole);
    // toInt by itself tolerates surrounding blanks and a leading plus, so both are ruled out
    // separately: "12" passes, while "12a" fails in toInt and "+5" or "5 " fail here.
    return whole && !input.contains(QLatin1Char(' ')) && !input.contains(QLatin1Char('+')) ? Acceptable : Invalid;
}

// The sheet must already hold its dialog when a tab is built, because the loop below asks
// sheet.dialog() which fields are offered. The controller meets this by taking the dialog in its
// initializer list.
MCHeaderFooterViewController::MCHeaderFooterViewController(const std::shared_ptr<MQTelaText>& text,
                                                           MCHeaderSheetDialogController& sheet, QWidget* parent)
    : QWidget(parent), mSheet(sheet), mView(new MCTelaTextViewController(this))
{
    auto* layout = new QVBoxLayout(this);
    // The header is laid out across the page's width.
    mView->setMinimumSize(660, 160);
    mView->InitWithText(text);
    layout->addWidget(mView, 1);
    auto* fields = new QGridLayout;
    for (std::int32_t kind = 1; kind <= 7; ++kind) {
        auto* button = new QPushButton(QString::fromLatin1(kFieldTitles[kind - 1]), this);
        mButtons[static_cast<std::size_t>(kind - 1)] = button;
        // Four buttons to a row: kinds 1 to 4 fill row 0 and kinds 5 to 7 row 1. Kind 6, for
        // instance, lands at row 5 / 4 = 1, column 5 % 4 = 1. A hidden button keeps its cell
        // number, so the others are not renumbered.
        fields->addWidget(button, (kind - 1) / 4, (kind - 1) % 4);
        connect(button, &QPushButton::clicked, this, [this, button] { MCRunGuarded([this, button] { insertOptions(button); }); });
        // The title page numbers its pages and dates and names its file only.
        button->setVisible(sheet.dialog().IsFieldOffered(kind));
    }
    layout->addLayout(fields);
}

MCHeaderFooterViewController::~MCHeaderFooterViewController() = default;

// Finds the kind by comparing the button's text with kFieldTitles, so the titles must stay
// distinct and a button must keep the text it was built with. "Scene" is at index 2 and gives kind
// 3. A text that matches no title inserts nothing.
void MCHeaderFooterViewController::insertOptions(QPushButton* sender)
{
    for (std::int32_t kind = 1; kind <= 7; ++kind) {
        if (sender->text() == QString::fromLatin1(kFieldTitles[kind - 1])) {
            mSheet.dialog().InsertField(kind);
            mView->update();
            return;
        }
    }
}

// Answers the text of the tab in front, which is null on the Options tab and whenever no
// controller is attached. Callers must be ready for null.
std::shared_ptr<MQTelaText> MCHeaderSheet::GetCurrentText()
{
    if (mController == nullptr)
        return nullptr;
    // The choice rests on the visible tab captions, so these two strings must equal the ones given
    // to addTab in the controller's constructor and those compared in tabChanged.
    const QString tab = mController->selectedTab();
    if (tab == QStringLiteral("Header"))
        return GetHeaderText();
    if (tab == QStringLiteral("Footer"))
        return GetFooterText();
    return nullptr;
}

// Builds the three tabs, fills the options from the dialog and connects the signals last. The
// dialog's texts must exist by then, since both text tabs are handed theirs here.
MCHeaderSheetDialogController::MCHeaderSheetDialogController(std::unique_ptr<MCHeaderSheet> dialog, QWidget* parent)
    : QDialog(parent), mDialog(std::move(dialog)), mTabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("HeaderFooterDialog"));
    setWindowTitle(QStringLiteral("Header and Footer"));
    // Gives the dialog its way back to the tabs, through which GetCurrentText learns which text is
    // in front. The destructor takes it away again.
    mDialog->SetController(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTabs);
    mHeaderView = new MCHeaderFooterViewController(mDialog->GetHeaderText(), *this, mTabs);
    mFooterView = new MCHeaderFooterViewController(mDialog->GetFooterText(), *this, mTabs);
    mTabs->addTab(mHeaderView, QStringLiteral("Header"));
    mTabs->addTab(mFooterView, QStringLiteral("Footer"));
    auto* options = new QWidget(mTabs);
    auto* form = new QFormLayout(options);
    mShowHeader = new QCheckBox(QStringLiteral("Show header"), options);
    mShowHeaderFirst = new QCheckBox(QStringLiteral("Show header on first page"), options);
    mShowFooter = new QCheckBox(QStringLiteral("Show footer"), options);
    mShowFooterFirst = new QCheckBox(QStringLiteral("Show footer on first page"), options);
    mStartPage = new QLineEdit(options);
    mStartPage->setValidator(new OnlyIntegerValueFormatter(mStartPage));
    mStartPageLabel = new QLabel(QStringLiteral("Starting page number:"), options);
    form->addRow(mShowHeader);
    form->addRow(mShowHeaderFirst);
    form->addRow(mShowFooter);
    form->addRow(mShowFooterFirst);
    form->addRow(mStartPageLabel, mStartPage);
    mTabs->addTab(options, QStringLiteral("Options"));
    // The title page has no page numbers of its own to start.
    mStartPage->setVisible(!mDialog->IsTitlePage());
    mStartPageLabel->setVisible(!mDialog->IsTitlePage());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { MCRunGuarded([this] { doOk(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancel(); });

    // The boxes are set before their toggled signals are connected, so the signals cannot carry
    // this first state over to the first-page boxes. The two setEnabled calls below do it by hand.
    const MQHeaderDialog::Options values = mDialog->LoadOptions();
    mShowHeader->setChecked(values.showHeader);
    mShowHeaderFirst->setChecked(values.headerOnFirstPage);
    mShowFooter->setChecked(values.showFooter);
    mShowFooterFirst->setChecked(values.footerOnFirstPage);
    mStartPage->setText(QString::asprintf("%d", values.firstPage));
    mShowHeaderFirst->setEnabled(values.showHeader);
    mShowFooterFirst->setEnabled(values.showFooter);
    connect(mShowHeader, &QCheckBox::toggled, mShowHeaderFirst, &QWidget::setEnabled);
    connect(mShowFooter, &QCheckBox::toggled, mShowFooterFirst, &QWidget::setEnabled);
    // Connected after the tabs are in place: adding the first tab to an empty QTabWidget emits
    // currentChanged, and tabChanged would then run before the start page field it may focus had
    // been created.
    connect(mTabs, &QTabWidget::currentChanged, this, [this](int index) { tabChanged(index); });
    mHeaderView->textView()->GetTextView()->setFocus();
}

// Runs while mDialog is still alive, as members are destroyed after the destructor's body. From
// here on GetCurrentText answers null instead of asking a controller that is being taken down.
MCHeaderSheetDialogController::~MCHeaderSheetDialogController()
{
    mDialog->SetController(nullptr);
}

QString MCHeaderSheetDialogController::selectedTab() const
{
    return mTabs->tabText(mTabs->currentIndex());
}

// Moves the focus to whatever the new tab edits. A caption other than Header or Footer counts as
// the Options tab, where the page number takes the focus and the history is left alone.
void MCHeaderSheetDialogController::tabChanged(int index)
{
    const QString tab = mTabs->tabText(index);
    MCHeaderFooterViewController* view = tab == QStringLiteral("Header")   ? mHeaderView
                                         : tab == QStringLiteral("Footer") ? mFooterView
                                                                           : nullptr;
    if (view == nullptr) {
        mStartPage->setFocus();
        return;
    }
    // Each text tab starts a history of its own.
    mDialog->Clear();
    view->textView()->update();
    view->textView()->GetTextView()->setFocus();
}

// Gathers the switches and hands them to the dialog before done() closes the sheet, because
// closing leads to the callback that schedules the sheet's deletion. A first-page box that is
// greyed out still reports its check, so that choice is passed on even while its header or footer
// is off.
void MCHeaderSheetDialogController::doOk()
{
    MQHeaderDialog::Options values;
    values.showHeader = mShowHeader->isChecked();
    values.headerOnFirstPage = mShowHeaderFirst->isChecked();
    values.showFooter = mShowFooter->isChecked();
    values.footerOnFirstPage = mShowFooterFirst->isChecked();
    // The title page's field is hidden, so the stored number is read again and passed through
    // unchanged. Elsewhere the text is converted: "12" gives 12, and an empty field, which the
    // validator accepts, gives 0.
    values.firstPage = mDialog->IsTitlePage() ? mDialog->LoadOptions().firstPage : mStartPage->text().toInt();
    mDialog->ApplyTexts(values);
    done(QDialog::Accepted);
}

// Leaves without calling ApplyTexts, so neither the edited copies nor the switches are handed on.
void MCHeaderSheetDialogController::cancel()
{
    done(QDialog::Rejected);
}

bool MCHeaderSheetDialogController::UpdateCommand(const MQCommandUIObject& item)
{
    item.SetEnabled(false);
    return true;
}

// Creates the dialog, then the controller that owns it, then shows the sheet. The function does
// not carry the result back: OK does its work in doOk.
void MCHeaderSheetDialogController::RunHeaderSheet(MQDocument* document, MQMultiPageText& text, bool titlePage)
{
    if (document == nullptr)
        return;
    // Only the document's own header and footer sheet is counted as used, not the title page's.
    if (!titlePage)
        SendUsageEvent(MQString("Header and Footer"));
    auto dialog = std::make_unique<MCHeaderSheet>(text, document, titlePage);
    // Must come before the controller is made, since its constructor passes the header and footer
    // texts to the views.
    dialog->CreateTexts();
    // The title page's sheet goes on the title page window in front.
    QWidget* window = titlePage && QApplication::activeWindow() != nullptr ? QApplication::activeWindow()
                                                                            : MCSheetWindowFor(document);
    // Assigning to the slot destroys a controller that is still in it, which is how a second call
    // replaces the first sheet.
    HeaderSheetSlot() = std::make_unique<MCHeaderSheetDialogController>(std::move(dialog), window);
    MCHeaderSheetDialogController* sheet = HeaderSheetSlot().get();
    // The callback compares its own sheet with the slot, so the end of one sheet cannot release
    // another that has taken its place. release() empties the slot at once, so current() answers
    // null although the object lives on until the event loop deletes it.
    MCModalStack::BeginSheet(*sheet, sheet->parentWidget(), [sheet](int) {
        // Gone once the signal is done with it.
        if (HeaderSheetSlot().get() == sheet)
            HeaderSheetSlot().release()->deleteLater();
    });
}

MCHeaderSheetDialogController* MCHeaderSheetDialogController::current()
{
    return HeaderSheetSlot().get();
}
