// The bookmarks dialog's working list: the script text's bookmarks in text
// order, renamed and deleted here only; OK clears every bookmark of the
// text and writes the list back.
#pragma once

#include "Common/ScriptDocuments/MQScriptPaneDialogs.h"

#include <cstdint>
#include <string>
#include <vector>

class MQSPText;

class MQBookmarksList {
public:
    explicit MQBookmarksList(MQSPText& text);

    std::int32_t GetCount() const { return static_cast<std::int32_t>(mItems.size()); }
    // Empty for an index out of range.
    std::string GetNameAt(std::int32_t index) const;
    // An index out of range changes nothing.
    void RenameAt(const std::string& name, std::int32_t index);
    void DeleteAt(std::int32_t index);
    // Selects the bookmark's paragraph in the text and shows it.
    void GoToAt(std::int32_t index);
    void DoOK();

private:
    bool InRange(std::int32_t index) const { return index >= 0 && index < GetCount(); }

    MQSPText& mText;
    std::vector<MQEditBookmarksDialog::Bookmark> mOriginal;
    std::vector<MQEditBookmarksDialog::Bookmark> mItems;
};
