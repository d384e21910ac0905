/*
 * Carries out the bookmark, scene selection and dialog commands of a script pane. DoCommand maps
 * an id to its method, while next, previous and go-to all end in FindBookmark, which asks the
 * scene number manager for an offset and then moves the selection. The handler keeps no position
 * of its own: the text's selection is the only state that links one bookmark step to the next.
 */
#include "Common/ScriptDocuments/MQScriptPaneCommandHandler.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScriptPaneDialogs.h"

#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/Filter.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQInputResult.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Framework/MQUserLiason.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"

namespace {

constexpr std::size_t kNameLength = 28;
constexpr std::size_t kNameBlankFrom = 16;
constexpr std::size_t kSentenceFrom = 4;

std::string TextOf(const MQSPText& text, const MQRange& range)
{
    std::string out;
    for (std::int32_t i = range.start; i < range.end; ++i)
        out.push_back(static_cast<char>(text.CharAt(i)));
    return out;
}

} // namespace

MQScriptPaneCommandHandler::MQScriptPaneCommandHandler(MQSPText& text) : mText(text) {}

MQScriptPaneCommandHandler::~MQScriptPaneCommandHandler() = default;

// True means the id belongs here, not that something changed: a cancelled name dialog or a search
// that ends in a beep also returns true.
bool MQScriptPaneCommandHandler::DoCommand(std::int32_t command)
{
    switch (command) {
    case kAddBookmark:
        AddBookmark();
        return true;
    case kNextBookmark:
        NextBookmark();
        return true;
    case kPreviousBookmark:
        PreviousBookmark();
        return true;
    case kSelectScene:
        SelectScene();
        return true;
    case kEditBookmarks:
        EditBookmarks();
        return true;
    case kMoreContinueds:
        ShowMoreContinuedDialog();
        return true;
    default:
        return false;
    }
}

void MQScriptPaneCommandHandler::NextBookmark()
{
    FindBookmark(true, -1);
}

void MQScriptPaneCommandHandler::PreviousBookmark()
{
    FindBookmark(false, -1);
}

void MQScriptPaneCommandHandler::GoToBookmark(std::int32_t index)
{
    // A negative index must stop here, because FindBookmark takes a negative count as a search
    // from the selection.
    if (index >= 0)
        FindBookmark(true, index);
}

void MQScriptPaneCommandHandler::BookmarkMenuChoice(std::int32_t item)
{
    // Items 0 and 2 do nothing; item 3 is the first bookmark, index 0.
    if (item == 1)
        AddBookmark();
    else if (item >= 3)
        GoToBookmark(item - 3);
}

void MQScriptPaneCommandHandler::FindBookmark(bool forward, std::int32_t count)
{
    const MQSceneNumberMgr& numbers = mText.GetSceneNumberMgr();
    // The search includes the paragraph at the given offset, so each caller has to step past a
    // bookmark it already has. A negative offset means none was found.
    const auto find = [&](std::int32_t at, bool ahead) {
        return numbers.GetParDataInfo(MQSceneNumberMgr::kBookmark, at, ahead, MQSceneNumberMgr::kAnyElement).offset;
    };
    const std::int32_t selection = mText.ResolveRange(SelectionSpec).start;
    std::int32_t found = -1;
    if (count < 0) {
        found = find(selection, forward);
        // With a bookmarked paragraph from 40 to 60 and the selection at 40, the search goes on
        // from 60 forward or from 39 backward. At 0 nothing lies before, so backward finds none.
        if (found >= 0 && found == selection) {
            // The current paragraph is where the last go-to left off.
            if (forward)
                found = find(mText.ParagraphRangeAt(selection).end, true);
            else
                found = selection == 0 ? -1 : find(selection - 1, false);
        }
    } else {
        // Count 0 stops at this first hit, and each further count moves on by one bookmark. The
        // direction is not used here.
        found = find(0, true);
        for (std::int32_t left = count; left > 0 && found >= 0; --left) {
            const std::int32_t end = mText.ParagraphRangeAt(found).end;
            // A paragraph that ends where it starts offers no way forward; searching from its end
            // would find the same bookmark again.
            found = end > found ? find(end, true) : -1;
        }
    }
    if (found < 0) {
        MQBeep();
        return;
    }
    // Selecting the whole paragraph puts the selection start on the bookmark's offset, which is
    // what the next relative search compares with.
    mText.SetSelection(MQParagraphRangeSpec(1, MQRangeSpec(found)), 1);
    mText.ScrollToSelectionStart();
}

