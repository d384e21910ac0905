// The bookmark commands of a script pane and its scene selection. A
// bookmark is the paragraph data of kind 2 on a paragraph: its name.
#pragma once

#include <cstdint>
#include <string>

class MQSPText;

class MQScriptPaneCommandHandler {
public:
    static constexpr std::int32_t kAddBookmark = 2300;
    static constexpr std::int32_t kNextBookmark = 2302;
    static constexpr std::int32_t kPreviousBookmark = 2303;
    static constexpr std::int32_t kSelectScene = 1101;
    static constexpr std::int32_t kEditBookmarks = 32931;
    static constexpr std::int32_t kMoreContinueds = 1206;

    // The script text of the pane's display; it outlives the handler.
    explicit MQScriptPaneCommandHandler(MQSPText& text);
    virtual ~MQScriptPaneCommandHandler();

    // True for the commands above.
    bool DoCommand(std::int32_t command);
    // Relative to the selection; right after a go-to the next one is the
    // following bookmark. Nothing found: a beep.
    void NextBookmark();
    void PreviousBookmark();
    // Counted from 0 in text order, whatever the selection.
    void GoToBookmark(std::int32_t index);
    // Item 1 adds a bookmark, item i of 3 or more goes to bookmark i - 3.
    void BookmarkMenuChoice(std::int32_t item);
    // Asks for a name (offering SuggestBookmarkName) and keeps it on the
    // selection's paragraph; "Script Changed" follows.
    virtual void AddBookmark();
    // The scene holding the selection start, whole; none: a beep.
    void SelectScene();
    // The platform's dialogs, run modally; nothing without a factory.
    void EditBookmarks();
    void ShowMoreContinuedDialog();
    // The selection when it lies in one paragraph, else the paragraph's
    // first sentence (one ending at index 4 or more); past 28 characters
    // cut at a blank at 16 or more, or at 28, and "..." added.
    std::string SuggestBookmarkName() const;

private:
    // count -1: relative to the selection; else the count-th from the start.
    void FindBookmark(bool forward, std::int32_t count);

    MQSPText& mText;
};
