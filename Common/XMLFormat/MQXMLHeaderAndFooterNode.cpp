/*
 * Carries the page header and footer between MQHeaderMgr and the section's XML. Flags and the
 * starting page are attributes of the section element, while both texts go through MQXMLText as
 * its "Header" and "Footer" children. The scope guards decide which element is current, so
 * attributes and child texts are handled while the section's guard is alive.
 */
#include "Common/XMLFormat/MQXMLHeaderAndFooterNode.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLText.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"
#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <string>

void MQXMLHeaderAndFooterNode::Write()
{
    MQXMLNewNode node(mXML, "HeaderAndFooter");
    node.SetAttribute("HeaderVisible", MQString(FormatXMLBool(mHeaders.IsHeaderVisible())));
    node.SetAttribute("HeaderFirstPage", MQString(FormatXMLBool(mHeaders.IsHeaderOnFirstPage())));
    node.SetAttribute("FooterVisible", MQString(FormatXMLBool(mHeaders.IsFooterVisible())));
    node.SetAttribute("FooterFirstPage", MQString(FormatXMLBool(mHeaders.IsFooterOnFirstPage())));
    // Kept from 0, shown from 1.
    node.SetIntAttribute("StartingPage", mHeaders.GetPageNumberOffset() + 1);
    MQXMLText(mXML, mHeaders.GetHeaderText()).WriteContent("Header");
    MQXMLText(mXML, mHeaders.GetFooterText()).WriteContent("Footer");
}

namespace {

// The text becomes the named child's paragraphs (nothing without the
// child). They are read into a fresh text of the same page: an emptied text
// keeps its first run's style, and text read at its start would join a
// header field that stood there.
void ReadHeaderText(MQXML& xml, const char* name, MQTelaText& target)
{
    MQTelaText fresh(nullptr, nullptr);
    fresh.SetPageRect(target.GetPageRect());
    // A null name only empties the target: it receives the fresh text with nothing read into it.
    if (!name) {
        target.Assign(fresh);
        return;
    }
    MQXMLText(xml, fresh).ReadContent(name);
    target.Assign(fresh);
}

} // namespace

void MQXMLHeaderAndFooterNode::Read()
{
    // Emptying and invalidating come before the lookup because the return for a missing section
    // skips everything below, and heights kept for the old texts must not survive.
    ReadHeaderText(mXML, nullptr, mHeaders.GetHeaderText());
    ReadHeaderText(mXML, nullptr, mHeaders.GetFooterText());
    mHeaders.InvalidateHeights();
    const MQXMLReadNode node(mXML, "HeaderAndFooter");
    if (!node.Exists())
        return;
    const auto readFlag = [this](const char* name, bool current) {
        return ParseXMLBool(mXML.GetAttribute(name).str(), current);
    };
    mHeaders.SetHeaderVisible(readFlag("HeaderVisible", mHeaders.IsHeaderVisible()));
    mHeaders.SetHeaderOnFirstPage(readFlag("HeaderFirstPage", mHeaders.IsHeaderOnFirstPage()));
    mHeaders.SetFooterVisible(readFlag("FooterVisible", mHeaders.IsFooterVisible()));
    mHeaders.SetFooterOnFirstPage(readFlag("FooterFirstPage", mHeaders.IsFooterOnFirstPage()));
    const int startingPage = StringToInt(mXML.GetAttribute("StartingPage").str());
    // StringToInt gives -1 for text that is no number, which becomes offset 0; "5" becomes 4, the
    // reverse of the + 1 in Write.
    mHeaders.SetPageNumberOffset(startingPage < 0 ? 0 : startingPage - 1);
    ReadHeaderText(mXML, "Header", mHeaders.GetHeaderText());
    ReadHeaderText(mXML, "Footer", mHeaders.GetFooterText());
    // The first call came before these texts were filled in, so heights are dropped again.
    mHeaders.InvalidateHeights();
}
