// The data a text keeps beside one paragraph: the paragraph's range and the
// user data attached to it. Script and plain text runs derive from it.
#pragma once

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Framework/MQAbstractUserDataCollection.h"

#include <cstdint>
#include <memory>

class MQAbstractParagraphRun {
public:
    // The unset range (start after end) and a new, empty user-data
    // collection (none while the XML format has not installed its maker).
    MQAbstractParagraphRun();
    explicit MQAbstractParagraphRun(const MQRange& range);
    // Copies share the source's user data.
    MQAbstractParagraphRun(const MQAbstractParagraphRun&) = default;
    MQAbstractParagraphRun& operator=(const MQAbstractParagraphRun&) = default;
    MQAbstractParagraphRun(MQAbstractParagraphRun&&) = default;
    MQAbstractParagraphRun& operator=(MQAbstractParagraphRun&&) = default;
    virtual ~MQAbstractParagraphRun();

    // After an edit of delta characters (negative: deleted) at the text
    // offset: moves the user data's offsets when the edit touched this run.
    virtual void AdjustUserData(std::int32_t delta, std::int32_t offset);
    // Copies the source into this run; a source of another kind raises
    // std::bad_cast and changes nothing.
    virtual void Assign(const MQAbstractParagraphRun& source) = 0;

    const MQRange& GetRange() const { return mRange; }
    void SetRange(const MQRange& range) { mRange = range; }
    // Shared with the copies of the run; null or empty without user data.
    const std::shared_ptr<MQAbstractUserDataCollection>& GetUserData() const { return mUserData; }
    // Made first when the run has none.
    MQAbstractUserDataCollection& GetOrMakeUserData();
    // This run lets go of its user data; the copies sharing it keep it.
    void DropUserData() { mUserData.reset(); }
    // A collection of its own, the same fragments, when a copy (an undo
    // step's, the clipboard's, another run) shares this one: to be called
    // before the data is changed in place.
    void UnshareUserData();

    // Start at or after end, the unset range too.
    bool IsEmptyRanged() const { return mRange.start >= mRange.end; }
    // Before the end, or exactly at the start of an empty-ranged run.
    // Inline, as Shift: an edit asks every run after it.
    bool ContainsOffset(std::int32_t offset) const
    {
        return offset < mRange.end || (IsEmptyRanged() && offset == mRange.start);
    }
    void Shift(std::int32_t delta)
    {
        mRange.start += delta;
        mRange.end += delta;
    }
    bool SameRange(const MQAbstractParagraphRun& other) const;

protected:
    // The range, and the user data shared.
    void AssignRun(const MQAbstractParagraphRun& source);
    void SetUserData(std::shared_ptr<MQAbstractUserDataCollection> userData) { mUserData = std::move(userData); }

private:
    MQRange mRange = kUnsetRange;
    std::shared_ptr<MQAbstractUserDataCollection> mUserData;
};
