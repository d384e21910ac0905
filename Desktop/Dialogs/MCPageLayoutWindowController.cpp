// The page layout sheet.
#include "Desktop/Dialogs/MCPageLayoutWindowController.h"

#include "Desktop/Dialogs/MCDialogSupport.h"
#include "Desktop/Dialogs/MCMarginsStepperController.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQTelaDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Owns the one sheet that can be open. doPageLayoutSheet fills it, current reads it, and ended
// empties it.
std::unique_ptr<MCPageLayoutWindowController>& PageLayoutSlot()
{
    static std::unique_ptr<MCPageLayoutWindowController> slot;
    return slot;
}

// The margins tab's values as its controls hold them.
class MCDocumentMarginsPage : public MQDocumentMarginsPage {
public:
    // Building this object also fills the window: the four steppers and the paper popup take their
    // values from the text here. The controller must therefore have created those controls
    // already, and must outlive this page, which keeps a reference to it.
    MCDocumentMarginsPage(MQMultiPageText& text, MCPageLayoutWindowController& controller)
        : MQDocumentMarginsPage(text), mController(controller)
    {
        mController.bottomMarginsStepper()->setPointsValue(text.GetMultiPageData().GetBottomMargin());
        mController.topMarginsStepper()->setPointsValue(text.GetMultiPageData().GetTopMargin());
        mController.footerMarginsStepper()->setPointsValue(text.GetMultiPageData().GetFooterMargin());
        mController.headerMarginsStepper()->setPointsValue(text.GetMultiPageData().GetHeaderMargin());
        QComboBox* paper = mController.paperTypePopUp();
        for (const MQPaperSize& size : GetNamedPaperSizes())
            paper->addItem(QString::fromUtf8(size.name));
        // findText gives -1 when the document's paper is not among the named sizes. The popup then
        // shows no selection, and GetPaperName answers with an empty string unless the user picks
        // one.
        paper->setCurrentIndex(paper->findText(QString::fromUtf8(text.GetPageSizeName())));
    }

    // The getters read the controls at the moment of the call and keep no copy, so whoever asks
    // gets the values as last edited. The widgets must still exist at that point.
    std::int32_t GetTopMargin() override { return mController.topMarginsStepper()->pointsValue(); }
    std::int32_t GetBottomMargin() override { return mController.bottomMarginsStepper()->pointsValue(); }
    std::int32_t GetHeaderMargin() override { return mController.headerMarginsStepper()->pointsValue(); }
    std::int32_t GetFooterMargin() override { return mController.footerMarginsStepper()->pointsValue(); }
    std::string GetPaperName() override
    {
        const QComboBox* paper = mController.paperTypePopUp();
        return paper->currentIndex() < 0 ? std::string() : paper->currentText().toStdString();
    }

private:
    MCPageLayoutWindowController& mController;
};

} // namespace

MCPageLayoutWindowController::MCPageLayoutWindowController(MQTelaDocument& document, QWidget* parent)
    : QDialog(parent), mDocument(document), mTabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("PageLayout"));
    setWindowTitle(QStringLiteral("Page Layout"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTabs);

    auto* margins = new QWidget(mTabs);
    auto* marginsForm = new QFormLayout(margins);
    mTop = new MCMarginsStepperController(margins);
    mBottom = new MCMarginsStepperController(margins);
    mHeader = new MCMarginsStepperController(margins);
    mFooter = new MCMarginsStepperController(margins);
    mPaper = new QComboBox(margins);
    // The row has a label and no field, which makes it a heading. The cast is needed because a
    // bare nullptr would be ambiguous between the QWidget and QLayout overloads of addRow.
    marginsForm->addRow(QStringLiteral("Text margins:"), static_cast<QWidget*>(nullptr));
    marginsForm->addRow(QStringLiteral("Top:"), mTop);
    marginsForm->addRow(QStringLiteral("Bottom:"), mBottom);
    marginsForm->addRow(QStringLiteral("Header and footer:"), static_cast<QWidget*>(nullptr));
    marginsForm->addRow(QStringLiteral("Header:"), mHeader);
    marginsForm->addRow(QStringLiteral("Footer:"), mFooter);
    marginsForm->addRow(QStringLiteral("Paper:"), mPaper);
    mTabs->addTab(margins, QStringLiteral("Margins"));

    auto* colors = new QWidget(mTabs);
    auto* colorsForm = new QFormLayout(colors);
    mBackground = new MCColorWell(colors);
    mText = new MCColorWell(colors);
    mInvisibles = new MCColorWell(colors);
    colorsForm->addRow(QStringLiteral("Background:"), mBackground);
    colorsForm->addRow(QStringLiteral("Text:"), mText);
    colorsForm->addRow(QStringLiteral("Invisibles:"), mInvisibles);
    mTabs->addTab(colors, QStringLiteral("Colors"));

    auto* options = new QWidget(mTabs);
    auto* optionsForm = new QFormLayout(options);
    mLeading = new QComboBox(options);
    // Item i stands for the document leading i - 1.
    mLeading->addItems({QStringLiteral("Very Tight"), QStringLiteral("Tight"), QStringLiteral("Normal"),
                        QStringLiteral("Loose")});
    mSmartQuotes = new QCheckBox(QStringLiteral("Smart quotes"), options);
    mBreak = new QCheckBox(QStringLiteral("Break dialogue and action at sentences"), options);
    optionsForm->addRow(QStringLiteral("Leading:"), mLeading);
    optionsForm->addRow(mSmartQuotes);
    optionsForm->addRow(mBreak);
    mTabs->addTab(options, QStringLiteral("Options"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { ok(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancel(); });
    // Tab 0 is the margins page, the only one with an explicit focus order; it is laid down again
    // each time that page comes to the front.
    connect(mTabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 0)
            setTabOrder();
    });

    // The three tabs from the document's text.
    MQMultiPageText& text = *PageLayoutTextOf(document);
    // Has to follow the creation of the steppers and the popup above, since the page's constructor
    // writes into them straight away.
    mMarginsPage = std::make_unique<MCDocumentMarginsPage>(text, *this);
    const MQPageColors pageColors = MQPageColors::Load(text);
    mBackground->setMQColor(pageColors.background);
    mText->setMQColor(pageColors.text);
    mInvisibles->setMQColor(pageColors.invisibles);
    // mOptions is kept for the life of the sheet. ended overwrites three of its fields from the
    // controls and passes the same object on, so the rest, such as breakAvailable, goes back as it
    // was loaded.
    mOptions.Load(text);
    // The popup index passes in and out unchanged, so the order of the items is part of their
    // meaning: Normal must stay at index 2. An item inserted before it would shift the stored
    // choices.
    mLeading->setCurrentIndex(mOptions.leadingIndex);
    mSmartQuotes->setChecked(mOptions.smartQuotes);
    mBreak->setChecked(mOptions.breakDialogueAndAction);
    mBreak->setEnabled(mOptions.breakAvailable);
    setTabOrder();
}

