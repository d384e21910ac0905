// The pair of engine style sheet ids of a run or paragraph. Two ids are the
// same exactly when the absolute values of their paragraph style ids are:
// the engine marks a format made from sheet n with -n.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>

class MQStyleSheetID : public MQStreamObject {
public:
    MQStyleSheetID() = default;
    MQStyleSheetID(int32_t styleID, int32_t paragraphStyleID, bool consistent = true);

    int32_t GetStyleID() const { return mStyleID; }
    int32_t GetParagraphStyleID() const { return mParagraphStyleID; }
    // False when the range it was read from used more than one format.
    bool IsConsistent() const { return mConsistent; }
    bool IsEmpty() const { return mStyleID == 0 && mParagraphStyleID == 0; }
    bool Matches(const MQStyleSheetID& other) const;
    bool DiffersFrom(const MQStyleSheetID& other) const { return !Matches(other); }

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

private:
    bool mConsistent = true;
    int32_t mStyleID = 0;
    int32_t mParagraphStyleID = 0;
};
