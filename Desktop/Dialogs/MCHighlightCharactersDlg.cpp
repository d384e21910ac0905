/*
 * Shows the characters of a script in a table with a check box, a colour swatch and a name, and
 * passes the user's changes to an MQHighlightCharactersDlg that the controller owns. That object
 * holds the state: the table is rebuilt from its rows by reload(), while a ticked box or a chosen
 * colour goes to it first. Signals are blocked during a rebuild so that filling the table is not
 * taken for user input. OK confirms the dialog and redraws the script's text if something had
 * changed, and Cancel closes without confirming. The factory's Run opens the sheet and has it
 * deleted when it closes.
 */
#include "Desktop/Dialogs/MCHighlightCharactersDlg.h"

#include "Desktop/Framework/MCDesktopUtilities.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "Common/Framework/MQColorMenus.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Navigator/MQHighlightColorMenu.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Starts as an empty function, which tests as false and lets the real menu run. SetColorChooser
// fills it for the whole process, and an empty function puts the menu back.
MCHighlightCharactersDlgController::ColorChooser& HighlightColorChooser()
{
    static MCHighlightCharactersDlgController::ColorChooser chooser;
    return chooser;
}

// The pill and its mask, drawn once: a rounded bar with a dark rim.
const QImage& HighlightPill()
{
    static const QImage pill = [] {
        QImage image(36, 14, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(90, 90, 90));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the one-pixel pen on the outermost pixels: the bar runs
        // from 0.5 to 35.5 across an image 36 wide, so the rim is not cut off. A radius of 6.5 is
        // half the height of 13 and makes the ends round.
        painter.drawRoundedRect(QRectF(0.5, 0.5, 35, 13), 6.5, 6.5);
        return image;
    }();
    return pill;
}

// A black bar on white, the same size as the pill, since TintImage takes the two together. Having
// no rim to draw, it fills the full 36 by 14 with a radius of 7, half its height. Change the size
// in both functions or in neither.
const QImage& HighlightPillMask()
{
    static const QImage mask = [] {
        QImage image(36, 14, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(0, 0, 36, 14), 7, 7);
        return image;
    }();
    return mask;
}

// The highlight colour menu at the mouse, or the tests' chooser.
MQColor ChooseFromHighlightMenu(const MQColor& current)
{
    if (const auto& chooser = HighlightColorChooser())
        return chooser(current);
    const std::unique_ptr<MQColorMenuMgr> colours = MQColorMenuMgrFactory::CreateInstalled();
    // With no colour menus installed the current colour is the answer, the same as choosing it
    // again.
    if (!colours)
        return current;
    QWidget* window = QApplication::activeWindow();
    // The menu's place is given in the active window's coordinates: with the window's origin at
    // (200, 100) and the mouse at (350, 260) it is (150, 160). Without an active window the screen
    // position is used as it is.
    const QPoint at = window != nullptr ? window->mapFromGlobal(QCursor::pos()) : QCursor::pos();
    return ChooseHighlightColorFromMenu(*colours, MQPoint(at.x(), at.y()), current);
}

} // namespace

// Fills the table before connecting the signals, so the first load does not reach the handlers.
MCHighlightCharactersDlgController::MCHighlightCharactersDlgController(std::unique_ptr<MQHighlightCharactersDlg> dialog,
                                                                       QWidget* parent)
    : QDialog(parent), mDialog(std::move(dialog))
{
    setObjectName(QStringLiteral("HighlightCharacters"));
    setWindowTitle(QStringLiteral("Highlight Characters"));
    auto* layout = new QVBoxLayout(this);
    mTable = new QTableWidget(0, 3, this);
    mTable->setObjectName(QStringLiteral("highlightCharactersTable"));
    mTable->setHorizontalHeaderLabels({QStringLiteral("CheckBox"), QStringLiteral("Color"), QStringLiteral("Character")});
    mTable->horizontalHeader()->setStretchLastSection(true);
    mTable->verticalHeader()->hide();
    // Turns off editing of the names in place. The check boxes still work, as they depend on the
    // item's ItemIsUserCheckable flag and not on the edit triggers.
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mTable->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(mTable, 1);
    mDisplayAll = new QCheckBox(QStringLiteral("Show all"), this);
    mDisplayAll->setObjectName(QStringLiteral("displayAllCheckBox"));
    layout->addWidget(mDisplayAll);
    auto* buttons = new QHBoxLayout;
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    layout->addLayout(buttons);
    reload();
    connect(mTable, &QTableWidget::cellClicked, this,
            [this](int row, int column) { MCRunGuarded([this, row, column] { click(row, column); }); });
    // itemChanged reports a change of any kind to an item, so other columns are passed over, and
    // so is a box that already agrees with the dialog's row. ToggleRow flips the state, and
    // calling it for a box that agrees would turn the row the wrong way. Afterwards Show all is
    // brought into line, since one row can change its answer.
    connect(mTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() != kCheckBoxColumn)
            return;
        const bool checked = item->checkState() == Qt::Checked;
        if (checked == mDialog->GetRows()[static_cast<std::size_t>(item->row())].highlighted)
            return;
        mDialog->ToggleRow(item->row());
        const QSignalBlocker quiet(mDisplayAll);
        mDisplayAll->setChecked(mDialog->IsShowAll());
    });
    // Uses clicked, which setChecked does not emit, so bringing the box into line from code does
    // not run displayAll.
    connect(mDisplayAll, &QCheckBox::clicked, this, [this] { displayAll(); });
    connect(okButton, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { ok(); }); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

