// Partial paragraph formats: validity flags, comparisons and stream form.
#include "TelaText/Common/MQParagraphDesc.h"

#include "Common/Foundation/MQStreamHelpers.h"
#include "Common/Foundation/MQString.h"

// Keeps a paragraph format in which each value carries a flag telling whether it is stated. The
// values live in the base spec and the flags here; setters write both together, so a stated value
// and its flag stay in step. Comparisons consult the flags before the values, and the stream form
// holds the base spec followed by the flags. The Make functions build partial formats through the
// same setters.
MQParagraphDesc::MQParagraphDesc(const MQParagraphSpec& spec) : MQParagraphSpec(spec)
{
    // A full spec has a value for every attribute, so all of them count as stated.
    SetAllValid(true);
}

void MQParagraphDesc::SetStyleSheetID(const MQStyleSheetID& id)
{
    // The base class name is needed: unqualified, the call would find this same method and recurse
    // without end.
    MQParagraphSpec::SetStyleSheetID(id);
    mStyleSheetIDValid = true;
}

void MQParagraphDesc::SetFirstIndent(int32_t value)
{
    MQParagraphSpec::SetFirstIndent(value);
    // The flag goes on even when the value equals the one already held, so setting 0 over 0 still
    // turns an unstated indent into a stated one.
    mFirstIndentValid = true;
}

void MQParagraphDesc::SetLeftIndent(int32_t value)
{
    MQParagraphSpec::SetLeftIndent(value);
    mLeftIndentValid = true;
}

void MQParagraphDesc::SetRightIndent(int32_t value)
{
    MQParagraphSpec::SetRightIndent(value);
    mRightIndentValid = true;
}

void MQParagraphDesc::SetSpaceBefore(int32_t value)
{
    MQParagraphSpec::SetSpaceBefore(value);
    mSpaceBeforeValid = true;
}

void MQParagraphDesc::SetSpacing(int32_t value)
{
    MQParagraphSpec::SetSpacing(value);
    mSpacingValid = true;
}

void MQParagraphDesc::SetLeading(int32_t value)
{
    MQParagraphSpec::SetLeading(value);
    mLeadingValid = true;
}

void MQParagraphDesc::SetNewPage(bool value)
{
    MQParagraphSpec::SetNewPage(value);
    // False is as much a stated value as true; the flag alone tells "no new page" from "nothing
    // said about it".
    mPageBreakValid = true;
}

void MQParagraphDesc::SetAlignment(int32_t value)
{
    MQParagraphSpec::SetAlignment(value);
    mAlignmentValid = true;
}

// Touches the flags only. Values stay where they are, so clearing the flags and setting them again
// brings the old values back into force. A new attribute's flag has to join this list, or formats
// made from a full spec would leave it out.
void MQParagraphDesc::SetAllValid(bool valid)
{
    for (bool* flag : {&mStyleSheetIDValid, &mLeftIndentValid, &mRightIndentValid, &mFirstIndentValid,
                       &mSpaceBeforeValid, &mSpacingValid, &mLeadingValid, &mPageBreakValid, &mAlignmentValid})
        *flag = valid;
}

// Like the other Same methods, answers true only if both sides state the attribute and the values
// agree. Two formats that both leave it unstated are therefore not the same here, though Equals
// accepts them. Style sheet IDs are compared by their own Matches rather than by ==.
bool MQParagraphDesc::SameStyleSheetID(const MQParagraphDesc& o) const
{
    return mStyleSheetIDValid && o.mStyleSheetIDValid && GetStyleSheetID().Matches(o.GetStyleSheetID());
}

bool MQParagraphDesc::SameFirstIndent(const MQParagraphDesc& o) const
{
    return mFirstIndentValid && o.mFirstIndentValid && GetFirstIndent() == o.GetFirstIndent();
}

// With 36 stated on both sides this is true; with 36 on both sides but one flag off it is false.
bool MQParagraphDesc::SameLeftIndent(const MQParagraphDesc& o) const
{
    return mLeftIndentValid && o.mLeftIndentValid && GetLeftIndent() == o.GetLeftIndent();
}

bool MQParagraphDesc::SameRightIndent(const MQParagraphDesc& o) const
{
    return mRightIndentValid && o.mRightIndentValid && GetRightIndent() == o.GetRightIndent();
}

bool MQParagraphDesc::SameSpaceBefore(const MQParagraphDesc& o) const
{
    return mSpaceBeforeValid && o.mSpaceBeforeValid && GetSpaceBefore() == o.GetSpaceBefore();
}

bool MQParagraphDesc::SameSpacing(const MQParagraphDesc& o) const
{
    return mSpacingValid && o.mSpacingValid && GetSpacing() == o.GetSpacing();
}

bool MQParagraphDesc::SameLeading(const MQParagraphDesc& o) const
{
    return mLeadingValid && o.mLeadingValid && GetLeading() == o.GetLeading();
}

bool MQParagraphDesc::SameNewPage(const MQParagraphDesc& o) const
{
    return mPageBreakValid && o.mPageBreakValid && GetNewPage() == o.GetNewPage();
}

bool MQParagraphDesc::SameAlignment(const MQParagraphDesc& o) const
{
    return mAlignmentValid && o.mAlignmentValid && GetAlignment() == o.GetAlignment();
}

