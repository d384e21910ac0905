// The scene panes' clipboard commands over a script, each one undo step of
// the script text, and the story map's zoom commands.
#pragma once

#include "Common/ScriptDocuments/MQSceneRef.h"

#include "TelaText/Common/MQTelaCmdHandler.h"

#include <cstdint>
#include <vector>

class MQCommandUIObject;
class MQDisplayBoard;
class MQSPText;
class MQScript;
class MQTelaText;

// Undo kinds of the scene commands.
inline constexpr std::int32_t kMQUndoClearScenes = 1000;
inline constexpr std::int32_t kMQUndoNewScene = 1001;
inline constexpr std::int32_t kMQUndoCutScenes = 1004;
inline constexpr std::int32_t kMQUndoPasteScenes = 1005;

// The group just opened on the text shows this title.
void MQTitleOpenUndoGroup(MQSPText& text, const char* title);

class MQScriptCmdHandler : public MQTelaCmdHandler {
public:
    explicit MQScriptCmdHandler(MQScript& script);
    ~MQScriptCmdHandler() override;

    // The script's text; null when it has none.
    MQTelaText* GetTelaText() const;

    // The scenes' text on the pasteboard as text, and the scenes with their
    // data as a scene scrap beside it.
    void CopyScenes(const std::vector<MQSceneRef>& scenes);
    void ClearScenes(const std::vector<MQSceneRef>& scenes);
    void CutScenes(const std::vector<MQSceneRef>& scenes);
    // After scene index; false when the pasteboard holds no scenes.
    bool PasteScenes(std::int32_t index);

private:
    MQScript& mScript;
};

// Asks for the script's target length in pages (1 to 1000000) and stores
// a confirmed answer that differs from the length in force.
class MQTargetScriptLengthCommand {
public:
    explicit MQTargetScriptLengthCommand(MQScript& script) : mScript(script) {}
    // Handled, whatever the answer.
    bool Execute();

private:
    MQScript& mScript;
};

bool RunTargetScriptLengthCommand(MQScript& script);

// The story map's zoom in percent for its command (25 to 400), 0 for any
// other command.
double StoryMapZoomForCommand(std::int32_t command);
void SetStoryMapZoom(MQDisplayBoard& board, std::int32_t command);
// Enabled, and checked only while the board shows exactly that zoom.
void UpdateStoryMapZoomItem(const MQDisplayBoard& board, const MQCommandUIObject& item);
