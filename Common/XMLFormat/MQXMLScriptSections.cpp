/*
 * Fixes the order in which the parts of a script document are written and read, leaving each part
 * to its own node class; the nodes share one MQXML cursor. Reading comes in two halves around the
 * script's text: elements and note types first, then the sections that refer to positions or
 * paragraphs and so need the text in place. PrepareForWriting brings the scene and cast lists up
 * to date, and belongs before Write, whose highlighting section takes its names from them. The
 * title page and the split view state are optional, and a null pointer skips them.
 */
#include "Common/XMLFormat/MQXMLScriptSections.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLCharacterNavigatorPreferencesNode.h"
#include "Common/XMLFormat/MQXMLDisplayBoardsNode.h"
#include "Common/XMLFormat/MQXMLElementNodeReader.h"
#include "Common/XMLFormat/MQXMLElementNodeWriter.h"
#include "Common/XMLFormat/MQXMLEmbeddedObjectNodes.h"
#include "Common/XMLFormat/MQXMLHeaderAndFooterNode.h"
#include "Common/XMLFormat/MQXMLListItemsNode.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLPageStateNodes.h"
#include "Common/XMLFormat/MQXMLSceneNumberOptionsNode.h"
#include "Common/XMLFormat/MQXMLScriptListNodes.h"
#include "Common/XMLFormat/MQXMLScriptNoteNodes.h"
#include "Common/XMLFormat/MQXMLSplitStateNode.h"
#include "Common/XMLFormat/MQXMLText.h"
#include "Common/XMLFormat/MQXMLTextStateNode.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQTelaText.h"
#include "Common/XMLFormat/MQXMLTargetScriptLengthNode.h"
#include "Common/XMLFormat/MQXMLWritingAidNodes.h"

#include <vector>

namespace {

// Flattens the manager's lists, kept per item type, into one vector in which each entry carries
// its own type, so that AddListItems can sort them back. An attribute the item lacks leaves the
// field at its default.
std::vector<MQXMLListItem> ListItemsOf(const MQListMgr& lists)
{
    std::vector<MQXMLListItem> items;
    for (const std::int32_t type : lists.GetItemTypes()) {
        for (const auto& [uuid, item] : lists.GetItemList(type)->GetItems()) {
            MQXMLListItem out;
            out.id = UUIDToString(uuid);
            if (const auto title = item->GetAttribute(TitleKey()))
                out.title = MQString(title->GetValue());
            out.type = item->GetItemType();
            if (const auto color = item->GetAttribute(ColorKey()))
                out.color = color->GetValue();
            out.subordinateKind = item->GetSubordinateTo().GetType();
            out.subordinatePosition = item->GetSubordinateTo().GetNumber();
            out.subordinateOrder = item->GetSubordinateTo().GetOrder();
            if (const auto content = item->GetAttribute(ContentKey()))
                out.content = content->GetValue();
            items.push_back(std::move(out));
        }
    }
    return items;
}

void AddListItems(MQListMgr& lists, const std::vector<MQXMLListItem>& items)
{
    for (const MQXMLListItem& in : items) {
        // An id that does not parse drops the item, as its identity would be lost. The others keep
        // their stored id and do not get a new one.
        MQUUID uuid{};
        if (!UUIDFromString(in.id, uuid))
            continue;
        std::int32_t status = 0;
        const std::shared_ptr<MQListItem> item = lists.CreateListItemWithId(in.type, uuid, status);
        // A value is set just where the new item has such an attribute, so what an item can hold
        // depends on its type and not on the file.
        if (const auto title = item->GetAttribute(TitleKey()))
            title->SetString(in.title.str());
        if (const auto color = item->GetAttribute(ColorKey()))
            color->Assign(in.color);
        item->GetSubordinateTo() = MQ_SubordinateTo(in.subordinateKind, in.subordinatePosition, in.subordinateOrder);
        // Content needs both sides: an attribute to take it and a text that was read. Otherwise
        // the item keeps what it was created with.
        if (const auto content = item->GetAttribute(ContentKey()); content && in.content)
            content->SetRichText(in.content);
        // Added last, so that the item enters the manager's list with its values already set.
        lists.AddToItemList(item);
    }
}

} // namespace

void MQXMLScriptSections::CheckStructure()
{
    // Opening "Content" moves the cursor there, which confines the nesting check to it. A document
    // without the element passes unchecked.
    const MQXMLReadNode content(mXML, "Content");
    if (content.Exists())
        CheckEmbeddedObjectNesting(mXML);
}

