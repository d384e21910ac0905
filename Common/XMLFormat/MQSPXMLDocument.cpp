/*
 * Reads and writes a script document by running the general text document's steps and a helper for
 * the script's own sections over the same XML. Writing wraps the base class's sections between the
 * helper's preparation and its own output. Reading spells out the whole sequence here, because the
 * title page, the notes and the split view each need work at certain points in it. Both directions
 * reach the script through a checked cast of the bound document.
 */
#include "Common/XMLFormat/MQSPXMLDocument.h"

#include "Common/Foundation/MQException.h"
#include "Common/ScriptDocuments/MQRTText.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/Framework/MQSplitViewState.h"
#include "Common/XMLFormat/MQSPXMLText.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLScriptSections.h"
#include "Common/XMLFormat/MQXMLTextSettings.h"
#include "Common/XMLFormat/MQXMLTextStateNode.h"
#include "Common/XMLFormat/MQXMLWindowStateNode.h"

// The cast is made on every call, so a document of another kind raises MQException at first use
// instead of being misread.
MQSPDocument& MQSPXMLDocument::GetScriptDocument() const
{
    auto* document = dynamic_cast<MQSPDocument*>(&RequireDocument());
    if (!document)
        throw MQException("The XML document is not bound to a script document.");
    return *document;
}

MQMultiPageText& MQSPXMLDocument::GetText() const { return GetScriptDocument().GetScript().GetText(); }

MQTelaText& MQSPXMLDocument::GetBodyText() const { return GetText(); }

MQXMLPageLayoutSettings MQSPXMLDocument::GetPageLayout() const
{
    MQXMLPageLayoutSettings settings = MQTextXMLDocument::GetPageLayout();
    settings.breakDialogueAndActionAtSentences =
        GetScriptDocument().GetScript().GetText().GetBreakDialogueAndActionAtSentences();
    return settings;
}

std::unique_ptr<MQXMLText> MQSPXMLDocument::NewXMLText() const
{
    return std::make_unique<MQSPXMLText>(*mXML, GetScriptDocument().GetScript().GetText());
}

void MQSPXMLDocument::WriteSections()
{
    MQSPDocument& document = GetScriptDocument();
    MQXMLScriptSections sections(*mXML, document.GetScript());
    // The helper receives a pointer to this local copy, which therefore has to live until the last
    // call on the helper.
    MQSplitViewState split = document.GetSplitViewState();
    sections.SetTitlePage(&document.GetTitlePage());
    sections.SetSplitViewState(&split);
    sections.PrepareForWriting();
    MQTextXMLDocument::WriteSections();
    sections.Write();
}

namespace {

// The notes of a document are numbered once, after all of them are read.
class DeferredNoteNumbers {
public:
    // Starts the deferral at construction and ends it exactly once: through End when reading
    // succeeds, or in the destructor, with false passed, when an exception unwinds the read.
    explicit DeferredNoteNumbers(MQScriptNoteMgr& notes) : mNotes(notes) { mNotes.DeferRenumbering(); }
    ~DeferredNoteNumbers()
    {
        if (!mEnded)
            mNotes.EndDeferredRenumbering(false);
    }
    DeferredNoteNumbers(const DeferredNoteNumbers&) = delete;
    DeferredNoteNumbers& operator=(const DeferredNoteNumbers&) = delete;
    void End()
    {
        // Set before the call, so that if ending the deferral throws, the destructor does not end
        // it a second time.
        mEnded = true;
        mNotes.EndDeferredRenumbering();
    }

private:
    MQScriptNoteMgr& mNotes;
    bool mEnded = false;
};

} // namespace

void MQSPXMLDocument::ReadSections()
{
    MQSPDocument& document = GetScriptDocument();
    MQXMLScriptSections sections(*mXML, document.GetScript());
    MQSplitViewState split = document.GetSplitViewState();
    sections.SetTitlePage(&document.GetTitlePage());
    sections.SetSplitViewState(&split);
    // Has to come before the first step that changes the document, since a refused structure must
    // leave it as it was.
    sections.CheckStructure();
    sections.ReadBeforeContent();
    // Read once and used twice below: for the script text's sentence breaking and for the title
    // page's paper and margins.
    const MQXMLPageLayoutSettings layout = ReadPageLayout();
    document.GetScript().GetText().SetBreakDialogueAndActionAtSentences(layout.breakDialogueAndActionAtSentences);
    // Printed before the script, on the same sheet.
    ApplyPageLayoutSettings(document.GetTitlePage(), layout);
    ReadHeaderAndFooter();
    // Stands ahead of the content so that notes read there are not renumbered one by one; it
    // remains in force until the sections after the content are read.
    DeferredNoteNumbers numbers(document.GetScript().GetText().GetScriptNoteMgr());
    ReadContent();
    ReadWatermarking();
    ReadWatermarkingInto(document.GetTitlePage());
    ReadSpellCheckIgnoreLists();
    MQXMLWindowStateNode(*mXML, document).Read();
    MQXMLTextStateNode(*mXML, GetBodyText()).Read();
    ReadUserData();
    sections.ReadAfterContent();
    numbers.End();
    // Carries the local copy back into the document. A read that throws earlier never gets here,
    // so a partly read state is not applied.
    document.SetSplitViewState(split);
}
