// The sections of a script document beyond those of a text document, each
// read into or written from the script, its text and their managers.
// Every step starts and ends with the cursor on the root element.
#pragma once

class MQMultiPageText;
class MQScript;
class MQSplitViewState;
class MQXML;

class MQXMLScriptSections {
public:
    MQXMLScriptSections(MQXML& xml, MQScript& script) : mXML(xml), mScript(script) {}

    // What the screenplay document keeps beside its script; without them
    // "TitlePage" and "SplitState" are neither written nor read.
    void SetTitlePage(MQMultiPageText* titlePage) { mTitlePage = titlePage; }
    void SetSplitViewState(MQSplitViewState* state) { mSplitViewState = state; }

    // A document this reader refuses raises MQException here, before
    // anything is read: the structure is checked, values are not.
    void CheckStructure();

    // Before any section is written, the body included: the scene list and
    // every scene's cast are brought up to date, so that what is written
    // does not depend on what was last looked at.
    void PrepareForWriting();
    // Element settings and note types, the script sections written after
    // the text sections, in the file's order.
    void Write();
    // Before the body: the element table and the note types.
    void ReadBeforeContent();
    // After the text sections: everything else, then the scene list.
    void ReadAfterContent();

private:
    // "TitlePage" holds the title page's "HeaderAndFooter", "Content" and
    // "TextState"; a file that holds only its paragraphs there reads too.
    void WriteTitlePage();
    void ReadTitlePage();

    MQXML& mXML;
    MQScript& mScript;
    MQMultiPageText* mTitlePage = nullptr;
    MQSplitViewState* mSplitViewState = nullptr;
};
