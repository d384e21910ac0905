// The go-to page of the find window: the kinds that fit the front document
// and the lists the user picks from (revision sets, bookmarks, header
// labels, ScriptNote types), gathered from the front script. The platform
// page hands them to its controls.
#pragma once

#include "Common/ScriptDocuments/MQParDataFinder.h"

#include "Common/ScriptModel/MQNoteMarker.h"
#include "Common/ScriptModel/MQRevisionObject.h"

#include "Common/ScriptDocuments/MQElement.h"

#include "Common/Foundation/MQObserver.h"

#include <cstdint>
#include <string>
#include <vector>

class MQGotoDialog : public MQObserver {
public:
    // The go-to kinds.
    enum Kind : std::int32_t {
        kPage = 0,
        kScene = 1,
        kParagraph = 2,
        kBookmark = 3,
        kRevision = 4,
        kHeaderLabel = 5,
        kScriptNote = 6,
    };

    // Follows "Active Document Changed", "switch panel type" and "Pane
    // Activated".
    MQGotoDialog();
    ~MQGotoDialog() override;

    void Notify(const MQNotification& notification) override;

    virtual void SetPageLabels(const std::vector<std::string>& labels) = 0;
    virtual void UpdateScenes() = 0;
    virtual void SetRevisions(const std::vector<MQRevisionObject>& revisions) = 0;
    virtual void SetElements(const std::vector<MQElement>& elements) = 0;
    virtual void UpdateBookmarks() = 0;
    virtual void UpdateLabels() = 0;
    virtual void SetNoteTypes(const std::vector<MQNoteMarker>& types) = 0;
    virtual std::int32_t GetGoToType() = 0;
    virtual void SetKinds(const std::vector<std::string>& names) = 0;
    virtual void UpdateDefaultButton() = 0;
    virtual void SetGoEnabled(bool hasTextDisplay, bool isScriptWindow) = 0;

    void Refresh();
    void UpdateGoEnabled();
    // "Page", then for anything but a plain text window the other five.
    static std::vector<std::string> BuildKindList();

    // Bookmarks, labels and scene numbers of the front script, as last gathered.
    MQParDataFinder& GetFinder() { return mFinder; }

private:
    void FindParData(std::uint32_t kind);
    void GatherPageLabels();
    void GatherScenes();
    void GatherElements();
    void GatherBookmarks();
    void GatherRevisions();
    void GatherLabels();
    void GatherNoteTypes();

    MQParDataFinder mFinder;
};
