// A complete paragraph format: indents and right edge in points, space
// before, line spacing (16.16, 0 single), leading step, page break,
// alignment and style sheet ids.
#pragma once

#include "TelaText/Common/MQStyleSheetID.h"

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>

class MQParagraphSpec : public MQStreamObject {
public:
    MQParagraphSpec() = default;
    MQParagraphSpec(const MQStyleSheetID& styleSheetID, int32_t firstIndent, int32_t leftIndent,
                    int32_t rightIndent, int32_t spaceBefore, int32_t spacing, int32_t leading, bool newPage,
                    int32_t alignment);

    MQStyleSheetID GetStyleSheetID() const { return mStyleSheetID; }
    int32_t GetFirstIndent() const { return mFirstIndent; }
    int32_t GetLeftIndent() const { return mLeftIndent; }
    // A position from the left edge of the text area, not a distance from
    // the right margin (612 is the right edge of a US Letter page).
    int32_t GetRightIndent() const { return mRightIndent; }
    // Points in a text's format; blank lines in an element's definition.
    int32_t GetSpaceBefore() const { return mSpaceBefore; }
    int32_t GetSpacing() const { return mSpacing; }
    int32_t GetLeading() const { return mLeading; }
    bool GetNewPage() const { return mNewPage; }
    int32_t GetAlignment() const { return mAlignment; }

    virtual void SetStyleSheetID(const MQStyleSheetID& id) { mStyleSheetID = id; }
    virtual void SetFirstIndent(int32_t value) { mFirstIndent = value; }
    virtual void SetLeftIndent(int32_t value) { mLeftIndent = value; }
    virtual void SetRightIndent(int32_t value) { mRightIndent = value; }
    virtual void SetSpaceBefore(int32_t value) { mSpaceBefore = value; }
    virtual void SetSpacing(int32_t value) { mSpacing = value; }
    virtual void SetLeading(int32_t value) { mLeading = value; }
    virtual void SetNewPage(bool value) { mNewPage = value; }
    virtual void SetAlignment(int32_t value) { mAlignment = value; }

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

private:
    MQStyleSheetID mStyleSheetID;
    int32_t mFirstIndent = 0;
    int32_t mLeftIndent = 0;
    int32_t mRightIndent = 612;
    int32_t mSpaceBefore = 0;
    int32_t mSpacing = 0;
    int32_t mLeading = 0;
    bool mNewPage = false;
    int32_t mAlignment = 0;
};