MCHighlightCharactersDlgController::~MCHighlightCharactersDlgController() = default;

void MCHighlightCharactersDlgController::SetColorChooser(ColorChooser chooser)
{
    HighlightColorChooser() = std::move(chooser);
}

QImage MCHighlightCharactersDlgController::SwatchImage(const MQColor& color)
{
    return TintImage(color, HighlightPill(), HighlightPillMask());
}

// Rebuilds every row from the dialog. The table owns its items and deletes the old one when
// setItem puts another in its place, so pointers to items must not be kept across a reload.
void MCHighlightCharactersDlgController::reload()
{
    // Setting items makes the table emit itemChanged, which would run the toggle handler in the
    // middle of the rebuild. The view still repaints, because it is the model's own signals that
    // tell it to.
    const QSignalBlocker quiet(mTable);
    const MQCharacterHighlightList& rows = mDialog->GetRows();
    mTable->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const MQCharacterHighlight& entry = rows[static_cast<std::size_t>(row)];
        auto* box = new QTableWidgetItem;
        box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        box->setCheckState(entry.highlighted ? Qt::Checked : Qt::Unchecked);
        mTable->setItem(row, kCheckBoxColumn, box);
        auto* swatch = new QTableWidgetItem;
        swatch->setFlags(Qt::ItemIsEnabled);
        swatch->setData(Qt::DecorationRole, SwatchImage(entry.color));
        mTable->setItem(row, kColorColumn, swatch);
        auto* name = new QTableWidgetItem(QString::fromStdString(entry.name));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        mTable->setItem(row, kCharacterColumn, name);
    }
    const QSignalBlocker quietBox(mDisplayAll);
    mDisplayAll->setChecked(mDialog->IsShowAll());
}

// Acts on the colour column alone; a click on a check box arrives through itemChanged instead. The
// row is checked against the dialog's list, as it is used as an index just below.
void MCHighlightCharactersDlgController::click(int row, int column)
{
    if (column != kColorColumn || row < 0 || row >= static_cast<int>(mDialog->GetRows().size()))
        return;
    const MQColor current = mDialog->GetRows()[static_cast<std::size_t>(row)].color;
    // The rows are drawn again only when ChooseColor answers true.
    if (mDialog->ChooseColor(row, ChooseFromHighlightMenu(current)))
        reload();
}

// Qt flips the box before it emits clicked, so isChecked() is already the state the user asked
// for. The reload then shows what ShowAll did to the rows.
void MCHighlightCharactersDlgController::displayAll()
{
    mDialog->ShowAll(mDisplayAll->isChecked());
    reload();
}

void MCHighlightCharactersDlgController::ok()
{
    // Asked before Confirm, so the decision to redraw rests on the changes made in the sheet and
    // not on the state Confirm leaves behind.
    const bool dirty = mDialog->IsDirty();
    mDialog->Confirm();
    if (dirty)
        mDialog->GetScript().GetText().Redraw();
    // Stop closes the sheet through the modal stack. When it answers false, the dialog ends itself
    // with done().
    if (!MCModalStack::Stop(*this, QDialog::Accepted))
        done(QDialog::Accepted);
}

void MCHighlightCharactersDlgController::cancel()
{
    if (!MCModalStack::Stop(*this, QDialog::Rejected))
        done(QDialog::Rejected);
}

void MCHighlightCharactersDlgFactory::Run(MQScript& script)
{
    SendUsageEvent(MQString("Highlight Characters"));
    // No smart pointer holds the controller: the callback below deletes it. deleteLater waits for
    // the event loop, so the object outlasts the call to ok() or cancel() that closed it.
    auto* controller = new MCHighlightCharactersDlgController(std::make_unique<MQHighlightCharactersDlg>(script),
                                                              QApplication::activeWindow());
    MCModalStack::BeginSheet(*controller, QApplication::activeWindow(),
                             [controller](int) { controller->deleteLater(); });
}
