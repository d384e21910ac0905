/*
 * Writes and reads the two objects that hold script text of their own, dual dialogues and omitted
 * scenes. Either way the text passes through a separate script set up like its owner: writers
 * insert the text there and let MQSPXMLText write its paragraphs, while readers fill it from
 * "Paragraph" elements and have BuildObject make the object. Dual dialogues take a reused scratch
 * script, omitted scenes a new one each time. CheckEmbeddedObjectNesting walks the tree on its own
 * and throws for nesting that is not allowed.
 */
#include "Common/XMLFormat/MQXMLEmbeddedObjectNodes.h"

#include "Common/Foundation/MQException.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQEmbeddedOmittedScene.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/XMLFormat/MQSPXMLText.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLCollectionReader.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"

#include <string>

namespace {

constexpr const char* kDualDialogue = "DualDialogue";
constexpr const char* kOmittedScene = "OmittedScene";

// A script that lives for one object: the owning script's page, elements
// and ScriptNotes, so that names and notes are those of the owner.
std::unique_ptr<MQScript> NewScratchScript(MQSPText& owner)
{
    auto scratch = std::make_unique<MQScript>();
    MQSPText& text = scratch->GetText();
    text.SetPageRect(owner.GetPageRect());
    text.GetTextData().SetScriptNoteMgr(owner.GetScriptNoteMgr());
    // An owner without a script leaves the scratch with the elements it was made with.
    if (MQScript* script = owner.GetScript())
        text.SetElements(script->GetElements(), false);
    return scratch;
}

class MQXMLDualDialogueWriter : public MQXMLSPEmbeddedRefNodeWriter {
public:
    MQXMLDualDialogueWriter(MQSPXMLText& binding, TeMemRef embed)
        : MQXMLSPEmbeddedRefNodeWriter(binding, kDualDialogue), mObject(&mText, embed)
    {
    }

    void Write() override
    {
        // The order carries the columns, since nothing in the file marks where the right one
        // starts. The left column is already in the XML when the scratch text is emptied for the
        // right one.
        WriteEmbeddedText(mObject.GetLeftText().get(), true);
        WriteEmbeddedText(mObject.GetRightText().get(), true);
    }

private:
    MQEmbeddedDualDialogue mObject;
};

class MQXMLOmittedSceneWriter : public MQXMLSPEmbeddedRefNodeWriter {
public:
    MQXMLOmittedSceneWriter(MQSPXMLText& binding, TeMemRef embed)
        : MQXMLSPEmbeddedRefNodeWriter(binding, kOmittedScene), mObject(embed)
    {
    }

    void Write() override
    {
        // The scene's own last return is left out of the file.
        const std::shared_ptr<MQTelaText> text = mObject.GetText();
        if (text) {
            // For "A\rB\r", of length 4, the range 3 to 4 goes.
            // MQXMLOmittedSceneReader::BuildObject appends the return again on reading.
            const std::int32_t length = text->GetTextLength();
            if (length > 0 && text->CharAt(length - 1) == '\r')
                text->DeleteRange(MQRangeSpec(length - 1, length));
        }
        WriteEmbeddedText(text.get(), false);
    }

private:
    MQEmbeddedOmittedScene mObject;
};

// Walks the tree depth first, the flags telling which objects enclose the current level. Inside a
// dual dialogue neither object may appear, and inside an omitted scene no other omitted scene; a
// dual dialogue inside an omitted scene passes.
void CheckNesting(MQXML& xml, bool inDualDialogue, bool inOmittedScene)
{
    if (!xml.GoToFirstChild())
        return;
    // Made only after the step down succeeded, so the cursor climbs exactly one level again, also
    // when an exception passes. The caller's loop needs this to go on from its own node.
    struct BackToParent {
        MQXML& xml;
        ~BackToParent() { xml.GoToParent(); }
    } back{xml};
    do {
        // Type 1 is an element in the DOM. The continue still evaluates the loop condition, so the
        // walk moves on to the next sibling.
        if (xml.GetNodeType() != 1)
            continue;
        const std::string name = xml.GetNodeName();
        const bool dual = name == kDualDialogue;
        const bool omitted = name == kOmittedScene;
        if ((dual || omitted) && (inDualDialogue || (omitted && inOmittedScene)))
            ThrowEmbeddedNestingError();
        CheckNesting(xml, inDualDialogue || dual, inOmittedScene || omitted);
    } while (xml.GoToNextSibling());
}

} // namespace

MQXMLScratchScript::MQXMLScratchScript() = default;

MQXMLScratchScript::~MQXMLScratchScript() = default;