// Two formats are equal when they state the same attributes with the same values. Values behind
// cleared flags are ignored: if both state only a left indent of 36, they are equal even when one
// holds a right indent of 10 and the other 20.
bool MQParagraphDesc::Equals(const MQParagraphDesc& o) const
{
    // Once this test has passed, each flag is the same on both sides, so the checks below need to
    // look at this side's flags only.
    if (mStyleSheetIDValid != o.mStyleSheetIDValid || mLeftIndentValid != o.mLeftIndentValid
        || mRightIndentValid != o.mRightIndentValid || mFirstIndentValid != o.mFirstIndentValid
        || mSpaceBeforeValid != o.mSpaceBeforeValid || mSpacingValid != o.mSpacingValid
        || mLeadingValid != o.mLeadingValid || mPageBreakValid != o.mPageBreakValid
        || mAlignmentValid != o.mAlignmentValid)
        return false;
    // The "not valid, or same" form is needed because the Same methods answer false for an
    // unstated attribute; calling them alone would make two formats with any unstated attribute
    // unequal.
    return (!mStyleSheetIDValid || SameStyleSheetID(o)) && (!mLeftIndentValid || SameLeftIndent(o))
           && (!mRightIndentValid || SameRightIndent(o)) && (!mFirstIndentValid || SameFirstIndent(o))
           && (!mSpaceBeforeValid || SameSpaceBefore(o)) && (!mSpacingValid || SameSpacing(o))
           && (!mLeadingValid || SameLeading(o)) && (!mPageBreakValid || SameNewPage(o))
           && (!mAlignmentValid || SameAlignment(o));
}

// This and the Make functions below start from a default-constructed format and go through the
// setter, so the value never arrives without its flag.
MQParagraphDesc MQParagraphDesc::MakeStyleSheetID(const MQStyleSheetID& id)
{
    MQParagraphDesc desc;
    desc.SetStyleSheetID(id);
    return desc;
}

MQParagraphDesc MQParagraphDesc::MakeFirstIndent(int32_t value)
{
    MQParagraphDesc desc;
    desc.SetFirstIndent(value);
    return desc;
}

MQParagraphDesc MQParagraphDesc::MakeLeftIndent(int32_t value)
{
    MQParagraphDesc desc;
    desc.SetLeftIndent(value);
    return desc;
}

MQParagraphDesc MQParagraphDesc::MakeRightIndent(int32_t value)
{
    MQParagraphDesc desc;
    desc.SetRightIndent(value);
    return desc;
}

// States all three indents at once, in the order first, left, right. MakeIndents(-18, 36, 0)
// states the right indent as 0, which differs from leaving it unstated.
MQParagraphDesc MQParagraphDesc::MakeIndents(int32_t first, int32_t left, int32_t right)
{
    MQParagraphDesc desc;
    desc.SetFirstIndent(first);
    desc.SetLeftIndent(left);
    desc.SetRightIndent(right);
    return desc;
}

MQParagraphDesc MQParagraphDesc::MakeSpaceBefore(int32_t value)
{
    MQParagraphDesc desc;
    desc.SetSpaceBefore(value);
    return desc;
}

MQParagraphDesc MQParagraphDesc::MakeSpacing(int32_t value)
{
    MQParagraphDesc desc;
    desc.SetSpacing(value);
    return desc;
}

MQParagraphDesc MQParagraphDesc::MakeLeading(int32_t value)
{
    MQParagraphDesc desc;
    desc.SetLeading(value);
    return desc;
}

MQParagraphDesc MQParagraphDesc::MakeNewPage(bool value)
{
    MQParagraphDesc desc;
    desc.SetNewPage(value);
    return desc;
}

MQParagraphDesc MQParagraphDesc::MakeAlignment(int32_t value)
{
    MQParagraphDesc desc;
    desc.SetAlignment(value);
    return desc;
}

// Mirrors Write: the base spec first, then the flags under the same keys and in the same order. A
// key renamed or moved on one side must change on the other as well.
void MQParagraphDesc::Read(MQIStream& stream)
{
    MQParagraphSpec::Read(stream);
    ReadKeyedFlag(stream, "StyleSheetIDValid", &mStyleSheetIDValid);
    ReadKeyedFlag(stream, "LeftIndentValid", &mLeftIndentValid);
    ReadKeyedFlag(stream, "RightIndentValid", &mRightIndentValid);
    ReadKeyedFlag(stream, "FirstIndentValid", &mFirstIndentValid);
    ReadKeyedFlag(stream, "SpaceBeforeValid", &mSpaceBeforeValid);
    ReadKeyedFlag(stream, "SpacingValid", &mSpacingValid);
    ReadKeyedFlag(stream, "PageBreakValid", &mPageBreakValid);
    ReadKeyedFlag(stream, "AlignmentValid", &mAlignmentValid);
    ReadKeyedFlag(stream, "LeadingValid", &mLeadingValid);
}

void MQParagraphDesc::Write(MQOStream& stream) const
{
    // The base part is written whatever the flags say, and the flags after it tell which values
    // count.
    MQParagraphSpec::Write(stream);
    WriteKeyedFlag(stream, "StyleSheetIDValid", mStyleSheetIDValid);
    WriteKeyedFlag(stream, "LeftIndentValid", mLeftIndentValid);
    WriteKeyedFlag(stream, "RightIndentValid", mRightIndentValid);
    WriteKeyedFlag(stream, "FirstIndentValid", mFirstIndentValid);
    WriteKeyedFlag(stream, "SpaceBeforeValid", mSpaceBeforeValid);
    WriteKeyedFlag(stream, "SpacingValid", mSpacingValid);
    WriteKeyedFlag(stream, "PageBreakValid", mPageBreakValid);
    WriteKeyedFlag(stream, "AlignmentValid", mAlignmentValid);
    WriteKeyedFlag(stream, "LeadingValid", mLeadingValid);
}
