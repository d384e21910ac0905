// Script paragraph runs: their data, cast and alternates, and their stream
// form.
#include "Common/ScriptDocuments/MQSPParagraphRun.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

namespace {

// Name, speaking flag, arc-beat text.
void ReadCastEntry(MQIStream& stream, MQCastEntryList& list)
{
    std::string name;
    bool speaking = false;
    std::string text;
    stream.ReadString(name);
    stream >> speaking;
    stream.ReadString(text);
    AddCastEntry(list, name, text, speaking);
}

// The user data of a run while no collection can be made: an empty one
// writes its count, and a stored one is noticed, not silently dropped.
class NoUserData : public MQStreamObject {
public:
    // Only the count is read, which is enough to tell whether data is there; the items are left
    // unread.
    void Read(MQIStream& stream) override
    {
        std::int32_t count = 0;
        stream >> count;
        held = count != 0;
    }
    void Write(MQOStream& stream) const override { stream << std::int32_t(0); }
    bool held = false;
};

} // namespace

MQSPParagraphRun::MQSPParagraphRun(const MQRange& range, const std::string& number, const std::string& label,
                                   const std::string& bookmark, std::int32_t legacyValue,
                                   const std::string& summary)
    : MQAbstractParagraphRun(range), mNumber(number), mLabel(label), mSummary(summary), mBookmark(bookmark),
      mLegacyValue(legacyValue)
{
    Touch();
}

MQSPParagraphRun::~MQSPParagraphRun() = default;

void MQSPParagraphRun::Assign(const MQAbstractParagraphRun& source)
{
    Assign(dynamic_cast<const MQSPParagraphRun&>(source));
}

void MQSPParagraphRun::Assign(const MQSPParagraphRun& source)
{
    if (this == &source)
        return;
    // The stream ID, the built mark and the hovered button stay this run's own, so they are saved
    // here and put back after the whole-object copy.
    const std::int32_t id = GetStreamID();
    const bool built = mCastListBuilt;
    const std::int32_t hovered = mHoveredButton;
    *this = source;
    SetStreamID(id);
    mCastListBuilt = built;
    mHoveredButton = hovered;
    // The fields put back may differ from the source's, and SameDataAs takes equal stamps for
    // equal fields, so the run needs a new stamp.
    Touch();
}

std::uint64_t MQSPParagraphRun::Stamp::Next() noexcept
{
    // One atomic counter serves all runs, so no two calls get the same number, even from different
    // threads; the first is 1.
    static std::atomic<std::uint64_t> stamps{0};
    return ++stamps;
}

// Takes over what describes the paragraph. The range, ScriptNote ids, alternates and their index,
// user data, stream ID, built mark and hovered button stay this run's own.
void MQSPParagraphRun::AssignParagraphData(const MQSPParagraphRun& source)
{
    // A field added to the run must be sorted here too: copied or kept.
    static_assert(sizeof(MQSPParagraphRun) == 392, "copy or keep the new field in AssignParagraphData");
    if (this == &source)
        return;
    mNumber = source.mNumber;
    mLabel = source.mLabel;
    mSummary = source.mSummary;
    mTitle = source.mTitle;
    mBookmark = source.mBookmark;
    mLegacyValue = source.mLegacyValue;
    mColorIndex = source.mColorIndex;
    mCastList = source.mCastList;
    mSceneGoal = source.mSceneGoal;
    mShownButtons = source.mShownButtons;
    Touch();
}

void MQSPParagraphRun::RemoveScriptNoteId(std::int32_t id)
{
    // Removes the first match only; an unknown id leaves the list as it was, but the run still
    // takes a new stamp.
    const auto it = std::find(mScriptNoteIds.begin(), mScriptNoteIds.end(), id);
    if (it != mScriptNoteIds.end())
        mScriptNoteIds.erase(it);
    Touch();
}

std::int32_t MQSPParagraphRun::GetScriptNoteIdAt(std::int32_t position) const
{
    // Checked before the cast, which would turn -1 into a huge position; at() raises the same
    // exception for a position past the end.
    if (position < 0)
        throw std::out_of_range("ScriptNote position");
    return mScriptNoteIds.at(static_cast<std::size_t>(position));
}