void MQXMLScriptSections::PrepareForWriting()
{
    // The loop below walks the scene list, so that has to be current before the cast lists are
    // looked at.
    if (mScript.IsSceneListDirty())
        mScript.UpdateSceneList();
    for (auto scene = mScript.GetSceneListBegin(); scene != mScript.GetSceneListEnd(); ++scene) {
        // A scene without a run, or whose run has no cast list built yet, gets one now. Those
        // already built are left alone, which spares the work for them.
        const MQSPParagraphRun* run = scene->GetParagraphRun();
        if (!run || !run->IsCastListBuilt())
            mScript.RebuildCastList(*scene);
    }
}

void MQXMLScriptSections::Write()
{
    MQSPText& text = mScript.GetText();
    MQXMLElementNodeWriter(mScript.GetElements().GetItems(), mXML).Write();
    MQXMLScriptNoteDefinitionsNode(mXML, text.GetScriptNoteMgr()).Write();
    WriteTitlePage();
    MQXMLUnanchoredScriptNotesNode(mXML, text).Write();
    MQXMLSmartTypeNode(mXML, text).Write();
    MQXMLMoresAndContinuedsNode(mXML, mScript.GetMoreContinued()).Write();
    MQXMLLockedPagesNode(mXML, text.GetLockedPageMgr()).Write();
    MQXMLRevisionsNode(mXML, text.GetRevisionMgr()).Write();
    MQXMLDeletedTextNode(mXML, mScript.GetDeletionMgr()).Write();
    // Without a split view state the element is left out, and ReadAfterContent skips it under the
    // same condition.
    if (mSplitViewState)
        MQXMLSplitStateNode(mXML, *mSplitViewState, text.GetTextData().GetIndexCardPrefs()).Write();
    MQXMLMacrosNode(mXML, text).Write();
    MQXMLActorsNode(mXML, text).Write();
    MQXMLCastNode(mXML, text).Write();
    MQXMLSceneNumberOptionsNode(mXML, text.GetSceneNumberMgr()).Write();
    MQXMLCastListNode(mXML, mScript).Write();
    MQXMLCharacterHighlightingNode(mXML, text).Write();
    MQXMLCharacterNavigatorPreferencesNode(mXML, mScript).Write();
    MQXMLAltCollectionNode(mXML, text.GetAltManager()).Write();
    // The node works on a variable and not on the script, so the length is copied out here; the
    // reading side has to store it back itself.
    std::int32_t pages = mScript.GetTargetScriptLength();
    MQXMLTargetScriptLengthNode(mXML, pages).Write();
    std::vector<MQXMLListItem> items = ListItemsOf(mScript.GetListMgr());
    MQXMLListItemsNode(mXML, items).Write();
    MQXMLDisplayBoardsNode(mXML, mScript).Write();
}

void MQXMLScriptSections::WriteTitlePage()
{
    // With no title page there is no element at all, and not an empty one. ReadTitlePage does
    // nothing when the element is missing, so an existing title page then stays as it is.
    if (!mTitlePage)
        return;
    const MQXMLNewNode node(mXML, "TitlePage");
    MQXMLHeaderAndFooterNode(mTitlePage->GetHeaderMgr(), mXML).Write();
    // The text goes into a "Content" child of its own. Its presence is how ReadTitlePage tells
    // this form from one with the paragraphs directly under "TitlePage".
    MQXMLText(mXML, *mTitlePage).WriteContent("Content");
    MQXMLTextStateNode(mXML, *mTitlePage).Write();
}

void MQXMLScriptSections::ReadTitlePage()
{
    if (!mTitlePage)
        return;
    // Remembers which form was found until the block has ended, because the two are read from
    // different cursor positions.
    bool paragraphsOnly = false;
    {
        const MQXMLReadNode node(mXML, "TitlePage");
        if (!node.Exists())
            return;
        // The temporary node is gone at the end of the statement, so the cursor is back on
        // "TitlePage" for the reads that follow.
        paragraphsOnly = !MQXMLReadNode(mXML, "Content").Exists();
        if (!paragraphsOnly) {
            // The old text is deleted once the element is known to exist, so that what is read
            // replaces it and does not add to it.
            mTitlePage->DeleteRange(MQDocumentRangeSpec());
            MQXMLHeaderAndFooterNode(mTitlePage->GetHeaderMgr(), mXML).Read();
            MQXMLText(mXML, *mTitlePage).ReadContent("Content");
            MQXMLTextStateNode(mXML, *mTitlePage).Read();
        }
    }
    // ReadContent is given the name "TitlePage" here and looks for it from the parent, so the node
    // opened above must have been closed first. Header, footer and text state are not read in this
    // form.
    if (paragraphsOnly) {
        mTitlePage->DeleteRange(MQDocumentRangeSpec());
        MQXMLText(mXML, *mTitlePage).ReadContent("TitlePage");
    }
}

