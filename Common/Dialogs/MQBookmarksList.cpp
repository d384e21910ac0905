/*
 * Holds a text's bookmarks as two lists: mItems, which the rows index and the edits change, and
 * mOriginal, which records what the text itself contains. Both are filled once, at construction,
 * and DoOK uses the pair to replace the old bookmarks with the edited ones. Deleting a row shifts
 * those after it, so callers must not keep old row numbers.
 */
#include "Common/Dialogs/MQBookmarksList.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"

#include "TelaText/Common/MQRangeSpec.h"

namespace {

// Reads the list through a dialog object that is never run.
class BookmarksReader : public MQEditBookmarksDialog {
public:
    using MQEditBookmarksDialog::MQEditBookmarksDialog;
    void Run() override {}
};

} // namespace

MQBookmarksList::MQBookmarksList(MQSPText& text) : mText(text)
{
    mOriginal = BookmarksReader(text).GetBookmarks();
    mItems = mOriginal;
}

std::string MQBookmarksList::GetNameAt(std::int32_t index) const
{
    return InRange(index) ? mItems[static_cast<std::size_t>(index)].name : std::string();
}

void MQBookmarksList::RenameAt(const std::string& name, std::int32_t index)
{
    if (InRange(index))
        mItems[static_cast<std::size_t>(index)].name = name;
}

void MQBookmarksList::DeleteAt(std::int32_t index)
{
    if (InRange(index))
        mItems.erase(mItems.begin() + index);
}

void MQBookmarksList::GoToAt(std::int32_t index)
{
    if (!InRange(index))
        return;
    mText.SetSelection(MQParagraphRangeSpec(1, MQRangeSpec(mItems[static_cast<std::size_t>(index)].offset)), 1);
    mText.ScrollToSelectionStart();
}

void MQBookmarksList::DoOK()
{
    MQSceneNumberMgr& numbers = mText.GetSceneNumberMgr();
    // Clearing comes first, at the original offsets. With bookmarks at 10 and 40 and the second
    // deleted, this pass clears both and the next writes only 10; in the other order the kept one
    // would be lost.
    for (const MQEditBookmarksDialog::Bookmark& bookmark : mOriginal)
        numbers.SetSceneNumber(MQSceneNumberMgr::kBookmark, std::string(), bookmark.offset);
    for (const MQEditBookmarksDialog::Bookmark& bookmark : mItems)
        numbers.SetSceneNumber(MQSceneNumberMgr::kBookmark, bookmark.name, bookmark.offset);
    // The text now holds mItems, so a second DoOK has to clear exactly these.
    mOriginal = mItems;
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kScriptChanged, mText.GetScript());
}
