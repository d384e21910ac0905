// The notifications the text panes post and observe beside the framework's
// own (Common/Foundation/MQNotificationNames.h).
#pragma once

#include "Common/Foundation/MQNotificationNames.h"

namespace MQNotificationNames {

// Posted after "Selection Changed" by a pane whose cached selection moved.
inline constexpr const char* kSelectionDidChange = "Selection Did Change";
// Posted with the display pane as subject when a pane goes.
inline constexpr const char* kTextPaneDestroyed = "Text Pane Destroyed";
inline constexpr const char* kScriptNoteDataUpdated = "Script Note Data Updated";
// The split views' own: the layout changed (subject: the split view), a pane
// shows another type (subject: its display pane), a pane's mode changed.
inline constexpr const char* kSplitViewChanged = "Split View Changed";
inline constexpr const char* kSwitchPanelType = "switch panel type";
inline constexpr const char* kChangeDisplayMode = "change display mode";
// Posted with the display pane as subject when a pane's view loses the
// focus to another pane.
inline constexpr const char* kPaneDeactivated = "Pane Deactivated";
// Posted with the display pane as subject before a pane that is not
// focused gives the text its scroll position.
inline constexpr const char* kSwitchDocumentPane = "Switch Document Pane";
// Posted with no subject when the current highlight colour changed.
inline constexpr const char* kHighlighterColorChanged = "Highlighter Color Changed";

} // namespace MQNotificationNames
