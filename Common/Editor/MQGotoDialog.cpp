/*
 * Fills the go-to page from the front document. A document change runs Refresh, which sets the
 * kinds and then gathers the list of the selected kind alone. Page labels, elements, revisions and
 * note types are handed to the page as vectors. Scenes, bookmarks and labels go through the finder
 * member instead, so FindParData must run before the matching Update call, after which the page
 * can read them from GetFinder.
 */
#include "Common/Editor/MQGotoDialog.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQEditorNotificationNames.h"
#include "Common/Editor/MQFindDialog.h"
#include "Common/Editor/MQPaneCommands.h"
#include "Common/Editor/MQTextDisplay.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"

#include "TelaText/Common/MQMultiPageText.h"

namespace {

bool IsScriptWindowActive()
{
    const MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    // Without an installed manager the answer is false, the same as for a plain text window.
    return displays != nullptr && displays->IsScriptWindowActive();
}

} // namespace

MQGotoDialog::MQGotoDialog()
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    center.AddObserver(this, MQString(MQNotificationNames::kActiveDocumentChanged));
    center.AddObserver(this, MQString(MQNotificationNames::kSwitchPanelType));
    center.AddObserver(this, MQString(MQNotificationNames::kPaneActivated));
}

MQGotoDialog::~MQGotoDialog() = default;

void MQGotoDialog::Notify(const MQNotification& notification)
{
    // A pane switch keeps the lists and only renews the Go state; a document change does both.
    if (notification.GetName() == MQNotificationNames::kActiveDocumentChanged)
        Refresh();
    UpdateGoEnabled();
}

std::vector<std::string> MQGotoDialog::BuildKindList()
{
    std::vector<std::string> kinds{"Page"};
    // A plain text window has pages and nothing else to go to.
    if (MQDisplayMgr::ActiveTextDisplay() != nullptr && !IsScriptWindowActive())
        return kinds;
    // Also reached when no text display is active, so all six names are listed then. Their
    // positions equal the Kind values: "Page" is 0 and "Header label" is 5, and a new name must
    // keep that match.
    for (const char* name : {"Scene", "Paragraph", "Bookmark", "Revision", "Header label"})
        kinds.emplace_back(name);
    return kinds;
}

void MQGotoDialog::Refresh()
{
    // The kinds are set before GetGoToType is asked, so the switch acts on the selection that the
    // new list leaves.
    SetKinds(BuildKindList());
    UpdateDefaultButton();
    switch (GetGoToType()) {
    case kPage:
        GatherPageLabels();
        break;
    case kScene:
        GatherScenes();
        break;
    case kParagraph:
        GatherElements();
        break;
    case kBookmark:
        GatherBookmarks();
        break;
    case kRevision:
        GatherRevisions();
        break;
    case kHeaderLabel:
        GatherLabels();
        break;
    case kScriptNote:
        GatherNoteTypes();
        break;
    // An unknown type gathers nothing and leaves the page's lists as they were.
    default:
        break;
    }
}

// Two separate answers: a plain text window gives true and false, a window with no text display
// gives false for the first.
void MQGotoDialog::UpdateGoEnabled() { SetGoEnabled(MQDisplayMgr::ActiveTextDisplay() != nullptr, IsScriptWindowActive()); }

void MQGotoDialog::FindParData(std::uint32_t kind)
{
    MQTextDisplay* display = MQDisplayMgr::ActiveTextDisplay();
    if (display == nullptr) {
        // The finder is still called without a display, so the request for this kind reaches it
        // even when no text is in front.
        mFinder.Find(static_cast<std::int32_t>(kind), nullptr);
        return;
    }
    // The adapter lives on the stack for this one call, so the finder must not keep the pointer it
    // is given.
    MQTextFinderDisplay finderDisplay(*display);
    mFinder.Find(static_cast<std::int32_t>(kind), &finderDisplay);
}

void MQGotoDialog::GatherPageLabels()
{
    std::vector<std::string> labels;
    MQTextDisplay* display = MQDisplayMgr::ActiveTextDisplay();
    MQTelaText* text = display != nullptr ? display->GetTelaText() : nullptr;
    if (text != nullptr) {
        const std::int32_t count = text->CountPages(true);
        labels.reserve(static_cast<std::size_t>(count));
        // Pages are numbered from 0 here; FormatPageNumber turns each index into the label shown.
        for (std::int32_t i = 0; i < count; ++i)
            labels.push_back(text->FormatPageNumber(i));
    }
    // Called even with no text, so the empty list replaces the labels of the document shown
    // before.
    SetPageLabels(labels);
}

void MQGotoDialog::GatherScenes()
{
    FindParData(MQSceneNumberMgr::kNumber);
    UpdateScenes();
}

void MQGotoDialog::GatherElements()
{
    const MQScript* script = MQGetFrontScript();
    // No front script gives an empty list, which takes the place of the former script's elements;
    // revisions and note types below do the same.
    SetElements(script != nullptr ? script->GetElements().GetItems() : std::vector<MQElement>());
}

void MQGotoDialog::GatherBookmarks()
{
    FindParData(MQSceneNumberMgr::kBookmark);
    UpdateBookmarks();
}

void MQGotoDialog::GatherLabels()
{
    FindParData(MQSceneNumberMgr::kLabel);
    UpdateLabels();
}

void MQGotoDialog::GatherRevisions()
{
    MQScript* script = MQGetFrontScript();
    SetRevisions(script != nullptr ? script->GetText().GetRevisionMgr().GetRevisions()
                                   : std::vector<MQRevisionObject>());
}

void MQGotoDialog::GatherNoteTypes()
{
    MQScript* script = MQGetFrontScript();
    SetNoteTypes(script != nullptr ? script->GetText().GetScriptNoteMgr().GetNoteMarkers()
                                   : std::vector<MQNoteMarker>());
}
