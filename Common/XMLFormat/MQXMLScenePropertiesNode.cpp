/*
 * Writes a scene's properties as a "SceneProperties" element and sets them on a scene again
 * through an MQSceneRef. "Page" and "Length" are written but not read back. The reader replaces
 * rather than merges: a missing summary, cast list or goal is set as an empty one. It moves the
 * shared cursor into each child and has to bring it back to the element before the next attribute
 * or child is looked for.
 */
#include "Common/XMLFormat/MQXMLScenePropertiesNode.h"

#include "Common/ScriptDocuments/MQCastEntry.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLCollectionReader.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLText.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <string>

namespace {
// The goal kinds that have a name in the "Type" attribute; 0 stands for no goal.
constexpr std::int32_t kPageGoal = 2;
constexpr std::int32_t kStructurePoint = 3;
} // namespace

void MQXMLScenePropertiesNodeWriter::Write(const MQSceneRef& scene)
{
    MQXMLNewNode node(mXML, "SceneProperties");
    node.SetAttribute("Page", MQString(scene.GetPageLabel()));
    node.SetAttribute("Length", MQString(scene.GetPageLengthText()));
    node.SetAttribute("Title", MQString(scene.GetTitle()));
    const MQColor color = scene.GetColor().GetColor();
    // The colour -1, -1, -1 gets no attribute, and the reader turns a missing one into white.
    if (!(color == MQColor(-1, -1, -1)))
        node.SetAttribute("Color", MQString(FormatXMLColor(color)));
    const std::string summary = scene.GetSummary();
    if (!summary.empty()) {
        // The summary is a plain string, but MQXMLText writes from a text, so a scratch one holds
        // it for the call.
        MQTelaText text(nullptr, nullptr);
        text.InsertText(MQString(summary), MQRangeSpec(0));
        MQXMLText(mXML, text).WriteContent("Summary");
    }
    {
        // Written even for an empty cast. The block around it ends the element before
        // "SubordinateTo" is begun.
        MQXMLNewNode beats(mXML, "SceneArcBeats");
        for (const MQCastEntry& entry : scene.GetCastList()) {
            MQXMLNewNode beat(mXML, "CharacterArcBeat");
            beat.SetAttribute("Name", MQString(entry.name));
            beat.SetText(MQString(entry.arcBeat));
        }
    }
    const MQSceneGoal goal = scene.GetSceneGoal();
    if (goal.kind != 0) {
        MQXMLNewNode subordinate(mXML, "SubordinateTo");
        // A kind other than 2 or 3 gets an empty type, which reads back as no goal.
        subordinate.SetAttribute("Type", MQString(goal.kind == kPageGoal         ? "PageGoal"
                                                  : goal.kind == kStructurePoint ? "StructurePoint"
                                                                                 : ""));
        // Three decimals match the thousandths that the reader parses.
        subordinate.SetAttribute("Number", MQString(FormatXMLDouble(goal.amount, 3)));
        subordinate.SetIntAttribute("Order", goal.extra);
    }
}

void MQXMLScenePropertiesNodeReader::Read()
{
    // A negative mHeading means the last paragraph of the text, which is where a paragraph reader
    // appends.
    const MQSceneRef scene{mHeading >= 0 ? mHeading : mText.ParagraphRangeAt(mText.GetTextLength()).start, &mText};
    const std::string colorText = mXML.GetAttribute("Color").str();
    scene.SetColorByValue(ParseXMLColor(colorText));

    std::string summary;
    {
        // Finding the child moves the cursor onto it, while ReadContent is given the child's name
        // and starts from the parent. The cursor is therefore set back before that call, and once
        // more after the block whichever way it went.
        const MQXMLNodeHandle element = mXML.GetCurrentNode();
        if (mXML.GoToChild("Summary")) {
            // A text only for a summary there is: most scenes have none.
            mXML.SetCurrentNode(element);
            MQTelaText text(nullptr, nullptr);
            MQXMLText(mXML, text).ReadContent("Summary");
            summary = text.GetText(MQDocumentRangeSpec(), false, false).str();
        }
        mXML.SetCurrentNode(element);
    }
    // Also runs with an empty string, so a summary the scene had before does not survive.
    scene.SetSummary(summary);

    // A missing or foreign colour: a white entry, else a black one.
    scene.SetColorByValue(IsXMLColorText(colorText) ? ParseXMLColor(colorText) : MQColor::kWhite);
    scene.SetTitle(mXML.GetAttribute("Title").str());

    MQCastEntryList cast;
    {
        const MQXMLReadNode beats(mXML, "SceneArcBeats");
        if (beats.Exists()) {
            MQXMLCollectionReader::ForEach(mXML, "CharacterArcBeat", [&] {
                const std::string name = mXML.GetAttribute("Name").str();
                // A beat without a name is passed over, as there is no cast entry to give it to.
                if (!name.empty())
                    AddCastEntry(cast, name, mXML.GetText().str(), false);
            });
        }
    }
    // Outside the block on purpose: without any beats the scene gets an empty list.
    scene.SetCastList(cast);

    MQSceneGoal goal;
    {
        const MQXMLReadNode subordinate(mXML, "SubordinateTo");
        if (subordinate.Exists()) {
            const std::string type = mXML.GetAttribute("Type").str();
            // An unknown type gives kind 0, and the last step then stores a fresh MQSceneGoal,
            // dropping the amount and order read below.
            goal.kind = type == "PageGoal" ? kPageGoal : type == "StructurePoint" ? kStructurePoint : 0;
            goal.amount = ParseXMLThousandths(mXML.GetAttribute("Number").str());
            goal.extra = mXML.GetIntAttribute("Order");
        }
    }
    // Kind 0 clears, which the scene's own setter refuses to do.
    if (MQSPParagraphRun* run = scene.GetOrCreateParagraphRun())
        run->SetSceneGoal(goal.kind == 0 ? MQSceneGoal() : goal);
}
