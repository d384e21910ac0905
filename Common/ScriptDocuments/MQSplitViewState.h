// The layout of a script window's split view as a document stores it: the
// divider, the split mode, each pane's type and mode and the active pane.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>

class MQSplitViewState : public MQStreamObject {
public:
    static constexpr std::uint32_t kStreamTag = 0x53706C74; // 'Splt'
    static constexpr std::int32_t kBodyLength = 24;
    // The pane type of the script text and its page-view modes.
    static constexpr std::uint16_t kScriptPane = 1;

    // Every field 0: the target of a read, and what a document without a
    // window writes.
    MQSplitViewState() = default;
    MQSplitViewState(std::int16_t dividerPosition, std::uint16_t splitMode, std::uint16_t firstPaneType,
                     std::uint16_t secondPaneType, std::uint16_t activePane, std::int32_t firstPaneMode,
                     std::int32_t secondPaneMode);
    ~MQSplitViewState() override;

    // An empty record reads as the empty state; tag and version are kept
    // as read, and the old outline type 4 becomes 5.
    void Read(MQIStream& stream) override;
    // Only a valid state has a body: any other is written as an empty record.
    void Write(MQOStream& stream) const override;
    bool IsValid() const;

    std::uint32_t GetStreamTag() const { return mStreamTag; }
    std::int32_t GetVersion() const { return mVersion; }
    std::int16_t GetDividerPosition() const { return mDividerPosition; }
    std::uint16_t GetSplitMode() const { return mSplitMode; }
    std::uint16_t GetFirstPaneType() const { return mFirstPaneType; }
    std::int32_t GetFirstPaneMode() const { return mFirstPaneMode; }
    void SetFirstPaneMode(std::int32_t mode) { mFirstPaneMode = mode; }
    std::uint16_t GetSecondPaneType() const { return mSecondPaneType; }
    std::int32_t GetSecondPaneMode() const { return mSecondPaneMode; }
    void SetSecondPaneMode(std::int32_t mode) { mSecondPaneMode = mode; }
    std::uint16_t GetActivePane() const { return mActivePane; }

    friend bool operator==(const MQSplitViewState& a, const MQSplitViewState& b)
    {
        return a.mStreamTag == b.mStreamTag && a.mVersion == b.mVersion && a.mDividerPosition == b.mDividerPosition
               && a.mSplitMode == b.mSplitMode && a.mFirstPaneType == b.mFirstPaneType
               && a.mFirstPaneMode == b.mFirstPaneMode && a.mSecondPaneType == b.mSecondPaneType
               && a.mSecondPaneMode == b.mSecondPaneMode && a.mActivePane == b.mActivePane;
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
};
