// The commands a text pane runs by number: cut, copy, paste, clear and
// select all over the general pasteboard; the display modes of a script
// pane; the split view's pane type, split and swap commands.
#pragma once

#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandImp.h"

#include <cstdint>

class MQScript;
class MQSplitView;
class MQTelaText;
class MQTextDisplay;

// The pane and split view commands.
namespace MQCommandIDs {
inline constexpr MQCommandID kBeatBoardView = 7101;
inline constexpr MQCommandID kPageView = 7102;
inline constexpr MQCommandID kIndexCardsView = 7103;
inline constexpr MQCommandID kIndexCardsListView = 1703;
inline constexpr MQCommandID kOutlineView = 1705;
inline constexpr MQCommandID kSpeedView = 50308;
inline constexpr MQCommandID kNormalView = 50309;
inline constexpr MQCommandID kSplitHorizontally = 50304;
inline constexpr MQCommandID kSplitVertically = 50305;
inline constexpr MQCommandID kRemoveSplit = 50306;
inline constexpr MQCommandID kSwapPanels = 50307;
inline constexpr MQCommandID kDualDialogue = 5009;
inline constexpr MQCommandID kInsertNonSpeakingCharacter = 1211;
} // namespace MQCommandIDs

// The script of the front window's text display, null when it shows none.
MQScript* MQGetFrontScript();
// Whether the front document is the one shared in a running session.
bool MQIsFrontDocumentShared();

// Undo group types of the pane commands.
inline constexpr std::int32_t kMQUndoPaneClear = 12;
inline constexpr std::int32_t kMQUndoPaneCut = 13;
inline constexpr std::int32_t kMQUndoPanePaste = 4;
inline constexpr std::int32_t kMQUndoPaneType = 1034;
inline constexpr std::int32_t kMQUndoScriptScenePaste = 1005;

// A command on the pane's text; it does nothing without one.
class MQTextCommand : public MQCommandImp {
public:
    explicit MQTextCommand(MQTextDisplay& display);

protected:
    bool HasRangeSelected() const;
    // Enables the item as told; false without a text.
    bool UpdateEnabled(const MQCommandUIObject& item, bool enabled) const;

    MQTextDisplay& mDisplay;
    MQTelaText* mText;
};

class MQCutCommand : public MQTextCommand {
public:
    using MQTextCommand::MQTextCommand;
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;
};

class MQCopyCommand : public MQTextCommand {
public:
    using MQTextCommand::MQTextCommand;
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;
};

// Takes the engine scrap ('PAG1'), else plain text, else list items. Data
// that cannot be read is reported and nothing is inserted.
class MQPasteCommand : public MQTextCommand {
public:
    using MQTextCommand::MQTextCommand;
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;
};

// The script pane's paste: whole scenes before the scene that holds the
// selection's start when the clipboard holds copied scenes, in one undo
// step; otherwise the text paste.
class MQScriptPasteCommand : public MQPasteCommand {
public:
    using MQPasteCommand::MQPasteCommand;
    bool Execute() override;
};

class MQClearCommand : public MQTextCommand {
public:
    using MQTextCommand::MQTextCommand;
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;
};

class MQSelectAllCommand : public MQTextCommand {
public:
    using MQTextCommand::MQTextCommand;
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;
};

// Shows the pane in a display mode; the caret keeps its height in the view.
class MQChangeDisplayModeCommand : public MQCommandImp {
public:
    MQChangeDisplayModeCommand(MQTextDisplay& pane, std::int32_t mode) : mPane(pane), mMode(mode) {}
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;

protected:
    MQTextDisplay& mPane;
    std::int32_t mMode;
};

// A secure document's display-mode item: checked as usual, never enabled.
class MQDisabledChangeDisplayModeCommand : public MQChangeDisplayModeCommand {
public:
    using MQChangeDisplayModeCommand::MQChangeDisplayModeCommand;
    bool Execute() override { return true; }
    bool Update(const MQCommandUIObject& item) override;
};

// Shows another pane type (and mode) in the active pane, as one undo step.
class MQChangePanelTypeCommand : public MQCommandImp {
public:
    MQChangePanelTypeCommand(MQSplitView& view, std::uint16_t type, std::int32_t mode, bool disabled)
        : mView(view), mType(type), mMode(mode), mDisabled(disabled)
    {
    }
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;

private:
    MQSplitView& mView;
    std::uint16_t mType;
    std::int32_t mMode;
    bool mDisabled;
};

// Splits or unsplits; the script's undo history is emptied, as its steps
// may name panes that go.
class MQSplitViewCommand : public MQCommandImp {
public:
    MQSplitViewCommand(MQSplitView& view, std::uint16_t mode, bool disabled)
        : mView(view), mMode(mode), mDisabled(disabled)
    {
    }
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;

private:
    MQSplitView& mView;
    std::uint16_t mMode;
    bool mDisabled;
};

class MQSwapPanelsCommand : public MQCommandImp {
public:
    MQSwapPanelsCommand(MQSplitView& view, bool disabled) : mView(view), mDisabled(disabled) {}
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;

private:
    MQSplitView& mView;
    bool mDisabled;
};
