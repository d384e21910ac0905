// The saved layout of a script window's split view: at most two panes, each
// showing one pane type in one pane mode, the split direction, the divider
// and the active pane. It lives here, beside the window state, because the
// document stream and the native format read and write it below the views.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>

class MQSplitViewState : public MQStreamObject {
public:
    // Pane types as stored.
    enum PaneType : std::uint16_t {
        kNoPane = 0,
        kScriptPane = 1,
        kIndexCardPane = 3,
        // Written by earlier versions only; read as the outline.
        kOldOutlinePane = 4,
        kOutlinePane = 5,
        kBeatBoardPane = 6,
    };
    // Pane modes: the script display's three, then the scene panes' own.
    enum PaneMode : std::int32_t {
        kPageView = 0,
        kSpeedView = 1,
        kNormalView = 2,
        kIndexCardsMode = 3,
        kIndexCardsListMode = 4,
        kOutlineMode = 5,
        kBeatBoardMode = 6,
    };
    // Split modes: 1 stacks the panes, 2 puts them side by side.
    enum SplitMode : std::uint16_t {
        kNotSplit = 0,
        kSplitHorizontally = 1,
        kSplitVertically = 2,
    };

    static constexpr std::uint32_t kStreamTag = 0x53706C74; // 'Splt'
    static constexpr std::int32_t kStoredSize = 24;

    // Every field 0, tag and version included: the target of a read, and
    // not valid.
    MQSplitViewState() = default;
    // A state from values, in the order the layout commands give them.
    MQSplitViewState(std::int16_t dividerPosition, std::uint16_t splitMode, std::uint16_t firstPaneType,
                     std::uint16_t secondPaneType, std::uint16_t activePane, std::int32_t firstPaneMode,
                     std::int32_t secondPaneMode);
    ~MQSplitViewState() override;

    // One script pane in the given mode, unsplit, the pane active.
    static MQSplitViewState Default(std::int32_t scriptMode);

    // Reads the 24 bytes as stored, neither tag nor version checked, and
    // upgrades the old outline type. Fewer bytes read as the empty state.
    void Read(MQIStream& stream) override;
    // An invalid state writes the default one instead (the first pane's
    // script mode kept when it has one), so a save never fails on a layout.
    void Write(MQOStream& stream) const override;

    bool IsValid() const;

    std::uint32_t GetStreamTag() const { return mStreamTag; }
    std::int32_t GetVersion() const { return mVersion; }
    std::int16_t GetDividerPosition() const { return mDividerPosition; }
    void SetDividerPosition(std::int16_t position) { mDividerPosition = position; }
    std::uint16_t GetSplitMode() const { return mSplitMode; }
    void SetSplitMode(std::uint16_t mode) { mSplitMode = mode; }
    std::uint16_t GetFirstPaneType() const { return mFirstPaneType; }
    void SetFirstPaneType(std::uint16_t type) { mFirstPaneType = type; }
    std::int32_t GetFirstPaneMode() const { return mFirstPaneMode; }
    void SetFirstPaneMode(std::int32_t mode) { mFirstPaneMode = mode; }
    std::uint16_t GetSecondPaneType() const { return mSecondPaneType; }
    void SetSecondPaneType(std::uint16_t type) { mSecondPaneType = type; }
    std::int32_t GetSecondPaneMode() const { return mSecondPaneMode; }
    void SetSecondPaneMode(std::int32_t mode) { mSecondPaneMode = mode; }
    std::uint16_t GetActivePane() const { return mActivePane; }
    void SetActivePane(std::uint16_t pane) { mActivePane = pane; }
    // Never stored: applied, it turns every split-view command off.
    bool GetCommandsDisabled() const { return mCommandsDisabled; }
    void SetCommandsDisabled(bool disabled) { mCommandsDisabled = disabled; }

    friend bool operator==(const MQSplitViewState& a, const MQSplitViewState& b)
    {
        return a.mStreamTag == b.mStreamTag && a.mVersion == b.mVersion && a.mDividerPosition == b.mDividerPosition &&
               a.mSplitMode == b.mSplitMode && a.mFirstPaneType == b.mFirstPaneType &&
               a.mFirstPaneMode == b.mFirstPaneMode && a.mSecondPaneType == b.mSecondPaneType &&
               a.mSecondPaneMode == b.mSecondPaneMode && a.mActivePane == b.mActivePane &&
               a.mCommandsDisabled == b.mCommandsDisabled;
    }

private:
    std::uint32_t mStreamTag = 0;
    std::int32_t mVersion = 0;
    std::int16_t mDividerPosition = 0;
    std::uint16_t mSplitMode = 0;
    std::uint16_t mFirstPaneType = 0;
    std::int32_t mFirstPaneMode = 0;
    std::uint16_t mSecondPaneType = 0;
    std::int32_t mSecondPaneMode = 0;
    std::uint16_t mActivePane = 0;
    bool mCommandsDisabled = false;
};
