// Dual dialogue blocks and omitted scenes inside script paragraphs: each is
// a "DualDialogue" or "OmittedScene" child of its paragraph's "Paragraph",
// standing among the runs, with the object's text as nested paragraphs.
// An omitted scene may hold dual dialogue; nothing nests deeper.
#pragma once

#include "Common/XMLFormat/MQXMLNodeReader.h"
#include "Common/XMLFormat/MQXMLNodeWriter.h"
#include "Common/XMLFormat/MQXMLTextRuns.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <memory>

class MQEmbeddedRef;
class MQScript;
class MQSPText;
class MQSPXMLText;
class MQTelaText;

// The scratch script that the dual dialogues of one text are read or
// written through: a script costs far more to build than to empty, and a
// pass meets dozens of them. Omitted scenes, which may hold dual dialogue,
// get a script of their own each.
class MQXMLScratchScript {
public:
    MQXMLScratchScript();
    ~MQXMLScratchScript();
    MQXMLScratchScript(const MQXMLScratchScript&) = delete;
    MQXMLScratchScript& operator=(const MQXMLScratchScript&) = delete;

    // An empty script text with the owner's page, elements and ScriptNotes,
    // in the state a new script starts in. It stays valid until taken again.
    MQSPText& Take(MQSPText& owner);

private:
    std::unique_ptr<MQScript> mScript;
    MQSPText* mOwner = nullptr;
    // The style a new script's text starts in.
    TeStyleRecord mStyle{};
};

// The writer of a script run holding an object of kind 3 or 4; null for
// any other run, which is written as ordinary text. The binding is the one
// writing the paragraph around the run.
std::unique_ptr<MQXMLNodeWriter> CreateEmbeddedScriptObjectWriter(MQSPXMLText& binding, const MQXMLTextRun& run);

class MQXMLSPEmbeddedRefNodeWriter : public MQXMLNodeWriter {
public:
    MQXMLSPEmbeddedRefNodeWriter(MQSPXMLText& binding, const std::string& name);

protected:
    // The text's paragraphs, in a scratch script with the owning script's
    // elements and notes (the binding's shared one when reused); an empty
    // text is one empty Scene Heading.
    void WriteEmbeddedText(const MQTelaText* text, bool reused);

    MQSPXMLText& mBinding;
    MQSPText& mText;
};

// Reads the nested paragraphs into a scratch script, builds the object and
// puts it at the end of the text being read, inside the paragraph that the
// element stands in. Nothing is inserted without nested paragraphs.
class MQXMLSPEmbeddedRefNodeReader : public MQXMLNodeReader {
public:
    // The binding is the one reading the paragraph around the element.
    MQXMLSPEmbeddedRefNodeReader(MQSPXMLText& binding, MQXML& xml);
    ~MQXMLSPEmbeddedRefNodeReader() override;

    // The steps without the walk over the children, which ReadContent read.
    void Read() override;
    void ReadContent() override;
    void ReadAttributes() override {}
    void Apply() override;

protected:
    virtual std::shared_ptr<MQEmbeddedRef> BuildObject(MQSPText& scratch) = 0;

    MQSPXMLText& mBinding;
    MQSPText& mText;
    std::shared_ptr<MQEmbeddedRef> mObject;
};

class MQXMLDualDialogueReader : public MQXMLSPEmbeddedRefNodeReader {
public:
    using MQXMLSPEmbeddedRefNodeReader::MQXMLSPEmbeddedRefNodeReader;

protected:
    // The right column starts at the first Character paragraph after the
    // first paragraph; without one everything is the left column, but for
    // an empty last paragraph, which is an empty right column.
    std::shared_ptr<MQEmbeddedRef> BuildObject(MQSPText& scratch) override;
};

class MQXMLOmittedSceneReader : public MQXMLSPEmbeddedRefNodeReader {
public:
    using MQXMLSPEmbeddedRefNodeReader::MQXMLSPEmbeddedRefNodeReader;

protected:
    // The scene's text gets back the return the file leaves out.
    std::shared_ptr<MQEmbeddedRef> BuildObject(MQSPText& scratch) override;
};

// Refuses, with MQException, a "Content" whose embedded objects nest in a
// way no script holds: anything inside a dual dialogue, an omitted scene
// inside an omitted scene. The cursor is left where it was.
void CheckEmbeddedObjectNesting(MQXML& xml);
[[noreturn]] void ThrowEmbeddedNestingError();
