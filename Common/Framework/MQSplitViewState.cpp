// The split view's stored layout.
#include "Common/Framework/MQSplitViewState.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

// Holds a split-view layout, validates it and moves it through the document stream. Read accepts
// the values as stored, apart from upgrading the old outline type, and leaves judging them to
// IsValid; Write replaces a layout that fails IsValid. Both must keep the same field order and
// widths: four ints and four shorts fill the 24 bytes of kStoredSize.
MQSplitViewState::MQSplitViewState(std::int16_t dividerPosition, std::uint16_t splitMode, std::uint16_t firstPaneType,
                                   std::uint16_t secondPaneType, std::uint16_t activePane, std::int32_t firstPaneMode,
                                   std::int32_t secondPaneMode)
    : mStreamTag(kStreamTag), mVersion(1), mDividerPosition(dividerPosition), mSplitMode(splitMode),
      mFirstPaneType(firstPaneType), mFirstPaneMode(firstPaneMode), mSecondPaneType(secondPaneType),
      mSecondPaneMode(secondPaneMode), mActivePane(activePane)
{
}

MQSplitViewState::~MQSplitViewState() = default;

MQSplitViewState MQSplitViewState::Default(std::int32_t scriptMode)
{
    if (scriptMode < kPageView || scriptMode > kNormalView)
        scriptMode = kPageView;
    // These values must pass IsValid, because Write calls itself on the default state and would
    // otherwise recurse without end.
    return MQSplitViewState(0, kNotSplit, kScriptPane, kNoPane, 1, scriptMode, 0);
}

namespace {

// A pane type and mode that a layout may hold: the types up to the outline
// with any mode, and the beat board only in its own mode.
bool IsStorablePane(std::uint16_t type, std::int32_t mode, bool mayBeEmpty)
{
    if (type == MQSplitViewState::kBeatBoardPane)
        return mode == MQSplitViewState::kBeatBoardMode;
    return type <= MQSplitViewState::kOutlinePane && (mayBeEmpty || type != MQSplitViewState::kNoPane);
}

} // namespace

bool MQSplitViewState::IsValid() const
{
    if (mDividerPosition < 0 || mSplitMode > kSplitVertically || mActivePane > 2)
        return false;
    if (!IsStorablePane(mFirstPaneType, mFirstPaneMode, false) || !IsStorablePane(mSecondPaneType, mSecondPaneMode, true))
        return false;
    // A second pane and a split require each other, and pane 2 can be active only when it exists.
    if (mSecondPaneType != kNoPane)
        return mSplitMode != kNotSplit;
    return mSplitMode == kNotSplit && mActivePane != 2;
}

void MQSplitViewState::Read(MQIStream& stream)
{
    // A record cut short (an empty one included) is the empty state, which
    // no window applies; the document around it still opens.
    *this = MQSplitViewState();
    if (stream.GetRecordRemaining() < kStoredSize)
        return;
    int tag = 0;
    int version = 0;
    short divider = 0;
    short packed = 0;
    short firstType = 0;
    short secondType = 0;
    int firstMode = 0;
    int secondMode = 0;
    stream >> tag >> version >> divider >> packed >> firstType >> secondType >> firstMode >> secondMode;
    mStreamTag = std::uint32_t(tag);
    mVersion = version;
    mDividerPosition = divider;
    // One short carries two fields, the split mode in the low four bits and the active pane in the
    // next four: 0x12 is mode 2 with pane 1 active.
    mSplitMode = std::uint16_t(std::uint16_t(packed) & 0x0F);
    mActivePane = std::uint16_t((std::uint16_t(packed) >> 4) & 0x0F);
    mFirstPaneType = std::uint16_t(firstType);
    mSecondPaneType = std::uint16_t(secondType);
    mFirstPaneMode = firstMode;
    mSecondPaneMode = secondMode;
    mCommandsDisabled = false;
    // The stored mode is replaced along with the type, so an upgraded pane is in outline mode
    // whatever it carried before.
    if (mFirstPaneType == kOldOutlinePane) {
        mFirstPaneType = kOutlinePane;
        mFirstPaneMode = kOutlineMode;
    }
    if (mSecondPaneType == kOldOutlinePane) {
        mSecondPaneType = kOutlinePane;
        mSecondPaneMode = kOutlineMode;
    }
}

void MQSplitViewState::Write(MQOStream& stream) const
{
    if (!IsValid()) {
        // Only a script pane's mode is worth keeping; Default still turns one outside 0 to 2 into
        // page view.
        const std::int32_t mode = mFirstPaneType == kScriptPane ? mFirstPaneMode : kPageView;
        Default(mode).Write(stream);
        return;
    }
    // Tag and version go out as held, so values that were read are written back unchanged. In a
    // valid state pane and mode are at most 2, so the packed value is at most 2 * 16 + 2 = 34 and
    // neither field spills into the other.
    stream << int(mStreamTag) << int(mVersion) << short(mDividerPosition)
           << short(mActivePane * 16 + mSplitMode) << short(mFirstPaneType) << short(mSecondPaneType)
           << int(mFirstPaneMode) << int(mSecondPaneMode);
}
