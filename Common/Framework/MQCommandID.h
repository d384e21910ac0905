// Command ids: plain 32-bit integers carried by menu, toolbar and context-menu
// items as their tag; the framework's own ids.
#pragma once

#include <cstdint>

using MQCommandID = std::int32_t;

namespace MQCommandIDs {

// Kept enabled by the title page window.
inline constexpr MQCommandID kTitlePageCommand = 3;
// The document's own Save and Save As commands (MQDocument::CreateCommand).
inline constexpr MQCommandID kSave = 5;
inline constexpr MQCommandID kSaveAs = 6;
inline constexpr MQCommandID kRevert = 7;
// A toolbar's standard print item reports this id.
inline constexpr MQCommandID kPrint = 9;
inline constexpr MQCommandID kUndo = 11;
inline constexpr MQCommandID kCut = 12;
inline constexpr MQCommandID kCopy = 13;
inline constexpr MQCommandID kPaste = 14;
inline constexpr MQCommandID kClear = 15;
inline constexpr MQCommandID kSelectAll = 16;
inline constexpr MQCommandID kRedo = 28;
inline constexpr MQCommandID kAlignLeft = 412;
inline constexpr MQCommandID kAlignCenter = 413;
inline constexpr MQCommandID kAlignRight = 414;
inline constexpr MQCommandID kAlignFull = 415;
// Needs a non-empty selection in a text that is not read-only.
inline constexpr MQCommandID kSelectionTextCommand = 5012;
// The speech engine is offered only while this command is not disabled.
inline constexpr MQCommandID kSpeak = 32879;
inline constexpr MQCommandID kEditBookmarks = 32931;
// The document settings dialogs: a script's elements and revision sets, a
// document's header and footer.
inline constexpr MQCommandID kElements = 1201;
inline constexpr MQCommandID kHeaderAndFooter = 1301;
inline constexpr MQCommandID kRevisions = 2203;
// A text document's watermark dialog.
inline constexpr MQCommandID kWatermark = 32932;

} // namespace MQCommandIDs
