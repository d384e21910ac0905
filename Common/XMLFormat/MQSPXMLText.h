// The binding of a script text: paragraphs carry their element, paragraph
// data, scene properties, ScriptNotes, embedded objects and alternates, and
// take their tab stops from their elements.
#pragma once

#include "Common/XMLFormat/MQXMLText.h"

#include "Common/XMLFormat/MQXMLSPParagraphNodeReader.h"

#include <memory>

class MQSPText;
class MQXMLParagraphBatch;
class MQXMLScratchScript;

class MQSPXMLText : public MQXMLText {
public:
    // Where the text being read stands: inside which embedded objects.
    struct Nesting {
        bool inDualDialogue = false;
        bool inOmittedScene = false;
    };

    MQSPXMLText(MQXML& xml, MQSPText& text);
    // The text of an embedded object of the anchor text: ScriptNotes read
    // here anchor to the anchor text's paragraph being read.
    MQSPXMLText(MQXML& xml, MQSPText& text, MQSPText& anchor, const Nesting& nesting);
    ~MQSPXMLText() override;

    // An object nested where no script holds one raises MQException.
    std::unique_ptr<MQXMLNodeReader> CreateReader(MQXML& xml) override;
    std::unique_ptr<MQXMLParagraphNodeWriter> CreateParagraphWriter(const MQRange& paragraph) override;

    MQSPText& GetScriptText() const { return mScriptText; }
    MQSPText& GetAnchorText() const { return mAnchorText; }
    const Nesting& GetNesting() const { return mNesting; }
    // An empty script text to read or write a dual dialogue of this text
    // through, the same one for the whole pass: valid until taken again.
    MQSPText& TakeScratchText();

    // Plain paragraphs of a content element read here are collected and
    // appended together (MQXMLParagraphBatch).
    void StartCollecting() override;
    void FinishCollecting() override;

private:
    MQSPText& mScriptText;
    MQSPText& mAnchorText;
    Nesting mNesting;
    std::unique_ptr<MQXMLScratchScript> mScratch;
    MQXMLSPParagraphNodeReader::AppliedFormats mAppliedFormats;
    const MQElement* mParagraphElement = nullptr;
    std::unique_ptr<MQXMLParagraphBatch> mBatch;
    int mCollecting = 0;
};