void MQXMLScriptSections::ReadBeforeContent()
{
    MQSPText& text = mScript.GetText();
    {
        // The reader works on a copy that starts with the script's present elements, and the
        // result is then set on the text in one go.
        std::vector<MQElement> elements = mScript.GetElements().GetItems();
        MQXMLElementNodeReader(elements, mXML).ReadAll();
        text.SetElements(MQElementList(elements), false);
    }
    // Needed before the notes in the text are read: one from a version 1 document looks up its
    // type name in this table.
    MQXMLScriptNoteDefinitionsNode(mXML, text.GetScriptNoteMgr()).ReadAll();
}

namespace {

// Version 1 kept them in "PageLayout": "AutoCastList" with
// AutomaticallyGenerate (only exactly "No" is off) and CastListElement
// ("Cast List" when missing or empty).
void ReadOldCastListSettings(MQXML& xml, MQScript& script)
{
    // These defaults make a document without the old settings a case where nothing changes:
    // generation on and an empty element end up as "Cast List", for which
    // ConvertOldCastListSettings returns at once.
    bool generate = true;
    std::string element;
    const MQXMLReadNode layout(xml, "PageLayout");
    if (layout.Exists()) {
        const MQXMLReadNode cast(xml, "AutoCastList");
        if (cast.Exists()) {
            generate = cast.GetAttribute("AutomaticallyGenerate").str() != "No";
            element = cast.GetAttribute("CastListElement").str();
        }
    }
    // With "No" and an empty element, "Cast List" paragraphs become "General" and nothing else
    // changes. With generation on and the element "Action", that step is followed by turning
    // "Action" paragraphs into "Cast List".
    ConvertOldCastListSettings(script, generate, element.empty() ? MQElement::kCastListName : element);
}

} // namespace

void MQXMLScriptSections::ReadAfterContent()
{
    MQSPText& text = mScript.GetText();
    ReadTitlePage();
    MQXMLUnanchoredScriptNotesNode(mXML, text).Read();
    MQXMLSmartTypeNode(mXML, text).Read();
    MQXMLMoresAndContinuedsNode(mXML, mScript.GetMoreContinued()).Read();
    // The text's length is passed along here and for the deleted text below, so both have to come
    // after the content has been read.
    MQXMLLockedPagesNode(mXML, text.GetLockedPageMgr()).Read(text.GetTextLength());
    MQXMLRevisionsNode(mXML, text.GetRevisionMgr()).Read();
    MQXMLDeletedTextNode(mXML, mScript.GetDeletionMgr()).Read(text.GetTextLength());
    MQXMLMacrosNode(mXML, text).Read();
    MQXMLActorsNode(mXML, text).Read();
    MQXMLCastNode(mXML, text).Read();
    MQXMLSceneNumberOptionsNode(mXML, text.GetSceneNumberMgr()).Read();
    MQXMLCastListNode(mXML, mScript).Read();
    // Just version 1 documents go through this. It rewrites paragraphs by element name, so the
    // elements and the text must both have been read by now.
    if (ReadDocumentVersion(mXML) == 1)
        ReadOldCastListSettings(mXML, mScript);
    MQXMLCharacterHighlightingNode(mXML, text).Read();
    MQXMLCharacterNavigatorPreferencesNode(mXML, mScript).Read();
    MQXMLAltCollectionNode(mXML, text.GetAltManager()).Read();
    // Starts from the script's present length, so if the node leaves the variable alone, the call
    // after it stores the same value again.
    std::int32_t pages = mScript.GetTargetScriptLength();
    MQXMLTargetScriptLengthNode(mXML, pages).Read();
    mScript.SetTargetScriptLength(pages);
    {
        std::vector<MQXMLListItem> items;
        MQXMLListItemsNode(mXML, items).Read();
        AddListItems(mScript.GetListMgr(), items);
    }
    MQXMLDisplayBoardsNode(mXML, mScript).Read();
    if (mSplitViewState)
        MQXMLSplitStateNode(mXML, *mSplitViewState, text.GetTextData().GetIndexCardPrefs()).Read();
    // Comes last because the steps above can still change which element a paragraph has, as the
    // conversion of old cast list settings does.
    mScript.RebuildSceneList();
}
