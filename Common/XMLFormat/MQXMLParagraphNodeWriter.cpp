/*
 * Writes a paragraph's attributes, then its children, through virtual calls, so that a subclass
 * can replace the format, the attributes or the writer of a run and keep the order. The style runs
 * are collected once: they choose the writer of each child and then serve to shift the offsets in
 * the user data, which is written last.
 */
#include "Common/XMLFormat/MQXMLParagraphNodeWriter.h"

#include "Common/ScriptDocuments/MQAbstractParagraphRun.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLParagraphAttributes.h"
#include "Common/XMLFormat/MQXMLTelaTextNodeWriter.h"
#include "Common/XMLFormat/MQXMLUserDataCollection.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <string>
#include <vector>

void MQXMLParagraphNodeWriter::Write()
{
    WriteAttributes();
    WriteChildren();
}

std::unique_ptr<MQXMLNodeWriter> MQXMLParagraphNodeWriter::CreateTextWriter(const MQRange& run)
{
    return std::make_unique<MQXMLTelaTextNodeWriter>(mXML, GetText(), run);
}

std::unique_ptr<MQXMLNodeWriter> MQXMLParagraphNodeWriter::CreateEmbeddedObjectWriter(const MQXMLTextRun& run)
{
    return std::make_unique<MQXMLTelaTextNodeWriter>(mXML, GetText(), run.range);
}

MQParagraphDesc MQXMLParagraphNodeWriter::GetParagraphDesc() { return GetText().GetParagraphDesc(MQRangeSpec(mRange)); }

void MQXMLParagraphNodeWriter::WriteAttributes() { MQXMLParagraphAttributes(mXML).Write(GetParagraphDesc()); }

void MQXMLParagraphNodeWriter::WriteChildren()
{
    const std::vector<MQXMLTextRun> runs = CollectTextRuns(GetText(), mRange);
    // An empty paragraph at 40 writes one "Text" for the range 40 to 40; the loop below then has
    // nothing to do.
    if (runs.empty()) {
        // An empty paragraph keeps the font at its place.
        CreateTextWriter(MQRange{mRange.start, mRange.start})->Write();
    }
    for (const MQXMLTextRun& run : runs) {
        const std::unique_ptr<MQXMLNodeWriter> writer =
            run.embed != kTeNoBlock ? CreateEmbeddedObjectWriter(run) : CreateTextWriter(run.range);
        writer->Write();
    }
    WriteUserData(runs);
}

void MQXMLParagraphNodeWriter::WriteUserData(const std::vector<MQXMLTextRun>& runs)
{
    const MQAbstractParagraphRun* run = GetParagraphRun();
    if (!run || !run->GetUserData() || run->GetUserData()->IsEmpty())
        return;
    for (const std::string& bytes : run->GetUserData()->GetFragments()) {
        const MQXMLUserDataCollection::Item fragment = MQXMLUserDataCollection::FromBytes(bytes);
        // A fragment that gives no root node is left out, and the ones after it are still written.
        if (!fragment->GetRootNode())
            continue;
        fragment->SetCurrentNode(fragment->GetRootNode());
        // The shift changes the fragment parsed here, not the bytes the run stores, so writing the
        // same paragraph twice gives the same offsets. The reader applies +1 to put the lengths
        // back.
        ShiftUserDataOffsets(*fragment, runs, -1, *run);
        MQXMLUserDataCollection::WriteInto(*fragment, mXML);
    }
}
