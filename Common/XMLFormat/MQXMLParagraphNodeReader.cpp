/*
 * Appends one paragraph to the end of a text. The inherited read fills mDesc from the attributes
 * and runs Apply, which puts in the break, sets the format and clears inherited tab stops; the
 * user data is attached last. No position is kept between steps: each asks GetParagraphRange for
 * the last paragraph again, so the order holds only while nothing is added behind the paragraph
 * being read.
 */
#include "Common/XMLFormat/MQXMLParagraphNodeReader.h"

#include "Common/ScriptDocuments/MQAbstractParagraphRun.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLParagraphAttributes.h"
#include "Common/XMLFormat/MQXMLTextRuns.h"
#include "Common/XMLFormat/MQXMLUserDataCollection.h"
#include "TelaText/Common/MQAbstractParagraphDataMgr.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTabStop.h"
#include "TelaText/Common/MQTelaText.h"

#include <vector>

void MQXMLParagraphNodeReader::Read()
{
    MQXMLNodeReader::Read();
    // Must follow the children: the offsets are shifted by the embedded objects among the
    // paragraph's runs, which have to be in the text by then.
    ReadUserData();
}

void MQXMLParagraphNodeReader::ReadAttributes() { MQXMLParagraphAttributes(mXML).Read(mDesc); }

void MQXMLParagraphNodeReader::Apply()
{
    InsertParagraphBreak();
    ApplyParagraphFormat();
    // A new paragraph starts without the stops of the one before; its own
    // "Tabstops" child sets them again.
    MQTelaText& text = GetText();
    const MQRangeSpec paragraph(GetParagraphRange());
    for (MQTabStop tab : text.GetTabStops(paragraph)) {
        tab.SetKind(0);
        text.SetTabStop(tab, paragraph);
    }
}

void MQXMLParagraphNodeReader::InsertParagraphBreak()
{
    // The first paragraph of an empty text needs no break, but an empty
    // first paragraph still gets its break from the one after it.
    MQTelaText& text = GetText();
    // With 5 characters the return goes in at 5. With length 0 and an earlier "Paragraph" sibling
    // it goes in at 0, which keeps that empty paragraph apart from this one.
    const std::int32_t length = text.GetTextLength();
    if (length > 0 || mXML.HasPreviousSiblingNamed("Paragraph"))
        text.InsertText(MQString("\r"), MQRangeSpec(length));
}

void MQXMLParagraphNodeReader::ApplyParagraphFormat()
{
    GetText().SetParagraphDesc(mDesc, MQRangeSpec(GetParagraphRange()));
}

MQRange MQXMLParagraphNodeReader::GetParagraphRange()
{
    MQTelaText& text = GetText();
    // Resolved anew on each call, since the break and the children both move the end of the text.
    return text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(text.GetTextLength())));
}

MQAbstractParagraphRun* MQXMLParagraphNodeReader::GetParagraphRun()
{
    MQTelaText& text = GetText();
    return text.GetParagraphDataMgr().FindRun(MQTextPosition(GetParagraphRange().start));
}

MQAbstractParagraphRun* MQXMLParagraphNodeReader::GetOrCreateParagraphRun()
{
    if (MQAbstractParagraphRun* run = GetParagraphRun())
        return run;
    CreateParagraphRun();
    // Looked up again because CreateParagraphRun returns nothing; the result can still be null,
    // and callers test for it.
    return GetParagraphRun();
}

void MQXMLParagraphNodeReader::ReadUserData()
{
    if (!mXML.GoToChild("UserParagraphData"))
        return;
    std::vector<MQXMLUserDataCollection::Item> fragments;
    MQAbstractParagraphRun* run = nullptr;
    {
        // Its destructor puts the cursor back on the "Paragraph" however the block is left. One
        // step up is enough, as the loop moves only between siblings.
        struct BackToParent {
            MQXML& xml;
            ~BackToParent() { xml.GoToParent(); }
        } back{mXML};
        do {
            run = GetOrCreateParagraphRun();
            if (run)
                fragments.push_back(MQXMLUserDataCollection::KeepCurrentNode(mXML));
        } while (mXML.GoToNextSiblingNamed("UserParagraphData"));
    }
    if (!run || fragments.empty())
        return;
    // Stored offsets leave the embedded objects out; put their lengths back.
    const std::vector<MQXMLTextRun> runs = CollectTextRuns(GetText(), GetParagraphRange());
    for (const MQXMLUserDataCollection::Item& fragment : fragments) {
        fragment->SetCurrentNode(fragment->GetRootNode());
        // +1 undoes the -1 the paragraph writer passes. The runs are collected once for all
        // fragments, since adding user data leaves the text alone.
        ShiftUserDataOffsets(*fragment, runs, +1, *run);
        run->GetOrMakeUserData().Append(MQXMLUserDataCollection::ToBytes(fragment));
    }
}
