/*
 * Puts the ScriptNote table above a row of four buttons and connects the buttons to the inherited
 * MQNavScriptNoteNavigatorController. Clicks go to its AddNote, RemoveNote and ToggleAnchor, and
 * the enable and state calls here set the buttons in return. The table is owned by the MQDynamic
 * binding, as in the scene list, and is used here through a plain pointer. The four buttons are
 * known by their index alone.
 */
#include "Desktop/Navigator/MCNavScriptNoteNavigatorController.h"

#include "Desktop/Navigator/MCDynamicTable.h"

#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQScriptNoteDynamicTableDelegate.h"

#include "Desktop/Foundation/MCRunLogged.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

MCNavScriptNoteNavigatorController::MCNavScriptNoteNavigatorController() : mView(std::make_unique<QWidget>())
{
    mView->setObjectName(QStringLiteral("NavScriptNoteDynamic"));
    auto table = std::make_unique<MCDynamicTable>(kTableName, new MQScriptNoteDynamicTableDelegate);
    mTable = table.get();
    auto* layout = new QVBoxLayout(mView.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the table the spare height, so the button row keeps its own.
    layout->addWidget(mTable->GetView(), 1);
    auto* buttons = new QHBoxLayout;
    // The position in these lists is the button's index in mButtons. The connections, the enable
    // calls and GetButton rely on it, so a new order here must be carried through all of them:
    // index 2 is "Remove" and index 3 "Anchor".
    static constexpr const char* kTitles[] = {"Add General", "Add in Script", "Remove", "Anchor"};
    static constexpr const char* kTips[] = {"Add a general ScriptNote", "Add a ScriptNote at the selection",
                                            "Remove the current ScriptNote",
                                            "Anchor the current ScriptNote in the script, or let it go"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QToolButton(mView.get());
        button->setText(QString::fromLatin1(kTitles[i]));
        button->setToolTip(QString::fromLatin1(kTips[i]));
        buttons->addWidget(button);
        mButtons[i] = button;
    }
    // Only the anchor button has a lasting state; the others just act on a click.
    mButtons[3]->setCheckable(true);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The flag separates the two ways of adding: false for a general note, true for one in the
    // script.
    QObject::connect(mButtons[0], &QAbstractButton::clicked, mButtons[0],
                     [this] { MCRunLogged("adding a general ScriptNote", [this] { AddNote(false); }); });
    QObject::connect(mButtons[1], &QAbstractButton::clicked, mButtons[1],
                     [this] { MCRunLogged("adding a ScriptNote", [this] { AddNote(true); }); });
    QObject::connect(mButtons[2], &QAbstractButton::clicked, mButtons[2],
                     [this] { MCRunLogged("removing the ScriptNote", [this] { RemoveNote(); }); });
    QObject::connect(mButtons[3], &QAbstractButton::clicked, mButtons[3], [this] {
        // Qt has already flipped the checkable button when clicked arrives, so its look may not
        // match the note until the update below.
        MCRunLogged("anchoring the ScriptNote", [this] {
            ToggleAnchor();
            // The state follows the note, not the click.
            UpdateButtons();
        });
    });
    // Ownership of the table passes to the binding; mTable still points to it for the calls that
    // follow.
    mDynamic = std::make_shared<MQDynamic>(table.release());
    mTable->ApplySort();
    // The buttons get their first state once they and the binding exist.
    UpdateButtons();
}

MCNavScriptNoteNavigatorController::~MCNavScriptNoteNavigatorController()
{
    // The table's view lives in this panel's view: the binding, which owns
    // the table, goes first.
    mDynamic.reset();
}

QWidget* MCNavScriptNoteNavigatorController::GetView()
{
    return mView.get();
}

QTableView* MCNavScriptNoteNavigatorController::GetTableView() const
{
    return mTable->GetView();
}

void MCNavScriptNoteNavigatorController::SetFilterText(const std::string& text)
{
    mTable->SetFilter(text);
}

void MCNavScriptNoteNavigatorController::EnableAddGeneral(bool on)
{
    mButtons[0]->setEnabled(on);
}

void MCNavScriptNoteNavigatorController::EnableRemove(bool on)
{
    mButtons[2]->setEnabled(on);
}

void MCNavScriptNoteNavigatorController::SetAnchorState(bool on)
{
    // setChecked does not emit clicked, so showing the state does not toggle the anchor again.
    mButtons[3]->setChecked(on);
}

void MCNavScriptNoteNavigatorController::EnableAnchor(bool on)
{
    mButtons[3]->setEnabled(on);
}

void MCNavScriptNoteNavigatorController::EnableAddInScript(bool on)
{
    mButtons[1]->setEnabled(on);
}
