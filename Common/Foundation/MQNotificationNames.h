// The names of the framework's own notifications; posters and observers use
// them verbatim.
#pragma once

namespace MQNotificationNames {

inline constexpr const char* kTextChanged = "Text Changed";
inline constexpr const char* kSelectionChanged = "Selection Changed";
inline constexpr const char* kScrollPositionChanged = "Scroll Position Changed";
inline constexpr const char* kAppearanceChanged = "Appearance Changed";
inline constexpr const char* kTextAboutToDraw = "Text About To Draw";
inline constexpr const char* kParagraphStyleChanged = "Paragraph Style Changed";
inline constexpr const char* kFontChanged = "Font Changed";
inline constexpr const char* kUndoOccurred = "Undo Occurred";
inline constexpr const char* kCheckMaxScrollChanged = "Check to see if max scroll changed";
inline constexpr const char* kActiveDocumentWasMarkedDirty = "Active Document Was Marked Dirty";
inline constexpr const char* kActiveDocumentChanged = "Active Document Changed";
inline constexpr const char* kDocumentWindowActivated = "document window activated";
inline constexpr const char* kDocumentWindowDeactivated = "document window deactivated";
// Posted with the display pane as subject when its view takes the focus.
inline constexpr const char* kPaneActivated = "Pane Activated";
// The parameter is the opened document's URL text.
inline constexpr const char* kDocumentOpened = "document opened";
inline constexpr const char* kDocumentClosed = "document closed";
// Around reading and writing a native document; no subject.
inline constexpr const char* kDocumentIsBeingSaved = "document is being saved";
inline constexpr const char* kDocumentIsBeingOpened = "document is being opened";
inline constexpr const char* kDocumentHasFinishedOpening = "document has finished opening";
inline constexpr const char* kAdditionToUserDictionary = "Addition to User Dictionary";
inline constexpr const char* kDocumentWasPaginated = "Document was Paginated";
// Posted for each newly filed undo step; the misspelling is what observers match.
inline constexpr const char* kUndoRedoChanged = "Undo Redo Chnaged";
// The script model's production state.
inline constexpr const char* kSceneNumbersChanged = "Scene Numbers Changed";
inline constexpr const char* kScriptChanged = "Script Changed";
inline constexpr const char* kAllScriptNoteDataUpdated = "All Script Note Data Updated";

} // namespace MQNotificationNames
