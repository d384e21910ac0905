/*
 * Lays out the form for one ScriptNote and connects it to the inherited MQNavScriptNoteController.
 * Unlike the scene pane, which has one commit for everything, each control here runs its own apply
 * call. The type popup is filled from the note manager by RebuildTypePopup, and SetTypeText can
 * only choose among the names already in it. The asker for a new type's name is shared by all
 * instances.
 */
#include "Desktop/Navigator/MCNavScriptNoteController.h"

#include "Desktop/Navigator/MCNavFields.h"
#include "Desktop/Navigator/MCNavScenePropertiesController.h"

#include "Common/Navigator/MQFrontPane.h"
#include "Common/Navigator/MQNavigator.h"
#include "Common/Navigator/MQNavigatorWindow.h"

#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "Desktop/Foundation/MCRunLogged.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QWidget>

#include <algorithm>

namespace {

// Created at the first call, so it can be set before any controller exists and does not depend on
// the order in which static objects are built.
MCNavScriptNoteController::TypeAsker& Asker()
{
    static MCNavScriptNoteController::TypeAsker asker;
    return asker;
}

} // namespace

// An empty function brings back the inherited way of asking.
void MCNavScriptNoteController::SetTypeAsker(TypeAsker asker)
{
    Asker() = std::move(asker);
}

MCNavScriptNoteController::MCNavScriptNoteController() : mView(std::make_unique<QWidget>())
{
    mView->setObjectName(QStringLiteral("ScriptNoteViewer"));
    auto* layout = new QFormLayout(mView.get());
    mName = new MCNavigatorTextField(mView.get());
    mColor = new QComboBox(mView.get());
    MCFillColorPopup(*mColor);
    mType = new QComboBox(mView.get());
    mText = new MCNavigatorTextView(mView.get());
    mText->setTabChangesFocus(true);
    layout->addRow(QStringLiteral("Name:"), mName);
    layout->addRow(QStringLiteral("Color:"), mColor);
    layout->addRow(QStringLiteral("Type:"), mType);
    layout->addRow(QStringLiteral("Text:"), mText);
    QObject::connect(mName, &QLineEdit::editingFinished, mName,
                     [this] { MCRunLogged("renaming the ScriptNote", [this] { ApplyName(); }); });
    QObject::connect(mColor, &QComboBox::activated, mColor,
                     [this] { MCRunLogged("changing the ScriptNote's colour", [this] { ApplyColor(); }); });
    // Qt emits activated even when the user picks the item that is already current, and not when
    // code changes the index. SetTypeText and RebuildTypePopup therefore do not run ApplyType.
    QObject::connect(mType, &QComboBox::activated, mType,
                     [this] { MCRunLogged("changing the ScriptNote's type", [this] { ApplyType(); }); });
    QObject::connect(mText, &MCNavigatorTextView::editingFinished, mText, [this] {
        // The pane is looked up when the edit ends, not when the connection is made.
        MCRunLogged("changing the ScriptNote's text", [this] { ApplyText(GetActiveScriptPane()); });
    });
    // Needs all four controls, so it follows their creation.
    Update();
}

MCNavScriptNoteController::~MCNavScriptNoteController()
{
    // Deleting a focused control can still send its focus notification, so the subscription ends
    // before the view goes.
    Unsubscribe();
    mView.reset();
}

QWidget* MCNavScriptNoteController::GetView()
{
    return mView.get();
}

QLineEdit* MCNavScriptNoteController::GetNameField() const
{
    return mName;
}

void MCNavScriptNoteController::MakeFirstResponderIn(QWidget* /*window*/)
{
    // Focus is only given to a text that can be edited and seen.
    if (mText->isEnabled() && mView->isVisible())
        mText->setFocus(Qt::OtherFocusReason);
}

void MCNavScriptNoteController::FocusPane(MQDisplayPane* pane)
{
    MCFocusDisplayPane(pane);
}

