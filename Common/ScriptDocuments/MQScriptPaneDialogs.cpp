// The core sides of the bookmark and MORE/CONT'D dialogs.
#include "Common/ScriptDocuments/MQScriptPaneDialogs.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSmartTypeWords.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/Framework/MQFontSpec.h"
#include "TelaText/Common/MQSpellCheckDocData.h"

MQEditBookmarksDialog::~MQEditBookmarksDialog() = default;

std::vector<MQEditBookmarksDialog::Bookmark> MQEditBookmarksDialog::GetBookmarks() const
{
    const MQSceneNumberMgr& numbers = mText.GetSceneNumberMgr();
    std::vector<Bookmark> out;
    std::int32_t at = 0;
    // The end of the text is included so that an empty last paragraph is looked at too. For
    // bookmarked paragraphs 0 to 12 and 30 to 42 the searches start at 0, 12 and 42.
    while (at <= mText.GetTextLength()) {
        const std::int32_t found =
            numbers.GetParDataInfo(MQSceneNumberMgr::kBookmark, at, true, MQSceneNumberMgr::kAnyElement).offset;
        // Covers both no result, which is negative, and an offset that would take the loop
        // backward.
        if (found < at)
            break;
        out.push_back(Bookmark{found, numbers.GetSceneNumberText(MQSceneNumberMgr::kBookmark, found)});
        const std::int32_t end = mText.ParagraphRangeAt(found).end;
        // An empty last paragraph would otherwise be found again without end.
        if (end <= found)
            break;
        at = end;
    }
    return out;
}

void MQEditBookmarksDialog::Rename(std::int32_t index, const std::string& name)
{
    // The list is built afresh on each call, so an index refers to the bookmarks as they are now.
    // After a removal the later ones move down by one, and a list on screen must be refreshed
    // before its indexes are used again.
    const std::vector<Bookmark> bookmarks = GetBookmarks();
    if (index < 0 || index >= static_cast<std::int32_t>(bookmarks.size()))
        return;
    mText.GetSceneNumberMgr().SetSceneNumber(MQSceneNumberMgr::kBookmark, name,
                                             bookmarks[static_cast<std::size_t>(index)].offset);
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kScriptChanged, mText.GetScript());
}

void MQEditBookmarksDialog::Remove(std::int32_t index)
{
    // The index check and the notification are left to Rename.
    Rename(index, std::string());
}

void MQEditBookmarksDialog::GoTo(std::int32_t index)
{
    const std::vector<Bookmark> bookmarks = GetBookmarks();
    if (index < 0 || index >= static_cast<std::int32_t>(bookmarks.size()))
        return;
    // Leaves the selection as the pane's go-to does, so a next or previous command carries on from
    // this bookmark.
    mText.SetSelection(MQParagraphRangeSpec(1, MQRangeSpec(bookmarks[static_cast<std::size_t>(index)].offset)), 1);
    mText.ScrollToSelectionStart();
}

MQEditBookmarksDialogFactory::~MQEditBookmarksDialogFactory() = default;

MQMoreContinuedDialog::MQMoreContinuedDialog(MQScript& script)
    : mScript(script), mSettings(script.GetMoreContinued())
{
    // Only the copy gets the replacement family; the script keeps its own until Apply or DoOK.
    MQFontSpec& font = mSettings.GetFontSpec();
    if (MQFontMappingMgr::Get().GetSubstitute(font.GetName()) == MQFontMappingMgr::kLastResort)
        font.SetName(MQFontMappingMgr::kLastResort);
}

MQMoreContinuedDialog::~MQMoreContinuedDialog() = default;

bool MQMoreContinuedDialog::Apply()
{
    // The constructor may already have replaced the font, so the copy can differ, and Apply return
    // true, without an edit by the user. Unlike DoOK, Apply posts no notification.
    if (mSettings == mScript.GetMoreContinued())
        return false;
    mScript.SetMoreContinued(mSettings);
    return true;
}

void MQMoreContinuedDialog::DoOK()
{
    mScript.SetMoreContinued(mSettings);
    // The continued text is put into scripts automatically, so the spelling check is told to
    // ignore it. This is done only while the automatic setting is on.
    if (mSettings.AutomaticCharacterContinueds)
        IgnoreWordInAllCases(mScript.GetText().GetData().GetSpellCheckDocData(), MQString(mSettings.GetDialogueTop()));
    // Posted last, so that observers find the new settings and the ignored word in place.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kScriptChanged, &mScript);
}

MQMoreContinuedDialogFactory::~MQMoreContinuedDialogFactory() = default;
