/*
 * Chooses the reader or writer for each XML element of a script text and collects plain paragraphs
 * so that they can be appended together. While a content element is being collected, paragraphs go
 * to a shared batch, and any other element interrupts that batch before its own reader is made.
 * Embedded objects get bindings of their own, whose nesting flags limit what they may contain and
 * whose anchor text receives their notes. Elements without script meaning fall through to the
 * plain text readers.
 */
#include "Common/XMLFormat/MQSPXMLText.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLEmbeddedObjectNodes.h"
#include "Common/XMLFormat/MQXMLNodeReader.h"
#include "Common/XMLFormat/MQXMLParagraphBatch.h"
#include "Common/XMLFormat/MQXMLSPParagraphNodeReader.h"
#include "Common/XMLFormat/MQXMLSPParagraphNodeWriter.h"
#include "Common/XMLFormat/MQXMLScenePropertiesNode.h"
#include "Common/XMLFormat/MQXMLScriptListNodes.h"
#include "Common/XMLFormat/MQXMLScriptNoteNodes.h"
#include "Common/XMLFormat/MQXMLTextNodeReader.h"

// A text that is not embedded is its own anchor and starts with both nesting flags false.
MQSPXMLText::MQSPXMLText(MQXML& xml, MQSPText& text) : MQSPXMLText(xml, text, text, Nesting{}) {}

MQSPXMLText::MQSPXMLText(MQXML& xml, MQSPText& text, MQSPText& anchor, const Nesting& nesting)
    : MQXMLText(xml, text), mScriptText(text), mAnchorText(anchor), mNesting(nesting)
{
}

// Defined here because the header only declares the batch and scratch types, and their owning
// pointers need the complete types to delete them.
MQSPXMLText::~MQSPXMLText() = default;

// The scratch script is created on first demand and then reused, so a text without dual dialogue
// never builds one.
MQSPText& MQSPXMLText::TakeScratchText()
{
    if (!mScratch)
        mScratch = std::make_unique<MQXMLScratchScript>();
    return mScratch->Take(mScriptText);
}

std::unique_ptr<MQXMLNodeReader> MQSPXMLText::CreateReader(MQXML& xml)
{
    const std::string name = xml.GetNodeName();
    if (name == "Paragraph") {
        if (mBatch)
            return std::make_unique<MQXMLBatchedParagraphReader>(*this, xml, mScriptText, mAppliedFormats,
                                                                 mParagraphElement, *mBatch);
        return std::make_unique<MQXMLSPParagraphNodeReader>(*this, xml, mScriptText, mAppliedFormats,
                                                            mParagraphElement);
    }
    // Every other element's reader finds the paragraphs before it in the
    // text; white space between paragraphs reads nothing.
    if (mBatch && xml.GetNodeType() == 1)
        mBatch->Interrupt();
    // Without a paragraph element, a "Text" node matches none of the later names and gets the
    // plain reader at the end.
    if (name == "Text" && mParagraphElement)
        return std::make_unique<MQXMLTextNodeReader>(*this, xml, mScriptText, mParagraphElement);
    if (name == "ScriptNote")
        return std::make_unique<MQXMLScriptNoteReader>(xml, mAnchorText, true);
    const bool omitted = name == "OmittedScene";
    // A dual dialogue inside an omitted scene passes the check below; an omitted scene inside a
    // dual dialogue, or either kind inside its own kind, raises the error.
    if (omitted || name == "DualDialogue") {
        // Columns hold no objects and omitted scenes no omitted scenes: a
        // file saying otherwise is damaged, and reading it would recurse.
        if (mNesting.inDualDialogue || (omitted && mNesting.inOmittedScene))
            ThrowEmbeddedNestingError();
        if (omitted)
            return std::make_unique<MQXMLOmittedSceneReader>(*this, xml);
        return std::make_unique<MQXMLDualDialogueReader>(*this, xml);
    }
    if (name == "Alts")
        return std::make_unique<MQXMLAltIdsReader>(*this, xml, mScriptText);
    if (name == "SceneProperties")
        return std::make_unique<MQXMLScenePropertiesNodeReader>(*this, xml, mScriptText);
    // Script paragraphs take their tab stops from their elements.
    if (name == "Tabstops")
        return std::make_unique<MQNullXMLNodeReader>(*this, xml);
    return CreatePlainReader(xml, name);
}

void MQSPXMLText::StartCollecting()
{
    // Content elements can nest, so only the outermost start creates a batch. When batching is
    // disabled the count still runs, keeping starts and finishes paired.
    if (mCollecting++ == 0 && MQXMLParagraphBatch::IsEnabled())
        mBatch = std::make_unique<MQXMLParagraphBatch>(*this, GetXML(), mScriptText, mAppliedFormats);
}

void MQSPXMLText::FinishCollecting()
{
    // Readers of an outer content element may still hold the batch.
    const bool outermost = --mCollecting == 0;
    if (!mBatch)
        return;
    // After two starts the first finish brings the count to 1: the paragraphs are flushed but the
    // batch stays. The second brings it to 0 and retires the batch.
    if (!outermost) {
        mBatch->Flush();
        return;
    }
    // Moving the batch out first leaves the member null during the last flush, and it stays null
    // even if that flush throws.
    const std::unique_ptr<MQXMLParagraphBatch> batch = std::move(mBatch);
    batch->Flush();
}

std::unique_ptr<MQXMLParagraphNodeWriter> MQSPXMLText::CreateParagraphWriter(const MQRange& paragraph)
{
    // The node currently open in the XML decides: paragraphs inside dynamic content are written by
    // the base class, without the script's additions.
    if (IsDynamicContent(GetXML().GetNodeName()))
        return MQXMLText::CreateParagraphWriter(paragraph);
    return std::make_unique<MQXMLSPParagraphNodeWriter>(*this, paragraph);
}