MCPageLayoutWindowController::~MCPageLayoutWindowController() = default;

// Each call places its second widget right after its first, so the pairs must be set in chain
// order: top, bottom, header, footer, paper.
void MCPageLayoutWindowController::setTabOrder()
{
    QWidget::setTabOrder(mTop, mBottom);
    QWidget::setTabOrder(mBottom, mHeader);
    QWidget::setTabOrder(mHeader, mFooter);
    QWidget::setTabOrder(mFooter, mPaper);
}

void MCPageLayoutWindowController::doPageLayoutSheet(MQTelaDocument& document)
{
    // The constructor dereferences this same pointer, so a document without page layout text has
    // to be turned away before the sheet is built.
    if (PageLayoutTextOf(document) == nullptr)
        return;
    // The new sheet is fully built before the assignment destroys the one it replaces, so both
    // exist for a moment. The slot, not this function, keeps the new one alive for the callback
    // below, which holds a plain pointer.
    PageLayoutSlot() = std::make_unique<MCPageLayoutWindowController>(document, MCSheetWindowFor(&document));
    MCPageLayoutWindowController* controller = PageLayoutSlot().get();
    MCModalStack::BeginSheet(*controller, controller->parentWidget(),
                             [controller](int code) { controller->ended(code); });
}

MCPageLayoutWindowController* MCPageLayoutWindowController::current()
{
    return PageLayoutSlot().get();
}

// Only reports the result. The values are written to the document in ended, which receives this
// code through the callback given to BeginSheet.
void MCPageLayoutWindowController::ok()
{
    done(QDialog::Accepted);
}

void MCPageLayoutWindowController::cancel()
{
    done(QDialog::Rejected);
}

// Runs for either result. On Cancel the edits are simply dropped, as the controls have not touched
// the document. The slot is emptied only if it still holds this sheet, so a successor is left
// alone. release gives up ownership without deleting, and deleteLater puts the deletion off
// because this object's own method is still running.
void MCPageLayoutWindowController::ended(int code)
{
    // A well may have opened the panel.
    MCColorWell::hideSharedColorPanel();
    if (code == QDialog::Accepted) {
        MCRunGuarded([this] {
            const MQPageColors colors{mBackground->mqValue(), mText->mqValue(), mInvisibles->mqValue()};
            mOptions.smartQuotes = mSmartQuotes->isChecked();
            mOptions.breakDialogueAndAction = mBreak->isChecked();
            mOptions.leadingIndex = mLeading->currentIndex();
            ApplyPageLayout(mDocument, *mMarginsPage, colors, mOptions);
        });
    }
    // Released once this signal is done with it.
    if (PageLayoutSlot().get() == this)
        PageLayoutSlot().release()->deleteLater();
}

void MCPageLayoutDialogFactory::RunPageLayoutSheet(MQTelaDocument& document)
{
    MCPageLayoutWindowController::doPageLayoutSheet(document);
}
