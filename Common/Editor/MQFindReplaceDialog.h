// The find page of the find window: the Find, Replace and Replace All
// flows over the window's search engine, the element scope of a script and
// the buttons that follow the front pane. The platform page answers the
// options and texts from its controls.
#pragma once

#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQString.h"

#include <string>
#include <utility>
#include <vector>

class MQDocFindReplace;
class MQSPText;

class MQFindReplaceDialog : public MQObserver {
public:
    // Follows "Active Document Changed", "Pane Activated", "switch panel
    // type" and "elements changed" of the notification centre.
    MQFindReplaceDialog();
    ~MQFindReplaceDialog() override;

    void Notify(const MQNotification& notification) override;

    virtual void RefreshElements() = 0;
    virtual void EnableButtons(bool enabled) = 0;
    // Writes the element scope back and puts the find text on the find
    // pasteboard.
    virtual void PrepareSearch() = 0;
    virtual void UpdateFindHistory() = 0;
    virtual void UpdateReplaceHistory() = 0;
    virtual std::string GetFindText() = 0;
    virtual std::string GetReplaceText() = 0;
    virtual bool MatchCase() = 0;
    virtual bool WholeWords() = 0;
    virtual bool FindBackwards() = 0;
    virtual MQDocFindReplace& GetFindReplace() = 0;
    virtual void SetResultsLabel(const std::string& text) = 0;

    void Find();
    // Replaces the match when it is still selected, then finds the next.
    void Replace();
    void ReplaceAll();
    // On exactly when the active pane is a text display.
    void UpdateButtons();
    // The script text of the front window's display; null for none.
    static MQSPText* GetFrontScriptText();

    // The element scope of the front script, one row per element in table
    // order: its name and whether it is searched. An element the scope
    // never heard of is searched (a new script searches everything).
    using ScopeRow = std::pair<std::string, bool>;
    static std::vector<ScopeRow> GetScopeRows();
    // Writes the rows back into the front script's scope; nothing without one.
    static void SetScopeRows(const std::vector<ScopeRow>& rows);

    static constexpr const char* kNotFound = "Not found";
};
