/*
 * Holds a list on top and an editing pane below, and keeps both in step with the active script
 * pane. Show refreshes the contents and subscribes to the notifications; Notify then sorts them by
 * name and subject and passes them to a few shared update paths. The focus flag links these paths:
 * while it is set, text in a bottom field may be unsaved, so the shared update paths commit before
 * they reload. SelectTab replaces both halves in a strict order, so that edits, filter and divider
 * survive the change.
 */
#include "Common/Navigator/MQNavigatorWindow.h"

#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQDynamicTable.h"
#include "Common/Navigator/MQFrontPane.h"
#include "Common/Navigator/MQNavBottomPaneController.h"
#include "Common/Navigator/MQNavigatorNotificationNames.h"

#include "Common/Editor/MQScriptPaneInterface.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/ScriptModel/MQNavigationMessages.h"
#include "Common/ScriptModel/MQSelectScriptNoteMessage.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPreference.h"

namespace {
namespace names = MQNotificationNames;
} // namespace

MQNavigatorTabs::Kind MQNavigatorTabs::KindOf(const std::string& tabName)
{
    if (tabName == kScriptNotes || tabName == kNotes)
        return kScriptNoteTab;
    if (tabName == kCharacters)
        return kCharacterTab;
    // Any other name, an unknown one from the preferences included, opens as a scene tab.
    return kSceneTab;
}

// ---- The bottom pane's messages.

MQNavigatorWindow::MQNavMessageHandler::MQNavMessageHandler(MQNavigatorWindow* window) : mWindow(window)
{
    mMessageNames = {MQString(kEditLoseFocus), MQString(kEditEscapeKeyPressed), MQString(MQTabKeyMessage::kName)};
}

void MQNavigatorWindow::MQNavMessageHandler::HandleMessage(const MQMessage& message)
{
    const MQString& name = message.GetName();
    if (name == kEditLoseFocus) {
        if (MQNavBottomPaneController* pane = mWindow->GetBottomPane())
            pane->Flush();
    } else if (name == kEditEscapeKeyPressed) {
        mWindow->Hide();
    } else if (name == MQTabKeyMessage::kName) {
        // The flag exists only on the tab message's own type, so a message that merely bears the
        // name is ignored.
        if (const auto* tab = dynamic_cast<const MQTabKeyMessage*>(&message))
            mWindow->HandleTabKey(tab->GetFlag());
    }
}

// ---- The window.

MQNavigatorWindow::MQNavigatorWindow() = default;

MQNavigatorWindow::~MQNavigatorWindow()
{
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
}

void MQNavigatorWindow::Show()
{
    mFocus = false;
    MQFloatingPalette::Show();
    // Hide dropped the subscriptions, so changes made since then went unnoticed; the contents are
    // rebuilt before notifications arrive again.
    RefreshContents();
    Subscribe();
    UpdateTabButtons();
}

void MQNavigatorWindow::Hide()
{
    MQFloatingPalette::Hide();
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    // The list is empty until the first Show, and the loop then does nothing.
    for (const MQString& name : mSubscribedNames)
        center.RemoveObserverForName(this, name);
}

void MQNavigatorWindow::SavePrefs()
{
    MQFloatingPalette::SavePrefs();
    SaveSplitterPosition();
    SaveOpenTab();
}

void MQNavigatorWindow::RefreshContents()
{
    PostWillReplacePanel();
    MQDynamic* top = GetTopDynamic();
    // The two notices bracket the refresh also without a list: the usage
    // events stay quiet from the first until the second.
    if (top == nullptr) {
        PostDidReplacePanel();
        return;
    }
    MQScriptPaneInterface* pane = GetActiveScriptPane();
    // The list is rebuilt first, as a row can be selected only once it exists. The bottom pane
    // then picks its record and shows it, and the list's selection comes last.
    top->RefreshAfterSceneListRebuild();
    if (MQNavBottomPaneController* bottom = GetBottomPane()) {
        bottom->SyncWithSelection();
        bottom->Update();
    }
    top->SyncSelection(pane, MQNotification(nullptr, nullptr));
    PostDidReplacePanel();
}

