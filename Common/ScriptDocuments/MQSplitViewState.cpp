/*
 * Turns the state of a split view into a fixed sequence of stream fields and back. Read and Write
 * must keep the same field order and widths, since nothing in the data names a field. Write puts
 * out only a state that passes IsValid, while Read also converts an older pane type.
 */
#include "Common/ScriptDocuments/MQSplitViewState.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

namespace {

constexpr std::uint16_t kOldOutlinePane = 4;
constexpr std::uint16_t kOutlinePane = 5;

std::uint16_t ReadWord(MQIStream& stream)
{
    short value = 0;
    stream >> value;
    return static_cast<std::uint16_t>(value);
}

void WriteWord(MQOStream& stream, std::uint16_t value)
{
    stream << static_cast<short>(value);
}

} // namespace

MQSplitViewState::MQSplitViewState(std::int16_t dividerPosition, std::uint16_t splitMode, std::uint16_t firstPaneType,
                                   std::uint16_t secondPaneType, std::uint16_t activePane, std::int32_t firstPaneMode,
                                   std::int32_t secondPaneMode)
    : mStreamTag(kStreamTag),
      mVersion(1),
      mDividerPosition(dividerPosition),
      mSplitMode(splitMode),
      mFirstPaneType(firstPaneType),
      mFirstPaneMode(firstPaneMode),
      mSecondPaneType(secondPaneType),
      mSecondPaneMode(secondPaneMode),
      mActivePane(activePane)
{
}

MQSplitViewState::~MQSplitViewState() = default;

void MQSplitViewState::Read(MQIStream& stream)
{
    *this = MQSplitViewState();
    // Tested before the first field is taken, so a record that is too short leaves the defaults
    // set above instead of a half-read state.
    if (stream.GetRecordRemaining() < kBodyLength)
        return;
    int value = 0;
    stream >> value;
    mStreamTag = static_cast<std::uint32_t>(value);
    stream >> mVersion;
    mDividerPosition = static_cast<std::int16_t>(ReadWord(stream));
    const std::uint16_t packed = ReadWord(stream);
    // Two values share the word, split mode in the low four bits and active pane in the next four:
    // 33 (0x21) gives mode 1 and pane 2.
    mSplitMode = packed & 0x0F;
    mActivePane = (packed >> 4) & 0x0F;
    mFirstPaneType = ReadWord(stream);
    mSecondPaneType = ReadWord(stream);
    stream >> mFirstPaneMode;
    stream >> mSecondPaneMode;
    // Has to follow the reading of both modes, as it replaces the mode along with the type.
    if (mFirstPaneType == kOldOutlinePane) {
        mFirstPaneType = kOutlinePane;
        mFirstPaneMode = kOutlinePane;
    }
    if (mSecondPaneType == kOldOutlinePane) {
        mSecondPaneType = kOutlinePane;
        mSecondPaneMode = kOutlinePane;
    }
}

void MQSplitViewState::Write(MQOStream& stream) const
{
    if (!IsValid())
        return;
    stream << static_cast<int>(mStreamTag);
    stream << mVersion;
    WriteWord(stream, static_cast<std::uint16_t>(mDividerPosition));
    // IsValid has held both values to 2 at most, so neither spills into the other's bits.
    WriteWord(stream, static_cast<std::uint16_t>(mActivePane * 16 + mSplitMode));
    WriteWord(stream, mFirstPaneType);
    WriteWord(stream, mSecondPaneType);
    stream << mFirstPaneMode;
    stream << mSecondPaneMode;
}

bool MQSplitViewState::IsValid() const
{
    if (mDividerPosition < 0 || mSplitMode > 2 || mFirstPaneType < 1 || mFirstPaneType > 5 || mSecondPaneType > 5
        || mActivePane > 2)
        return false;
    // A second pane and a split mode go together; with neither, pane 2 cannot be the active one.
    if (mSecondPaneType != 0)
        return mSplitMode != 0;
    return mSplitMode == 0 && mActivePane != 2;
}