void MQSPParagraphRun::AddCastEntry(const std::string& name, const std::string& text, bool speaking)
{
    ::AddCastEntry(mCastList, name, text, speaking);
    Touch();
}

std::string MQSPParagraphRun::GetCastEntryText(const std::string& name) const
{
    // The name " anna " is sought as ANNA. An unknown name and an entry without arc-beat text both
    // give an empty string.
    std::string key = UpperCopy(name);
    Trim(key, kWhitespaceChars);
    const auto it = std::find(mCastList.begin(), mCastList.end(), key);
    return it == mCastList.end() ? std::string() : it->arcBeat;
}

void MQSPParagraphRun::SetCastEntryText(const std::string& name, const std::string& text)
{
    ::SetCastEntryText(mCastList, UpperCopy(name), text);
    Touch();
}

void MQSPParagraphRun::RemoveNonSpeakingCastEntry(const std::string& name)
{
    ::RemoveNonSpeakingCastEntry(mCastList, UpperCopy(name));
    Touch();
}

MQCastEntryList MQSPParagraphRun::GetNonSpeakingCastList() const
{
    MQCastEntryList list;
    for (const MQCastEntry& entry : mCastList) {
        if (!entry.speaking)
            ::AddCastEntry(list, entry.name, entry.arcBeat, false);
    }
    return list;
}

std::int32_t MQSPParagraphRun::ClampAltIndex(std::int32_t index, std::size_t count)
{
    // The unsigned cast makes a negative index larger than the count, so with 3 alternates both 5
    // and -1 give 2. Without alternates a negative index gives 0 and others stay as they are.
    if (count >= 1 && static_cast<std::uint32_t>(index) > count)
        return static_cast<std::int32_t>(count) - 1;
    return index < 0 ? 0 : index;
}

void MQSPParagraphRun::SetCurrentAlt(std::int32_t index)
{
    mCurrentAlt = ClampAltIndex(index, mAlts.size());
    Touch();
}

// Decides whether the run is streamed at all. A colour index of -1 counts as none; the legacy
// value and the current alternate are written with a run but do not by themselves make it worth
// storing.
bool MQSPParagraphRun::IsEmpty() const
{
    return mNumber.empty() && mLabel.empty() && mSummary.empty() && mTitle.empty() && mBookmark.empty()
           && mColorIndex == -1 && mCastList.empty() && mScriptNoteIds.empty()
           && (!GetUserData() || GetUserData()->IsEmpty());
}

namespace {

bool SameCast(const MQCastEntryList& a, const MQCastEntryList& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MQCastEntry& x, const MQCastEntry& y) {
        return x.name == y.name && x.arcBeat == y.arcBeat && x.speaking == y.speaking;
    });
}

} // namespace

bool MQSPParagraphRun::SameDataAs(const MQSPParagraphRun& other) const
{
    // A field added to the run must be compared here too: undo steps share
    // the runs this answers true for.
    // A field added to the run must also take a new stamp when written.
    static_assert(sizeof(MQSPParagraphRun) == 392, "compare the new field in SameDataAs");
    // Equal stamps stand for equal fields without comparing them. User data and stream ID are
    // checked apart, as they can be set without a new stamp: Read sets the user data after its
    // Touch.
    if (mDataStamp.value == other.mDataStamp.value)
        return GetUserData() == other.GetUserData() && GetStreamID() == other.GetStreamID();
    // Different stamps do not prove different data, since a field may have been written with the
    // value it had. User data counts as the same only when it is the same object.
    return mNumber == other.mNumber && mLabel == other.mLabel && mSummary == other.mSummary
           && mTitle == other.mTitle && mBookmark == other.mBookmark && mLegacyValue == other.mLegacyValue
           && mColorIndex == other.mColorIndex && mCastListBuilt == other.mCastListBuilt
           && mScriptNoteIds == other.mScriptNoteIds && SameCast(mCastList, other.mCastList)
           && mSceneGoal == other.mSceneGoal && mHoveredButton == other.mHoveredButton
           && mShownButtons == other.mShownButtons && mAlts == other.mAlts && mCurrentAlt == other.mCurrentAlt
           && GetUserData() == other.GetUserData() && GetStreamID() == other.GetStreamID();
}