void MQNavigatorWindow::Subscribe()
{
    // The window owns the handler and the pane gets a bare pointer. Replacing the handler frees
    // the former one unless someone else shares it, so the new one is attached at once.
    mMessageHandler = std::make_shared<MQNavMessageHandler>(this);
    if (MQNavBottomPaneController* bottom = GetBottomPane())
        bottom->AttachMessageHandler(mMessageHandler.get());
    // The names are filled in once and Hide walks the same list, so a name added here is also
    // dropped there.
    if (mSubscribedNames.empty()) {
        for (const char* name :
             {names::kScenePropertiesChanged, MQSelectScriptNoteMessage::kName, names::kPaneDeactivated,
              names::kPaneActivated, names::kActiveDocumentChanged, names::kDocumentWindowActivated,
              names::kDocumentIsBeingSaved, names::kUndoOccurred, names::kScriptNoteDataUpdated,
              names::kAllScriptNoteDataUpdated, names::kBufferedScriptChanged, names::kBufferedSelectionChange,
              names::kBufferedSelectedSceneChanged, names::kBufferedTextChanged, names::kBufferedRefreshNavigator,
              names::kControlGainedFocus, names::kControlLostFocus, names::kEditSaveDisabled,
              names::kEditSaveEnabled})
            mSubscribedNames.emplace_back(name);
    }
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    for (const MQString& name : mSubscribedNames)
        center.AddObserver(this, name, nullptr);
    // Not among the names Hide leaves: a hidden palette still lets go of a
    // closed document's pane.
    center.AddObserver(this, MQString(names::kDocumentClosed), nullptr);
}

void MQNavigatorWindow::UpdateBottomPane()
{
    if (MQNavBottomPaneController* bottom = GetBottomPane()) {
        // A focused field may hold text the script does not have yet; Update alone would overwrite
        // it with the old content.
        if (mFocus)
            bottom->Commit();
        bottom->Update();
    }
    UpdateTopPanel();
}

void MQNavigatorWindow::SyncBottomPaneAndTable(const MQNotification& n)
{
    auto* pane = dynamic_cast<MQScriptPaneInterface*>(n.GetSubject());
    // A subject that is no pane casts to null, which is turned away while some pane is active.
    // With no active pane null equals null, and the sync goes on with a null pane.
    if (pane != GetActiveScriptPane())
        return;
    if (MQNavBottomPaneController* bottom = GetBottomPane()) {
        // The commit comes before the sync, which may move the bottom pane to another record; the
        // typed text belongs to the former one.
        if (mFocus)
            bottom->Commit();
        bottom->SyncWithSelection();
        bottom->Update();
    }
    if (MQDynamic* top = GetTopDynamic())
        top->SyncSelection(pane, n);
}

void MQNavigatorWindow::Notify(const MQNotification& n)
{
    const MQString& name = n.GetName();
    MQNavBottomPaneController* bottom = GetBottomPane();
    auto* subjectPane = dynamic_cast<MQScriptPaneInterface*>(n.GetSubject());
    MQScript* front = GetFrontScript();
    // Any script text passes, a background document's too.
    const bool aboutScript = front != nullptr && n.GetSubject() != nullptr
                             && (dynamic_cast<MQScript*>(n.GetSubject()) == front
                                 || dynamic_cast<MQSPText*>(n.GetSubject()) != nullptr);
    if (name == names::kBufferedScriptChanged || name == names::kBufferedTextChanged) {
        if (!aboutScript)
            return;
        if (bottom != nullptr)
            bottom->SyncWithSelection();
        UpdateBottomPane();
    } else if (name == names::kScenePropertiesChanged) {
        if (aboutScript)
            UpdateBottomPane();
    } else if (name == names::kBufferedSelectionChange || name == names::kBufferedSelectedSceneChanged
               || name == MQSelectScriptNoteMessage::kName) {
        SyncBottomPaneAndTable(n);
    } else if (name == names::kPaneDeactivated) {
        // Leaving a script pane matters here only when the palette itself has become key. The
        // commit names the pane that was left, rather than relying on which pane is active now.
        if (!IsKey())
            return;
        if (bottom != nullptr)
            bottom->CommitToPane(subjectPane);
        UpdateBottomPane();
    } else if (name == names::kDocumentWindowActivated) {
        if (bottom != nullptr) {
            // The commit runs while the former pane is still bound, so pending text goes to its
            // own document and not to the one just activated.
            bottom->Commit();
            bottom->BindToPane(subjectPane);
        }
        UpdateBottomPane();
    } else if (name == names::kPaneActivated || name == names::kActiveDocumentChanged) {
        if (bottom != nullptr)
            bottom->BindToPane(subjectPane);
        // Clearing the flag before the update keeps UpdateBottomPane from committing the field's
        // old text into the newly bound pane.
        mFocus = false;
        UpdateBottomPane();
    } else if (name == names::kUndoOccurred || name == names::kBufferedRefreshNavigator
               || name == names::kScriptNoteDataUpdated || name == names::kAllScriptNoteDataUpdated) {
        UpdateBottomPane();
    } else if (name == names::kDocumentIsBeingSaved) {
        // Text still in a field is written into the script when a save is announced, provided the
        // palette is key.
        if (bottom != nullptr && IsKey())
            bottom->Commit();
    } else if (name == names::kDocumentClosed) {
        // The binding is dropped without a commit, and with the focus flag cleared the next update
        // does not try one either.
        if (bottom != nullptr)
            bottom->BindToPane(nullptr);
        mFocus = false;
    } else if (name == names::kControlGainedFocus) {
        mFocus = true;
    } else if (name == names::kControlLostFocus) {
        mFocus = false;
    } else if (name == names::kEditSaveDisabled || name == names::kEditSaveEnabled) {
        // Notices about a script other than the front one leave the flag as it was.
        if (front != nullptr && dynamic_cast<MQScript*>(n.GetSubject()) == front)
            mSaveEnabled = name == names::kEditSaveEnabled;
    }
}

