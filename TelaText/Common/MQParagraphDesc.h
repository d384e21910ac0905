// A partial paragraph format: every value of a paragraph spec with a
// validity flag. Read from a range, only values shared by the whole range
// are valid; applied, only the valid values change.
#pragma once

#include "TelaText/Common/MQParagraphSpec.h"

class MQParagraphDesc : public MQParagraphSpec {
public:
    // Default values, no flag set.
    MQParagraphDesc() = default;
    // Every value copied, every flag set.
    explicit MQParagraphDesc(const MQParagraphSpec& spec);

    void SetStyleSheetID(const MQStyleSheetID& id) override;
    void SetFirstIndent(int32_t value) override;
    void SetLeftIndent(int32_t value) override;
    void SetRightIndent(int32_t value) override;
    void SetSpaceBefore(int32_t value) override;
    void SetSpacing(int32_t value) override;
    void SetLeading(int32_t value) override;
    void SetNewPage(bool value) override;
    void SetAlignment(int32_t value) override;

    bool IsStyleSheetIDValid() const { return mStyleSheetIDValid; }
    bool IsFirstIndentValid() const { return mFirstIndentValid; }
    bool IsLeftIndentValid() const { return mLeftIndentValid; }
    bool IsRightIndentValid() const { return mRightIndentValid; }
    bool IsSpaceBeforeValid() const { return mSpaceBeforeValid; }
    bool IsSpacingValid() const { return mSpacingValid; }
    bool IsLeadingValid() const { return mLeadingValid; }
    bool IsPageBreakValid() const { return mPageBreakValid; }
    bool IsAlignmentValid() const { return mAlignmentValid; }
    void SetStyleSheetIDValid(bool valid) { mStyleSheetIDValid = valid; }
    void SetFirstIndentValid(bool valid) { mFirstIndentValid = valid; }
    void SetLeftIndentValid(bool valid) { mLeftIndentValid = valid; }
    void SetRightIndentValid(bool valid) { mRightIndentValid = valid; }
    void SetSpaceBeforeValid(bool valid) { mSpaceBeforeValid = valid; }
    void SetSpacingValid(bool valid) { mSpacingValid = valid; }
    void SetLeadingValid(bool valid) { mLeadingValid = valid; }
    void SetPageBreakValid(bool valid) { mPageBreakValid = valid; }
    void SetAlignmentValid(bool valid) { mAlignmentValid = valid; }
    void SetAllValid(bool valid);

    // True only when the value is valid in both and equal.
    bool SameStyleSheetID(const MQParagraphDesc& other) const;
    bool SameFirstIndent(const MQParagraphDesc& other) const;
    bool SameLeftIndent(const MQParagraphDesc& other) const;
    bool SameRightIndent(const MQParagraphDesc& other) const;
    bool SameSpaceBefore(const MQParagraphDesc& other) const;
    bool SameSpacing(const MQParagraphDesc& other) const;
    bool SameLeading(const MQParagraphDesc& other) const;
    bool SameNewPage(const MQParagraphDesc& other) const;
    bool SameAlignment(const MQParagraphDesc& other) const;

    // Equal flags, and equal values wherever a flag is set.
    virtual bool Equals(const MQParagraphDesc& other) const;
    virtual bool NotEquals(const MQParagraphDesc& other) const { return !Equals(other); }

    // Descriptions with exactly the named values valid.
    static MQParagraphDesc MakeStyleSheetID(const MQStyleSheetID& id);
    static MQParagraphDesc MakeFirstIndent(int32_t value);
    static MQParagraphDesc MakeLeftIndent(int32_t value);
    static MQParagraphDesc MakeRightIndent(int32_t value);
    static MQParagraphDesc MakeIndents(int32_t first, int32_t left, int32_t right);
    static MQParagraphDesc MakeSpaceBefore(int32_t value);
    static MQParagraphDesc MakeSpacing(int32_t value);
    static MQParagraphDesc MakeLeading(int32_t value);
    static MQParagraphDesc MakeNewPage(bool value);
    static MQParagraphDesc MakeAlignment(int32_t value);

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

private:
    bool mStyleSheetIDValid = false;
    bool mLeftIndentValid = false;
    bool mRightIndentValid = false;
    bool mFirstIndentValid = false;
    bool mSpaceBeforeValid = false;
    bool mSpacingValid = false;
    bool mLeadingValid = false;
    bool mPageBreakValid = false;
    bool mAlignmentValid = false;
};
