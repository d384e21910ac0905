// Report paragraph styles.
#include "Common/Reports/MQReportElement.h"

#include "Common/Framework/MQColor.h"

// Keeps a report paragraph's kind, format and font together as a value that can be copied and
// compared. The two setters differ: a paragraph description is merged part by part, a font
// replaces the old one whole.
MQReportElement::MQReportElement() : mFont(DefaultFont()) {}

MQReportElement::MQReportElement(std::int32_t kind, const MQParagraphDesc& paragraph, const MQFontSpec& font)
    : mKind(kind), mFont(DefaultFont())
{
    // Kind 0 ignores both arguments, so the element equals a default-constructed one.
    if (kind == 0)
        return;
    mParagraph = paragraph;
    mFont = font;
    if (!(mFont.GetBackgroundColor() == MQColor::kWhite))
        mFont.SetBackgroundColor(MQColor::kWhite);
}

MQReportElement::~MQReportElement() = default;

MQFontSpec MQReportElement::DefaultFont()
{
    return MQFontSpec(MQFontSpec::DefaultFontName(), 12, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
}

// Parts not set in the description keep their present values: one made with just a left indent, as
// MQReportImp::GetIndentedStyle passes, leaves alignment and right indent alone.
void MQReportElement::SetParagraphDesc(const MQParagraphDesc& desc)
{
    if (desc.IsAlignmentValid())
        mParagraph.SetAlignment(desc.GetAlignment());
    if (desc.IsFirstIndentValid())
        mParagraph.SetFirstIndent(desc.GetFirstIndent());
    if (desc.IsLeftIndentValid())
        mParagraph.SetLeftIndent(desc.GetLeftIndent());
    if (desc.IsPageBreakValid())
        mParagraph.SetNewPage(desc.GetNewPage());
    if (desc.IsRightIndentValid())
        mParagraph.SetRightIndent(desc.GetRightIndent());
    if (desc.IsSpaceBeforeValid())
        mParagraph.SetSpaceBefore(desc.GetSpaceBefore());
    if (desc.IsLeadingValid())
        mParagraph.SetLeading(desc.GetLeading());
    if (desc.IsSpacingValid())
        mParagraph.SetSpacing(desc.GetSpacing());
    if (desc.IsStyleSheetIDValid())
        mParagraph.SetStyleSheetID(desc.GetStyleSheetID());
}

void MQReportElement::SetFontSpec(const MQFontSpec& font)
{
    if (!(mFont == font))
        mFont = font;
}

bool operator==(const MQReportElement& a, const MQReportElement& b)
{
    // The kind counts too: two elements that look alike but differ in kind are not equal.
    return a.mKind == b.mKind && a.mParagraph.Equals(b.mParagraph) && a.mFont == b.mFont;
}