void MQNavigatorWindow::PostWillReplacePanel()
{
    MQNotificationCenter::GetInstance().PostNotification(names::kNavigatorWillReplacePanel);
}

void MQNavigatorWindow::PostDidReplacePanel()
{
    MQNotificationCenter::GetInstance().PostNotification(names::kNavigatorDidReplacePanel);
}

void MQNavigatorWindow::SelectTab(const std::string& tabName)
{
    const MQNavigatorTabs::Kind kind = MQNavigatorTabs::KindOf(tabName);
    PostWillReplacePanel();
    // Replacing the panels can move the divider, so its position is read now and put back near the
    // end.
    const int divider = GetSplitterPosition();
    MQDynamic* top = GetTopDynamic();
    MQDynamicTable* table = top != nullptr ? top->GetTable() : nullptr;
    // The filter is copied out of the old table before that goes away; a list filtered by "INT" is
    // still filtered by it on the new tab.
    const std::string filter = table != nullptr ? table->GetFilter() : std::string();
    // Focus is given up while the old panes exist, so a lose-focus message still finds the pane
    // whose text it has to flush.
    ReleaseControlFocus();
    if (table != nullptr)
        table->SaveState();
    ReplaceTopPanel(kind);
    // The old pane unsubscribes before it is replaced and the new one subscribes after; the pane
    // is fetched anew each time because the replacement changes it.
    if (MQNavBottomPaneController* bottom = GetBottomPane())
        bottom->Unsubscribe();
    ReplaceBottomPane(kind);
    if (MQNavBottomPaneController* bottom = GetBottomPane())
        bottom->Subscribe();
    UpdateTopPanel();
    // The filter is set before the refresh, so the new list is built with it. The pointer in top
    // is stale by now, hence the fresh lookup.
    SetTopFilterText(filter);
    if (MQDynamic* fresh = GetTopDynamic())
        fresh->Refresh();
    MakeBottomPaneFirstResponder();
    SetAndSaveSplitterPosition(divider);
    // The name is kept as passed, not reduced to its kind, and it changes late: calls made earlier
    // in the switch still see the former tab.
    mOpenTab = tabName;
    UpdateTabButtons();
    PostDidReplacePanel();
}

void MQNavigatorWindow::SaveSplitterPosition() const
{
    MQPreference().SetInt(MQString(kPrefNavigatorSplitterPosition), GetSplitterPosition());
}

void MQNavigatorWindow::SaveOpenTab() const
{
    MQPreference().SetString(MQString(kPrefNavigatorOpenTab), MQString(mOpenTab));
}

void MQNavigatorWindow::SetAndSaveSplitterPosition(int position)
{
    // What gets stored is the position read back from the window, not the argument: if the
    // platform limits 900 to 600, 600 is saved.
    SetSplitterPosition(position);
    SaveSplitterPosition();
}

std::string MQNavigatorWindow::GetStoredOpenTab()
{
    // The scene tab is the answer until a tab has been saved.
    MQString tab(MQNavigatorTabs::kScenes);
    MQPreference().GetString(MQString(kPrefNavigatorOpenTab), tab);
    return tab.str();
}
