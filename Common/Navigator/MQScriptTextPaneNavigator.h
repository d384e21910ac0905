// Moves a script text pane to a scene or a ScriptNote, and the maker that
// picks the navigator of any display pane.
#pragma once

#include "Common/Editor/MQPaneNavigator.h"

#include <cstdint>
#include <memory>

class MQDisplayPane;
class MQTextDisplay;

class MQScriptTextPaneNavigator : public MQPaneNavigator {
public:
    // The pane is not owned; a pane that shows no script text is not moved.
    explicit MQScriptTextPaneNavigator(MQTextDisplay* pane) : mPane(pane) {}

    // The caret at the scene's heading (at 0 for -1), scrolled into view.
    void NavigateToScene(std::int32_t sceneIndex) override;
    // Shows some sentences before the note's paragraph, then selects that
    // paragraph. A note of no paragraph, or no note of the id: nothing.
    void NavigateToNote(std::int32_t noteId, bool scroll) override;

    // How many sentences before a note's paragraph are brought into view.
    static constexpr int kSentencesBeforeNote = 5;

private:
    MQTextDisplay* mPane;
};

// Null: a navigator that does nothing. A text display: the script text
// pane's. A script pane with a navigator of its own (the scene panes): that
// one. Any other pane (the beat board's among them): one that does nothing.
std::unique_ptr<MQPaneNavigator> MakePaneNavigator(MQDisplayPane* pane);
