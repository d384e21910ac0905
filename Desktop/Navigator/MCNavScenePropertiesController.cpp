/*
 * Lays out the form for one scene and connects it to the inherited MQNavScenePropertiesController.
 * The setters and enable calls write into the Qt controls, the getters read them back, and a
 * finished edit or a chosen colour runs the inherited Commit. The form widget is the parent of the
 * controls, so the plain pointers to them are good only while mView lives.
 */
#include "Desktop/Navigator/MCNavScenePropertiesController.h"

#include "Desktop/Navigator/MCDynamicTable.h"
#include "Desktop/Navigator/MCNavFields.h"

#include "Desktop/Foundation/MCRunLogged.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPalette>
#include <QTextCursor>
#include <QWidget>

#include <algorithm>

// The item's position is the colour index, so the order of the names must follow the swatches:
// index 3 shows "Yellow" beside the cell image for 3.0. The popup is cleared first, so a second
// call does not double the items.
void MCFillColorPopup(QComboBox& popup)
{
    static constexpr const char* kNames[] = {"None", "Red", "Orange", "Yellow", "Green", "Blue", "Violet", "Granite"};
    popup.clear();
    for (int index = 0; index < 8; ++index)
        popup.addItem(index == 0 ? QIcon() : QIcon(MCDynamicTable::GetCellImage(float(index))),
                      QString::fromLatin1(kNames[index]));
}

MCNavScenePropertiesController::MCNavScenePropertiesController() : mView(std::make_unique<QWidget>())
{
    mView->setObjectName(QStringLiteral("NavSceneProperties"));
    auto* layout = new QFormLayout(mView.get());
    mHeading = new QLineEdit(mView.get());
    mHeading->setReadOnly(true);
    mTitle = new MCNavigatorTextField(mView.get());
    mColor = new QComboBox(mView.get());
    MCFillColorPopup(*mColor);
    mSummary = new MCNavigatorTextView(mView.get());
    // Tab moves on to the next control instead of entering a tab character; the focus-out that
    // follows ends the edit and commits the summary.
    mSummary->setTabChangesFocus(true);
    layout->addRow(QStringLiteral("Heading:"), mHeading);
    layout->addRow(QStringLiteral("Title:"), mTitle);
    layout->addRow(QStringLiteral("Color:"), mColor);
    layout->addRow(QStringLiteral("Summary:"), mSummary);
    QObject::connect(mTitle, &QLineEdit::editingFinished, mTitle,
                     [this] { MCRunLogged("changing the scene's title", [this] { Commit(); }); });
    // Qt emits activated only for a choice by the user, so SetColorIndex does not commit.
    QObject::connect(mColor, &QComboBox::activated, mColor,
                     [this] { MCRunLogged("changing the scene's colour", [this] { Commit(); }); });
    QObject::connect(mSummary, &MCNavigatorTextView::editingFinished, mSummary,
                     [this] { MCRunLogged("changing the scene's summary", [this] { Commit(); }); });
    // Comes last, so that every control an override may touch already exists.
    Update();
}

MCNavScenePropertiesController::~MCNavScenePropertiesController()
{
    // The controls tell of their focus while they go: not to this pane.
    Unsubscribe();
    // Deletes the controls while the other members still exist, as their focus events may run
    // during the deletion.
    mView.reset();
}

QWidget* MCNavScenePropertiesController::GetView()
{
    return mView.get();
}

QLineEdit* MCNavScenePropertiesController::GetTitleField() const
{
    return mTitle;
}

void MCNavScenePropertiesController::MakeFirstResponderIn(QWidget* /*window*/)
{
    // A disabled or hidden summary leaves the focus where it is.
    if (mSummary->isEnabled() && mView->isVisible())
        mSummary->setFocus(Qt::OtherFocusReason);
}

void MCNavScenePropertiesController::FocusPane(MQDisplayPane* pane)
{
    MCFocusDisplayPane(pane);
}

std::string MCNavScenePropertiesController::GetTitleText() const
{
    return StdString(mTitle->text());
}

void MCNavScenePropertiesController::SetTitleText(const std::string& text)
{
    const QString shown = StringWithStdString(text);
    // Setting the text moves the cursor to the end and clears the undo history, so a refresh with
    // the same title must not disturb a user who is typing.
    if (mTitle->text() != shown)
        mTitle->setText(shown);
}

std::int32_t MCNavScenePropertiesController::GetColorIndex() const
{
    return mColor->currentIndex();
}

void MCNavScenePropertiesController::SetColorIndex(std::int32_t index)
{
    // An index outside the list clears the choice: with the eight items of the colour popup, 7
    // selects "Granite" and 8 gives -1.
    mColor->setCurrentIndex(index >= 0 && index < mColor->count() ? index : -1);
}

std::string MCNavScenePropertiesController::GetSummaryText() const
{
    return StdString(mSummary->toPlainText());
}

void MCNavScenePropertiesController::SetSummaryText(const std::string& text)
{
    mSummary->ReplaceText(StringWithStdString(text));
}

MQRange MCNavScenePropertiesController::GetSummarySelection() const
{
    const QTextCursor cursor = mSummary->textCursor();
    // The start is the smaller position whichever way the user dragged, so the direction of the
    // selection is lost.
    return MQRange(cursor.selectionStart(), cursor.selectionEnd());
}

void MCNavScenePropertiesController::SetSummarySelection(const MQRange& range)
{
    QTextCursor cursor = mSummary->textCursor();
    const int length = static_cast<int>(mSummary->toPlainText().size());
    // The first call sets the anchor and the second extends from it. Both ends are held within the
    // text, because it may be shorter than when the range was taken: a range of 3 to 9 in five
    // characters selects 3 to 5.
    cursor.setPosition(std::clamp(range.start, 0, length));
    cursor.setPosition(std::clamp(range.end, 0, length), QTextCursor::KeepAnchor);
    mSummary->setTextCursor(cursor);
}

void MCNavScenePropertiesController::EnableTitle(bool on)
{
    mTitle->setEnabled(on);
}

void MCNavScenePropertiesController::EnableHeading(bool on)
{
    QPalette palette = mHeading->palette();
    // Without a colour group, setColor sets all groups, so the heading is drawn in the chosen
    // colour whatever state the widget is in.
    palette.setColor(QPalette::Text, mView->palette().color(on ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    mHeading->setPalette(palette);
    mHeading->setEnabled(on);
}

void MCNavScenePropertiesController::EnableSummary(bool on)
{
    mSummary->setEnabled(on);
}

void MCNavScenePropertiesController::EnableColor(bool on)
{
    mColor->setEnabled(on);
}

std::string MCNavScenePropertiesController::GetHeadingText() const
{
    return StdString(mHeading->text());
}

void MCNavScenePropertiesController::SetHeadingText(const std::string& text)
{
    mHeading->setText(StringWithStdString(text));
    // The tooltip shows a heading that is too long for the field.
    mHeading->setToolTip(mHeading->text());
}
