// The notifications the navigator posts and follows beside the framework's
// and the editor's own.
#pragma once

#include "Common/Editor/MQEditorNotificationNames.h"
#include "Common/Editor/MQScriptPaneInterface.h"

#include "Common/ScriptDocuments/MQAutoCastListProcessor.h"

namespace MQNotificationNames {

// What the rebuild queue posts, at most one a tick.
inline constexpr const char* kBufferedRefreshNavigator = "Buffered Refresh Navigator Message";
inline constexpr const char* kBufferedDocumentWasPaginated = "Buffered Document was Paginated";
inline constexpr const char* kBufferedSelectionChange = "Buffered Selection Change Message";
inline constexpr const char* kBufferedSelectedSceneChanged = "Buffered Selected Scene Changed Message";
inline constexpr const char* kBufferedScriptChanged = "Buffered Script Changed Message";
inline constexpr const char* kBufferedTextChanged = "Buffered Text Changed Message";

// The parameter is the changed scene's heading paragraph index in decimal
// (empty: every scene).
inline constexpr const char* kScenePropertiesChanged = kMQScenePropertiesChanged;
inline constexpr const char* kSelectScriptNote = "Select ScriptNote";
// Subject: the scene pane whose card was double-clicked.
inline constexpr const char* kSceneDoubleClick = "scene double click";
// Subject: the table whose sort changed.
inline constexpr const char* kTableSortChanged = "Table Sort Changed";
// Subject: the table; the parameter is the column's name.
inline constexpr const char* kTableColumnAdded = "Table Column Added";
// The parameter is the filter text.
inline constexpr const char* kNavigatorUpdateFilter = "Navigator Update Filter";
inline constexpr const char* kNavigatorWillReplacePanel = "Navigator Will Replace Panel";
inline constexpr const char* kNavigatorDidReplacePanel = "Navigator Did Replace Panel";
// A navigator text field took or gave up the keyboard focus.
inline constexpr const char* kControlGainedFocus = "Control Gained Focus";
inline constexpr const char* kControlLostFocus = "Control Lost Focus";
// Subject: the script whose edits the navigator may or may not write.
inline constexpr const char* kEditSaveDisabled = "Edit Save Disabled";
inline constexpr const char* kEditSaveEnabled = "Edit Save Enabled";

} // namespace MQNotificationNames
