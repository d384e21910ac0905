// The menu commands over the scenes of a scene pane: cut, copy, paste,
// clear, select all, font, insert new scene, the scene colours and the
// outline's field toggles; and the pane navigator through which the
// navigator moves a scene pane to a scene or a ScriptNote.
#pragma once

#include "Common/Editor/MQPaneNavigator.h"
#include "Common/Framework/MQCommandImp.h"

#include <cstdint>

class MQDisplayPane;
class MQOutlinePane;
class MQScenePane;

class MQScenePaneCommand : public MQCommandImp {
public:
    explicit MQScenePaneCommand(MQScenePane& pane) : mPane(pane) {}
    bool Execute() override { return false; }
    bool Update(const MQCommandUIObject&) override { return false; }

protected:
    // Enabled while the first selected scene has text (no change without a script).
    bool UpdateForSelection(const MQCommandUIObject& item) const;

    MQScenePane& mPane;
};

class MQScenePaneCutCommand : public MQScenePaneCommand {
public:
    using MQScenePaneCommand::MQScenePaneCommand;
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override { return UpdateForSelection(item); }
};

class MQScenePaneCopyCommand : public MQScenePaneCommand {
public:
    using MQScenePaneCommand::MQScenePaneCommand;
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override { return UpdateForSelection(item); }
};

class MQScenePaneClearCommand : public MQScenePaneCommand {
public:
    using MQScenePaneCommand::MQScenePaneCommand;
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override { return UpdateForSelection(item); }
};

// The clipboard's scenes go after the last selected scene and end selected.
class MQScenePanePasteCommand : public MQScenePaneCommand {
public:
    using MQScenePaneCommand::MQScenePaneCommand;
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;
};

class MQScenePaneSelectAllCommand : public MQScenePaneCommand {
public:
    using MQScenePaneCommand::MQScenePaneCommand;
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;
};

// Enabled but not handled: the platform's font handling runs.
class MQScenePaneFontCommand : public MQScenePaneCommand {
public:
    using MQScenePaneCommand::MQScenePaneCommand;
    bool Update(const MQCommandUIObject& item) override;
};

class MQScenePaneInsertNewSceneCommand : public MQScenePaneCommand {
public:
    using MQScenePaneCommand::MQScenePaneCommand;
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;
};

// Colours the selected scenes (1424 None ... 1431 Grey) in one undo step.
class MQSceneColorCommand : public MQScenePaneCommand {
public:
    MQSceneColorCommand(MQScenePane& pane, std::int32_t id) : MQScenePaneCommand(pane), mId(id) {}
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;
    // The colour index an id stores; ids outside Red..Grey store None.
    static std::int32_t ColorIndexOf(std::int32_t id);

private:
    std::int32_t mId;
};

// Shows or hides an outline field (1 title, 2 summary, 3 action), keeping
// the first visible scene at the top.
class MQHideShowOutlineFieldCommand : public MQCommandImp {
public:
    MQHideShowOutlineFieldCommand(MQOutlinePane* pane, std::int32_t field) : mPane(pane), mField(field) {}
    bool IsEnabled() override;
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;

private:
    MQOutlinePane* mPane;
    std::int32_t mField;
};

// The navigator's way into a scene pane. A pane of another kind is left alone.
class MQScenePaneNavigator : public MQPaneNavigator {
public:
    explicit MQScenePaneNavigator(MQDisplayPane* pane) : mPane(pane) {}
    ~MQScenePaneNavigator() override;

    void NavigateToScene(std::int32_t index) override;
    void NavigateToNote(std::int32_t noteId, bool scroll) override;

private:
    MQDisplayPane* mPane;
};