MQSPText& MQXMLScratchScript::Take(MQSPText& owner)
{
    // Page, elements and notes come from the owner, so a script made for another owner cannot be
    // reused.
    if (!mScript || mOwner != &owner) {
        mScript = NewScratchScript(owner);
        mOwner = &owner;
        MQSPText& text = mScript->GetText();
        // Keeps the style of a fresh script by value, for the resets below; the copy is made
        // before the block is unlocked.
        mStyle = *TeGetStyleRecordAt(text.GetEngineRef(), 0);
        TeUnlockBlock(TeRecordOf(text.GetEngineRef()).style_records);
        return text;
    }
    // Emptied as a new script starts: no text, a General paragraph, no
    // formats left unused by the deleted text, scenes to be found again.
    MQSPText& text = mScript->GetText();
    if (text.GetTextLength() > 0)
        text.DeleteRange(MQDocumentRangeSpec());
    mScript->ApplyElementType(MQElement::kGeneralType, MQRangeSpec(0), true, false);
    // The empty text's one run, and the typing style, still have the
    // deleted text's first style; an empty paragraph written from it or a
    // text inserted into it would carry that style.
    const TeMemRef record = text.GetEngineRef();
    TeStyleRecord style = mStyle;
    const std::uint16_t index = TeAddStyleRecord(record, kTeNoBlock, kTeReasonApplied, style);
    TeDocRecord& r = TeRecordOf(record);
    TeRunEntry& run = *TeBlockPtr<TeRunEntry>(r.style_runs, 0);
    if (run.index != index) {
        // The use count moves with the run: one less for the old style, one more for the new. When
        // the index is unchanged the counts must stay as they are.
        TeCountUse(record, false, run.index, -1);
        TeCountUse(record, false, index, 1);
        run.index = index;
    }
    r.insertion_style = index;
    // Comes after the run and the typing style have moved to the new index, so neither still holds
    // on to a style of the deleted text.
    TeCompactRecords(record, true, true);
    mScript->InvalidateSceneList();
    return text;
}

std::unique_ptr<MQXMLNodeWriter> CreateEmbeddedScriptObjectWriter(MQSPXMLText& binding, const MQXMLTextRun& run)
{
    const MQEmbeddedRef object(run.embed);
    if (object.GetKind() == kMQEmbedDualDialogue)
        return std::make_unique<MQXMLDualDialogueWriter>(binding, run.embed);
    if (object.GetKind() == kMQEmbedOmittedScene)
        return std::make_unique<MQXMLOmittedSceneWriter>(binding, run.embed);
    // Null tells the caller that the object is neither of the two kinds.
    return nullptr;
}

MQXMLSPEmbeddedRefNodeWriter::MQXMLSPEmbeddedRefNodeWriter(MQSPXMLText& binding, const std::string& name)
    : MQXMLNodeWriter(binding.GetXML(), name), mBinding(binding), mText(binding.GetScriptText())
{
}

void MQXMLSPEmbeddedRefNodeWriter::WriteEmbeddedText(const MQTelaText* text, bool reused)
{
    // When own is set it must outlive body, which refers into it.
    std::unique_ptr<MQScript> own = reused ? nullptr : NewScratchScript(mText);
    MQSPText& body = own ? own->GetText() : mBinding.TakeScratchText();
    if (text && text->GetTextLength() > 0) {
        body.InsertTextObject(*text, 0);
    } else if (const MQElement* heading = FindElementByType(body.GetElementVector(), MQElement::kSceneHeadingType)) {
        // A missing or empty text still yields a paragraph, here as a scene heading. For an empty
        // right column this is the empty last paragraph that MQXMLDualDialogueReader::BuildObject
        // looks for.
        body.GetScript()->ApplyElement(*heading, MQRangeSpec(0), true, false);
    }
    MQSPXMLText(mXML, body).WriteParagraphs();
}

MQXMLSPEmbeddedRefNodeReader::MQXMLSPEmbeddedRefNodeReader(MQSPXMLText& binding, MQXML& xml)
    : MQXMLNodeReader(binding, xml), mBinding(binding), mText(binding.GetScriptText())
{
}

MQXMLSPEmbeddedRefNodeReader::~MQXMLSPEmbeddedRefNodeReader() = default;

void MQXMLSPEmbeddedRefNodeReader::Read()
{
    TickProgress();
    ReadContent();
    Apply();
}