void MCNavScriptNoteController::SetNameText(const std::string& text)
{
    const QString shown = StringWithStdString(text);
    // An unchanged name keeps its cursor and undo history.
    if (mName->text() != shown)
        mName->setText(shown);
}

std::string MCNavScriptNoteController::GetNameText() const
{
    return StdString(mName->text());
}

void MCNavScriptNoteController::SetColorIndex(std::int32_t index)
{
    // Qt takes -1 as no choice, which is what a negative or too large index becomes.
    mColor->setCurrentIndex(index >= 0 && index < mColor->count() ? index : -1);
}

std::int32_t MCNavScriptNoteController::GetColorIndex() const
{
    return mColor->currentIndex();
}

void MCNavScriptNoteController::SetNoteText(const std::string& text)
{
    mText->ReplaceText(StringWithStdString(text));
}

std::string MCNavScriptNoteController::GetNoteText() const
{
    return StdString(mText->toPlainText());
}

MQRange MCNavScriptNoteController::GetNoteTextSelection() const
{
    const QTextCursor cursor = mText->textCursor();
    return MQRange(cursor.selectionStart(), cursor.selectionEnd());
}

void MCNavScriptNoteController::SetNoteTextSelection(const MQRange& range)
{
    QTextCursor cursor = mText->textCursor();
    const int length = static_cast<int>(mText->toPlainText().size());
    // The start becomes the anchor and the end the cursor, each held between 0 and the text's
    // length. With ten characters, a range of 8 to 15 selects 8 to 10.
    cursor.setPosition(std::clamp(range.start, 0, length));
    cursor.setPosition(std::clamp(range.end, 0, length), QTextCursor::KeepAnchor);
    mText->setTextCursor(cursor);
}

void MCNavScriptNoteController::SetTypeText(const std::string& text)
{
    // The default match is the whole name with its case. A name that is not in the popup leaves
    // the earlier choice standing.
    const int found = mType->findText(StringWithStdString(text));
    if (found >= 0)
        mType->setCurrentIndex(found);
}

std::string MCNavScriptNoteController::GetTypeText() const
{
    return StdString(mType->currentText());
}

void MCNavScriptNoteController::EnableName(bool on)
{
    mName->setEnabled(on);
}

void MCNavScriptNoteController::EnableColor(bool on)
{
    mColor->setEnabled(on);
}

void MCNavScriptNoteController::EnableNoteText(bool on)
{
    mText->setEnabled(on);
}

void MCNavScriptNoteController::EnableType(bool on)
{
    mType->setEnabled(on);
}

// After the refill Qt makes the first item current, so the note's own type has to be chosen again
// with SetTypeText.
void MCNavScriptNoteController::RebuildTypePopup()
{
    // Clearing and adding items change the current index; the blocker holds back the popup's
    // signals until the method returns.
    const QSignalBlocker quiet(mType);
    mType->clear();
    if (const MQScriptNoteMgr* notes = GetNoteMgr()) {
        for (const std::string& name : notes->GetNoteTypes())
            mType->addItem(StringWithStdString(name));
    }
    // Stays the last item, and the only one when there is no note manager: two known types put it
    // at index 2.
    mType->addItem(QString::fromLatin1(kNewType));
}

void MCNavScriptNoteController::FocusNoteText()
{
    // Returns before the window is made key, so a disabled text does not bring the navigator
    // forward.
    if (!mText->isEnabled())
        return;
    if (MQNavigatorWindow* window = MQNavigator::GetInstance().GetNavigatorWindow())
        window->MakeKey();
    mText->setFocus(Qt::OtherFocusReason);
    // Typing continues after the existing text; any selection is dropped.
    mText->moveCursor(QTextCursor::End);
}

bool MCNavScriptNoteController::AskNewType(std::string& name)
{
    // The asker fills in the name through the reference and its result is passed on unchanged.
    if (Asker())
        return Asker()(name);
    return MQNavScriptNoteController::AskNewType(name);
}
