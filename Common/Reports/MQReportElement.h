// The look of one kind of report paragraph: its kind (1 to 9, 0 for none),
// its paragraph format and its font. A report never paints a background:
// the font of a defined element is always on white.
#pragma once

#include "TelaText/Common/MQParagraphDesc.h"

#include "Common/Framework/MQFontSpec.h"

#include <cstdint>

class MQReportElement {
public:
    // Kind 0: the default paragraph description (nothing set) and a plain
    // 12-point font of the default family, black on white.
    MQReportElement();
    MQReportElement(std::int32_t kind, const MQParagraphDesc& paragraph, const MQFontSpec& font);
    virtual ~MQReportElement();
    MQReportElement(const MQReportElement&) = default;
    MQReportElement& operator=(const MQReportElement&) = default;

    std::int32_t GetKind() const { return mKind; }
    bool IsDefined() const { return mKind != 0; }
    const MQParagraphDesc& GetParagraphDesc() const { return mParagraph; }
    // Takes every valid part of the description.
    void SetParagraphDesc(const MQParagraphDesc& desc);
    const MQFontSpec& GetFontSpec() const { return mFont; }
    void SetFontSpec(const MQFontSpec& font);

    friend bool operator==(const MQReportElement& a, const MQReportElement& b);

    // The plain 12-point font of the default family.
    static MQFontSpec DefaultFont();

private:
    std::int32_t mKind = 0;
    MQParagraphDesc mParagraph;
    MQFontSpec mFont;
};

// What a report keeps for each kind of paragraph it writes: the element
// and a hanging indent (points): the left indent grows by it and the first
// line starts that much to the left.
struct MQReportStyle {
    MQReportElement element;
    std::int32_t hangingIndent = 0;
};
