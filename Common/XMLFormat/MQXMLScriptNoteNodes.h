// ScriptNotes in the native format: a note anchored to a paragraph is a
// "ScriptNote" child of its "Paragraph", the others stand in the section
// "UnanchoredScriptNotes"; the note types are "ScriptNoteDefinitions".
#pragma once

#include "Common/XMLFormat/MQXMLNodeReader.h"
#include "Common/XMLFormat/MQXMLNodeWriter.h"
#include "Common/XMLFormat/MQXMLText.h"

#include <cstdint>
#include <memory>

class MQScriptNote;
class MQScriptNoteMgr;
class MQSPText;

class MQXMLScriptNoteWriter : public MQXMLNodeWriter {
public:
    MQXMLScriptNoteWriter(MQXML& xml, const MQScriptNote& note);

    // "Color", "Type", "Name", "Author", "DateTime", "DateModified", then
    // the note's text as plain paragraphs.
    void Write() override;

private:
    const MQScriptNote& mNote;
};

// Reads one "ScriptNote" into a scratch note and hands it to the manager of
// the text being read; an anchored note goes to that text's last paragraph,
// the one being read. Its paragraphs are read into the scratch note only.
class MQXMLScriptNoteReader : public MQXMLNodeReader {
public:
    MQXMLScriptNoteReader(MQXML& xml, MQSPText& text, bool anchored);
    ~MQXMLScriptNoteReader() override;

    // The steps without the walk over the children, which ReadContent read.
    void Read() override;
    void ReadContent() override;
    void ReadAttributes() override;
    void Apply() override;

private:
    std::shared_ptr<MQScriptNote> mNote;
    MQXMLText mNoteText;
    MQSPText& mText;
    bool mAnchored;
    int mVersion;
};

class MQXMLUnanchoredScriptNotesNode {
public:
    MQXMLUnanchoredScriptNotesNode(MQXML& xml, MQSPText& text) : mXML(xml), mText(text) {}

    // Every note not in the script, in id order; the element also when none.
    void Write();
    void Read();

private:
    MQXML& mXML;
    MQSPText& mText;
};

// The note types: read as the format has always read them, and written in
// the form the reader takes, so that a saved script keeps its types.
class MQXMLScriptNoteDefinitionsNode {
public:
    MQXMLScriptNoteDefinitionsNode(MQXML& xml, MQScriptNoteMgr& manager) : mXML(xml), mManager(manager) {}

    void Write();
    // Replaces the manager's types: without the element, or without a
    // valid definition, one default type; a repeated id overwrites.
    void ReadAll();

private:
    MQXML& mXML;
    MQScriptNoteMgr& mManager;
};