void MQSPParagraphRun::Write(MQOStream& stream) const
{
    // The order is the one Read follows. The cast entries come after their count; of the
    // alternates only the current index is written.
    stream << GetRange().start << GetRange().end;
    stream.WriteString(mNumber);
    stream.WriteString(mLabel);
    stream.WriteString(mBookmark);
    stream << mLegacyValue;
    stream.WriteString(mSummary);
    stream.WriteString(mTitle);
    stream << mColorIndex;
    stream << static_cast<std::int32_t>(mCastList.size());
    for (const MQCastEntry& entry : mCastList) {
        stream.WriteString(entry.name);
        stream << entry.speaking;
        stream.WriteString(entry.arcBeat);
    }
    stream << mCurrentAlt;
    // Without user data an empty collection is written in its place, so an object follows the
    // alternate in either case.
    if (GetUserData())
        stream.WriteObject(*GetUserData());
    else
        stream.WriteObject(NoUserData());
}

// Runs are always read as nested objects, so the end of the record is the
// end of the run.
void MQSPParagraphRun::Read(MQIStream& stream)
{
    // Comes first because Read can return or throw at several points after it has changed fields.
    Touch();
    MQRange range = GetRange();
    stream >> range.start >> range.end;
    SetRange(range);
    stream.ReadString(mNumber);
    stream.ReadString(mLabel);
    stream.ReadString(mBookmark);
    stream >> mLegacyValue;
    stream.ReadString(mSummary);
    stream.ReadString(mTitle);
    stream >> mColorIndex;
    // A record that ends here has no cast; the current alternate and user data stay as they were.
    if (!stream.CanRead()) {
        mCastList.clear();
        return;
    }

    // Both forms of the rest start here, and nothing marks which one follows. The counted form is
    // tried first, into locals, so that a failed try leaves the run's cast, alternate and user
    // data alone and the bytes can be read again from this position.
    const std::int32_t position = stream.GetPosition();
    MQCastEntryList cast;
    std::int32_t currentAlt = mCurrentAlt;
    std::shared_ptr<MQAbstractUserDataCollection> userData;
    NoUserData none;
    bool counted = false;
    try {
        std::int32_t count = 0;
        stream >> count;
        if (count < 0)
            MQIStream::ThrowCorruptedFile();
        // An entry takes at least its two lengths and its flag.
        stream.CheckCount(count, 10);
        for (std::int32_t i = 0; i < count; ++i)
            ReadCastEntry(stream, cast);
        if (stream.CanRead()) {
            // The alternate and the user data's length take 8 bytes.
            if (stream.GetRecordRemaining() < 8)
                MQIStream::ThrowCorruptedFile();
            stream >> currentAlt;
            userData = MQAbstractUserDataCollection::MakeIfInstalled();
            if (userData) {
                stream.ReadObject(*userData);
            } else {
                stream.ReadObject(none);
            }
        }
        // Data left over means the entries were of the older form, which
        // has no count.
        counted = !stream.CanRead();
    } catch (const std::exception&) {
        // A failure in the counted form, a bad count included, only means that the older form is
        // tried; failures there go to the caller.
        counted = false;
    }
    if (counted) {
        // Raised outside the try block, where it would be caught and taken for a sign of the older
        // form. The cast list has not been replaced yet.
        if (none.held)
            throw MQException("This paragraph's user data needs the XML format, which is not installed.");
        mCastList = std::move(cast);
        mCurrentAlt = currentAlt;
        // Null when the record ended after the entries or no collection could be made; the run
        // then keeps the user data it had.
        if (userData)
            SetUserData(std::move(userData));
        return;
    }
    // The older form: entries up to the end of the record.
    stream.Seek(position);
    // Cleared so that the entries are not added to those the run held. This form stores no
    // alternate or user data, so both stay as they are.
    mCastList.clear();
    while (stream.CanRead())
        ReadCastEntry(stream, mCastList);
}