void MQXMLSPEmbeddedRefNodeReader::ReadContent()
{
    // The kind is taken from the node under the cursor, which must still be the object's own
    // element.
    const bool dual = mXML.GetNodeName() == kDualDialogue;
    const std::unique_ptr<MQScript> own = dual ? nullptr : NewScratchScript(mText);
    MQSPText& body = own ? own->GetText() : mBinding.TakeScratchText();
    // Starts from the enclosing flags and adds this object's, so that a dual dialogue inside an
    // omitted scene has both set.
    MQSPXMLText::Nesting nesting = mBinding.GetNesting();
    (dual ? nesting.inDualDialogue : nesting.inOmittedScene) = true;
    MQSPXMLText nested(mXML, body, mBinding.GetAnchorText(), nesting);
    bool any = false;
    // The paragraph readers move the shared cursor, so the object's element is remembered and made
    // current again afterwards.
    const MQXMLNodeHandle element = mXML.GetCurrentNode();
    MQXMLCollectionReader::ForEach(mXML, "Paragraph", [&] {
        any = true;
        if (std::unique_ptr<MQXMLNodeReader> reader = nested.CreateReader(mXML))
            reader->Read();
    });
    mXML.SetCurrentNode(element);
    // Without a "Paragraph" element no object is made and Apply inserts nothing; one empty
    // paragraph is enough to build it.
    if (any)
        mObject = BuildObject(body);
}

void MQXMLSPEmbeddedRefNodeReader::Apply()
{
    if (!mObject)
        return;
    const std::int32_t end = mText.GetTextLength();
    // The selection is collapsed at the end first, because inserting would replace selected text.
    mText.SetSelectionRange(MQRangeSpec(end), 0);
    mText.InsertEmbeddedObject(*mObject, MQTextPosition(end), false);
}

std::shared_ptr<MQEmbeddedRef> MQXMLDualDialogueReader::BuildObject(MQSPText& scratch)
{
    const std::int32_t length = scratch.GetTextLength();
    std::int32_t split = -1;
    // The search begins at the second paragraph, so the left column's own cue is passed over. In
    // "ANN\rHi.\rBOB\rYes." with BOB as a Character paragraph, split is 8: the left column is
    // "ANN\rHi." and the right one "BOB\rYes.".
    for (std::int32_t start = scratch.NextParagraphStart(0); start >= 0 && start < length;
         start = scratch.NextParagraphStart(start)) {
        if (scratch.GetElementTypeAt(MQRangeSpec(start)) == MQElement::kCharacterType) {
            split = start;
            break;
        }
    }
    // An empty column is written as one empty paragraph: without a second
    // cue, an empty last paragraph is the empty right column, which would
    // otherwise join the left one as a paragraph more at every reading.
    if (split < 0 && length > 0 && scratch.CharAt(length - 1) == '\r')
        split = length;
    // Without a split the left column takes the whole text. "ANN\rHi.\r" with no second cue has
    // split 8, its length, so the right column is empty.
    std::shared_ptr<MQTelaText> left = scratch.CopyRange(MQRangeSpec(0, split < 0 ? length : split));
    std::shared_ptr<MQTelaText> right;
    if (split >= 0) {
        const std::int32_t leftLength = left->GetTextLength();
        // The return before the split only separated the columns. An empty left column, read as a
        // lone return, becomes empty again here.
        if (leftLength > 0)
            left->DeleteRange(MQRangeSpec(leftLength - 1, leftLength));
    }
    if (split >= 0 && split < length)
        right = scratch.CopyRange(MQRangeSpec(split, length));
    else
        right = std::make_shared<MQTelaText>(nullptr, nullptr);
    return std::make_shared<MQEmbeddedDualDialogue>(&mText, left, right);
}

std::shared_ptr<MQEmbeddedRef> MQXMLOmittedSceneReader::BuildObject(MQSPText& scratch)
{
    auto scene = std::make_shared<MQEmbeddedOmittedScene>();
    if (scratch.GetTextLength() > 0) {
        const std::unique_ptr<MQTelaText> copy = scratch.CopyRange(MQDocumentRangeSpec());
        // Puts back the scene's last return, which the writer leaves out. It goes into the copy,
        // so the scratch text is not changed.
        copy->InsertText(MQString("\r"), MQRangeSpec(copy->GetTextLength()));
        scene->SetText(*copy);
        return scene;
    }
    // The element is applied while the text is still empty, before the return goes in, so that the
    // scene's single paragraph is a scene heading.
    if (const MQElement* heading = FindElementByType(scratch.GetElementVector(), MQElement::kSceneHeadingType))
        scratch.ApplyElement(*heading, MQDocumentRangeSpec(), true, false);
    scratch.InsertText(MQString("\r"), MQRangeSpec(scratch.GetTextLength()));
    scene->SetText(scratch);
    return scene;
}

void ThrowEmbeddedNestingError()
{
    throw MQException("The document is damaged: a dual dialogue or omitted scene is nested in a way no script can "
                      "hold.");
}

void CheckEmbeddedObjectNesting(MQXML& xml)
{
    // Puts the cursor back where the caller had it, also when the check throws.
    const MQXMLNodeHandle start = xml.GetCurrentNode();
    struct Restore {
        MQXML& xml;
        MQXMLNodeHandle node;
        ~Restore() { xml.SetCurrentNode(node); }
    } restore{xml, start};
    // The walk starts with the children of the current node, so that node itself is not judged.
    CheckNesting(xml, false, false);
}
