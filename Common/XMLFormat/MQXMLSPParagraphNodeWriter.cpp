/*
 * Writes a script paragraph in two steps that share state. WriteAttributes finds the paragraph's
 * element, writes what differs from it and leaves it in mElement; WriteChildren then writes notes,
 * runs and alternates, and CreateTextWriter hands mElement to the writer of each run. Attributes
 * must therefore come first: before them mElement is null and the runs would be compared with the
 * default element. The paragraph's run is looked up on first use and shared by both steps and the
 * user data.
 */
#include "Common/XMLFormat/MQXMLSPParagraphNodeWriter.h"

#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/XMLFormat/MQSPXMLText.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLParagraphAttributes.h"
#include "Common/XMLFormat/MQXMLEmbeddedObjectNodes.h"
#include "Common/XMLFormat/MQXMLSPTextNodeWriter.h"
#include "Common/XMLFormat/MQXMLScenePropertiesNode.h"
#include "Common/XMLFormat/MQXMLScriptNoteNodes.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <cstdlib>
#include <string>

MQXMLSPParagraphNodeWriter::MQXMLSPParagraphNodeWriter(MQSPXMLText& binding, const MQRange& paragraph)
    : MQXMLParagraphNodeWriter(binding.GetXML(), paragraph), mBinding(binding), mText(binding.GetScriptText())
{
}

MQTelaText& MQXMLSPParagraphNodeWriter::GetText() { return mText; }

std::unique_ptr<MQXMLNodeWriter> MQXMLSPParagraphNodeWriter::CreateTextWriter(const MQRange& run)
{
    return std::make_unique<MQXMLSPTextNodeWriter>(mXML, mText, run, mElement);
}

std::unique_ptr<MQXMLNodeWriter> MQXMLSPParagraphNodeWriter::CreateEmbeddedObjectWriter(const MQXMLTextRun& run)
{
    // A null result means the object has no element of its own here, and the base class then
    // writes the run as text.
    if (std::unique_ptr<MQXMLNodeWriter> writer = CreateEmbeddedScriptObjectWriter(mBinding, run))
        return writer;
    return MQXMLParagraphNodeWriter::CreateEmbeddedObjectWriter(run);
}

MQSPParagraphRun* MQXMLSPParagraphNodeWriter::GetSPParagraphRun()
{
    // The flag, not a null test, tells that the search was made, so a paragraph without a run is
    // searched for once too. The kept pointer relies on the text's paragraph data staying
    // unchanged while this paragraph is written.
    if (!mRunFound) {
        mRun = mText.GetSPParagraphDataMgr().FindRun(MQTextPosition(mRange.start));
        mRunFound = true;
    }
    return mRun;
}

MQAbstractParagraphRun* MQXMLSPParagraphNodeWriter::GetParagraphRun() { return GetSPParagraphRun(); }

void MQXMLSPParagraphNodeWriter::WriteAttributes()
{
    // The paragraph's format names its style sheet, and so its element:
    // one reading of the paragraph serves both.
    const MQParagraphDesc desc = GetParagraphDesc();
    const MQScript* script = mText.GetScript();
    // The sign of the style ID is dropped, so -7 and 7 lead to the same element. Without a script
    // the element is found by position instead.
    const MQElement* found =
        script ? script->GetElementOfParagraphSheet(std::abs(desc.GetStyleSheetID().GetParagraphStyleID()))
               : mText.FindElementAt(MQRangeSpec(mRange.start));
    const MQElement& element = found ? *found : MQElement::DefaultElement();
    // The element keeps its space before in lines, the text in points:
    // the other values are compared first, and the lines only when they
    // all agree.
    const MQParagraphDesc ofElement(element.GetParagraphSpec());
    MQParagraphDesc compared = desc;
    // Makes the two values equal so that this comparison cannot see them: 12 points against 1 line
    // would count as a difference even where both mean the same space.
    compared.SetSpaceBefore(ofElement.GetSpaceBefore());
    bool differs = compared.NotEquals(ofElement);
    if (!differs)
        differs = mText.GetSpaceBeforeLines(MQRangeSpec(mRange), desc) != ofElement.GetSpaceBefore();
    // One differing value is enough to write the whole format, not just that value.
    if (differs)
        MQXMLParagraphAttributes(mXML).Write(desc);
    if (const MQSPParagraphRun* run = GetSPParagraphRun()) {
        const auto setGiven = [this](const char* name, const std::string& value) {
            if (!value.empty())
                mXML.SetAttribute(name, MQString(value));
        };
        setGiven("Number", run->GetNumber());
        setGiven("Bookmark", run->GetBookmark());
        setGiven("Label", run->GetLabel());
    }
    // The scene's properties are written here, ahead of WriteChildren, which is what puts them
    // before the notes and the runs.
    if (element.GetType() == MQElement::kSceneHeadingType)
        MQXMLScenePropertiesNodeWriter(mXML, mText).Write(MQSceneRef{mRange.start, &mText});
    mXML.SetAttribute("Type", MQString(element.GetName()));
    // Keeps null when no element was found, although the default one was compared and named above;
    // the text writer makes the same substitution for itself.
    mElement = found;
}

void MQXMLSPParagraphNodeWriter::WriteChildren()
{
    const MQSPParagraphRun* run = GetSPParagraphRun();
    if (run) {
        // Ids of deleted notes, or of notes taken out of the script, stay
        // behind in runs; they write nothing.
        const MQScriptNoteMgr& notes = mText.GetScriptNoteMgr();
        for (const std::int32_t id : run->GetScriptNoteIds()) {
            const std::shared_ptr<MQScriptNote> note = notes.GetNote(id);
            if (note && note->IsInScript())
                MQXMLScriptNoteWriter(mXML, *note).Write();
        }
    }
    // The runs and user data go between the notes above and the alternates below.
    MQXMLParagraphNodeWriter::WriteChildren();
    if (!run || run->GetAlts().empty())
        return;
    MQXMLNewNode alts(mXML, "Alts");
    // Alternates 4 and 9 with a current value of 1 give Current="1" and two "AltId" children, 4
    // then 9. The current value is written as the run holds it, without a check against the list.
    alts.SetIntAttribute("Current", run->GetCurrentAlt());
    for (const std::int32_t id : run->GetAlts()) {
        MQXMLNewNode altId(mXML, "AltId");
        altId.SetText(MQString(std::to_string(id)));
    }
}
