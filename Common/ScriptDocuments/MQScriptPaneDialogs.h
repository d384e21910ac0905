// The core sides of the script pane's edit-bookmarks and MORE/CONT'D
// dialogs, and the factories through which the platform makes them.
#pragma once

#include "Common/ScriptModel/MQMoreContinued.h"

#include "Common/Foundation/MQAbstractSingleton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQScript;
class MQSPText;

// The bookmarks of a script text in text order; each change posts "Script
// Changed" with the script as subject.
class MQEditBookmarksDialog {
public:
    struct Bookmark {
        std::int32_t offset = 0;
        std::string name;
        friend bool operator==(const Bookmark&, const Bookmark&) = default;
    };

    // The text outlives the dialog.
    explicit MQEditBookmarksDialog(MQSPText& text) : mText(text) {}
    MQEditBookmarksDialog(const MQEditBookmarksDialog&) = delete;
    MQEditBookmarksDialog& operator=(const MQEditBookmarksDialog&) = delete;
    virtual ~MQEditBookmarksDialog();

    std::vector<Bookmark> GetBookmarks() const;
    // Indexes outside the list change nothing; an empty name removes.
    void Rename(std::int32_t index, const std::string& name);
    void Remove(std::int32_t index);
    // Selects the bookmarked paragraph and shows it.
    void GoTo(std::int32_t index);

    // Modal; the platform's dialog shows the list and calls the above.
    virtual void Run() = 0;

private:
    MQSPText& mText;
};

class MQEditBookmarksDialogFactory : public MQAbstractSingleton<MQEditBookmarksDialogFactory> {
public:
    ~MQEditBookmarksDialogFactory() override;
    virtual std::unique_ptr<MQEditBookmarksDialog> NewDialog(MQSPText& text) = 0;
};

// Edits a copy of the script's MORE/CONT'D settings; Apply hands a changed
// copy to the script. The copy's font family is one the machine has: a
// missing family without an installed substitute shows as the last resort
// family, and OK stores that.
class MQMoreContinuedDialog {
public:
    explicit MQMoreContinuedDialog(MQScript& script);
    MQMoreContinuedDialog(const MQMoreContinuedDialog&) = delete;
    MQMoreContinuedDialog& operator=(const MQMoreContinuedDialog&) = delete;
    virtual ~MQMoreContinuedDialog();

    MQMoreContinued& GetSettings() { return mSettings; }
    // False when the settings equal the script's and nothing was done.
    bool Apply();
    // OK: the copy goes to the script (its automatic continueds of an old
    // text removed first), the script text is laid out again and "Script
    // Changed" is posted, also when nothing changed.
    void DoOK();
    MQScript& GetScript() const { return mScript; }

    // Modal; true when the user confirmed.
    virtual bool Run() = 0;

private:
    MQScript& mScript;
    MQMoreContinued mSettings;
};

class MQMoreContinuedDialogFactory : public MQAbstractSingleton<MQMoreContinuedDialogFactory> {
public:
    ~MQMoreContinuedDialogFactory() override;
    virtual std::unique_ptr<MQMoreContinuedDialog> NewDialog(MQScript& script) = 0;
};
