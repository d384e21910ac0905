/*
 * Merges one "ElementSettings" node at a time into the element table. ReadOne makes a working copy
 * of the matching element, or of the Action element, overlays the values the node gives, and then
 * assigns the copy back or appends it. The table grows as nodes are read, so a later node can
 * match an element that an earlier one added. ElementLineHeight serves the writer too, which keeps
 * both directions on the same conversion factor.
 */
#include "Common/XMLFormat/MQXMLElementNodeReader.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontMetrics.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQGraphicsFactory.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLParagraphAttributes.h"
#include "Common/XMLFormat/MQXMLTextAttributes.h"
#include "TelaText/Common/MQParagraphDesc.h"

#include <algorithm>
#include <string>

int ElementLineHeight(const MQElement& element)
{
    const MQFontSpec& font = element.GetFontSpec();
    int height = 0;
    if (MQGraphicsFactory::GetInstance()) {
        if (const std::unique_ptr<MQGraphics> graphics = MQGraphics::CreateMeasuringGraphics())
            height = graphics->GetFontMetrics(font).GetHeight();
    }
    // Without a measuring graphics, or for a font that measures nothing,
    // the size stands in, so that both directions stay defined.
    if (height <= 0)
        height = font.GetSize();
    // ReadOne divides by this result, so it must not be 0.
    return std::max(height, 1);
}

namespace {

// The element with the type and display name of the given one, or null.
MQElement* FindSame(std::vector<MQElement>& elements, const MQElement& element)
{
    const std::int32_t type = element.GetType();
    const std::string name = element.GetLocalizedName();
    const auto it = std::find_if(elements.begin(), elements.end(), [&](const MQElement& e) {
        return e.GetType() == type && e.GetLocalizedName() == name;
    });
    // The pointer goes into the vector and is good only until the vector grows.
    return it == elements.end() ? nullptr : &*it;
}

} // namespace

void MQXMLElementNodeReader::ReadOne()
{
    MQElement element;
    element.SetName(mXML.GetAttribute("Type").str());
    const std::string name = element.GetLocalizedName();
    if (name.empty())
        return;
    if (const MQElement* same = FindSame(mElements, element)) {
        // A copy, so the table stays unchanged until the whole node has been read.
        element = *same;
    } else if (const MQElement* action = FindElementByType(mElements, MQElement::kActionType)) {
        // A new element starts as the Action element under its own name.
        element = *action;
        // The copy brings Action's shortcut and style sheet along; kept, the shortcut would belong
        // to two elements.
        element.SetName(name);
        element.SetShortcut("");
        element.SetNextElement(MQElement::kActionName);
        element.SetPaginateAs(MQElement::kActionName);
        element.GetParagraphSpec().SetStyleSheetID(MQStyleSheetID());
    }

    MQFontDesc font;
    ReadFontSpecNode(mXML, font);
    // The font must be set before the paragraph is read, because ElementLineHeight measures it to
    // convert the space before.
    ApplyFontDescToFontSpec(element.GetFontSpec(), font);

    {
        // Without "ParagraphSpec" the element's own attributes are read.
        const MQXMLReadNode paragraph(mXML, "ParagraphSpec");
        MQParagraphDesc desc;
        MQXMLParagraphAttributes(mXML).Read(desc);
        MQParagraphSpec& spec = element.GetParagraphSpec();
        // Only values the node gave are valid in desc; the others keep what the copied element
        // had.
        if (desc.IsLeftIndentValid())
            spec.SetLeftIndent(desc.GetLeftIndent());
        if (desc.IsRightIndentValid())
            spec.SetRightIndent(desc.GetRightIndent());
        if (desc.IsFirstIndentValid())
            spec.SetFirstIndent(desc.GetFirstIndent());
        if (desc.IsLeadingValid())
            spec.SetLeading(desc.GetLeading());
        if (desc.IsSpacingValid())
            spec.SetSpacing(desc.GetSpacing());
        if (desc.IsPageBreakValid())
            spec.SetNewPage(desc.GetNewPage());
        if (desc.IsAlignmentValid())
            spec.SetAlignment(desc.GetAlignment());
        // Points become lines: at a line height of 12, 24 points give 2, and 20 give 1.67, rounded
        // to 2.
        if (desc.IsSpaceBeforeValid())
            spec.SetSpaceBefore(RoundToInt(double(desc.GetSpaceBefore()) / ElementLineHeight(element)));
    }

    {
        // A shortcut already in the table is skipped below, even when it is this element's own;
        // the working copy holds that one already.
        const MQXMLReadNode behavior(mXML, "Behavior");
        std::string value;
        if (GetGivenAttribute(mXML, "PaginateAs", value))
            element.SetPaginateAs(value);
        // No two elements share a shortcut through the file.
        if (GetGivenAttribute(mXML, "Shortcut", value) && !FindElementByShortcut(mElements, value))
            element.SetShortcut(value);
        if (GetGivenAttribute(mXML, "ReturnKey", value))
            element.SetNextElement(value);
    }

    // Assigning keeps the element's place in the table, while a new one goes to the end.
    if (MQElement* same = FindSame(mElements, element))
        same->Assign(element);
    else
        mElements.push_back(std::move(element));
}