std::string MQScriptPaneCommandHandler::SuggestBookmarkName() const
{
    const MQRange selection = mText.ResolveRange(SelectionSpec);
    const MQRange paragraph = mText.ParagraphRangeAt(selection.start);
    std::string name;
    // A selection that runs over several paragraphs is not used; the name then comes from the
    // paragraph where it starts.
    if (selection.start < selection.end && selection.end <= paragraph.end) {
        name = TextOf(mText, selection);
    } else {
        name = TextOf(mText, paragraph);
        const auto first = name.find_first_not_of("\t\r ");
        // A paragraph of blanks alone gives an empty name, which also keeps substr from being
        // called with npos.
        name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of("\t\r ") - first + 1);
        // Only the first stop counts. In "INT. HOUSE" it is at index 3, below 4, so the whole text
        // stays and the name is not cut to "INT.".
        const auto end = name.find_first_of(".?!");
        if (end != std::string::npos && end >= kSentenceFrom)
            name.resize(end + 1);
    }
    if (name.size() > kNameLength) {
        name.resize(kNameLength);
        const auto blank = name.find_last_of("\t\r ");
        // A last blank at index 20 leaves 20 characters, 23 with the dots. With no blank from 16
        // on, the word is cut and the name is 31 long.
        if (blank != std::string::npos && blank >= kNameBlankFrom)
            name.resize(blank);
        name += "...";
    }
    return name;
}

void MQScriptPaneCommandHandler::AddBookmark()
{
    SendUsageEvent(MQString("New Bookmark"));
    Filter filter;
    const MQInputResult answer =
        ShowInputDialog(MQString("Bookmark name:"), MQString("New Bookmark"), MQString(SuggestBookmarkName()),
                        MQString("OK"), filter);
    if (answer.GetButton() != MQInputResult::kConfirmed)
        return;
    // The name is stored at the paragraph's start, wherever in it the caret stands, since the
    // searches compare against that offset.
    const std::int32_t at = mText.ParagraphRangeAt(mText.ResolveRange(SelectionSpec).start).start;
    mText.GetSceneNumberMgr().SetSceneNumber(MQSceneNumberMgr::kBookmark, answer.GetText().str(), at);
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kScriptChanged, mText.GetScript());
}

void MQScriptPaneCommandHandler::SelectScene()
{
    SendUsageEvent(MQString("Select Scene"));
    MQScript& script = *mText.GetScript();
    // The list may still wait for idle time.
    if (script.IsSceneListDirty())
        script.UpdateSceneList();
    // The index is only meaningful against a current list, so it is taken after the update above.
    const std::int32_t index = script.GetSceneIndexAtSelection();
    if (index < 0) {
        MQBeep();
        return;
    }
    mText.SetSelection(MQRangeSpec(script.GetSceneHeading(index).GetRange()), 1);
    mText.ScrollToSelectionStart();
}

void MQScriptPaneCommandHandler::EditBookmarks()
{
    SendUsageEvent(MQString("Bookmarks"));
    // Both the factory and the dialog it returns may be null. Changes are made by the dialog's own
    // methods while it runs, so nothing is left to apply afterwards.
    if (MQEditBookmarksDialogFactory* factory = MQEditBookmarksDialogFactory::GetInstance()) {
        if (const std::unique_ptr<MQEditBookmarksDialog> dialog = factory->NewDialog(mText))
            dialog->Run();
    }
}

void MQScriptPaneCommandHandler::ShowMoreContinuedDialog()
{
    SendUsageEvent(MQString("Mores and Continueds"));
    MQMoreContinuedDialogFactory* factory = MQMoreContinuedDialogFactory::GetInstance();
    if (!factory || !mText.GetScript())
        return;
    // The dialog only edits a copy of the settings; without DoOK after a confirmed Run, the edits
    // would be lost with it.
    if (const std::unique_ptr<MQMoreContinuedDialog> dialog = factory->NewDialog(*mText.GetScript()); dialog && dialog->Run())
        dialog->DoOK();
}
