/*
 * Reads a scene's cast from its cues and from the entries the scene keeps, and edits the kept
 * non-speaking entries. CollectSpeakingCharacters does the scanning and GetSceneCast merges the
 * kept entries into its result, while GetScriptCast and the name queries read the stored lists
 * instead of the text. The edits share one course: the scene's cast is recorded for undo (in a
 * rename, only if asked), then changed, and the change is posted last. Changed cast list settings
 * are applied by converting paragraphs from one element to another.
 */
#include "Common/Navigator/MQScriptCast.h"

#include "Common/ScriptDocuments/MQAutoCastListProcessor.h"
#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The cue's name from the paragraph starting there: the text without its
// return, extension and blanks, upper case.
std::string CueNameAt(const MQTelaText& text, std::int32_t start)
{
    const MQRange paragraph = text.ParagraphRangeAt(start);
    std::string name = GetCueName(text.GetText(MQRangeSpec(paragraph.start, paragraph.end), false, true).str());
    ToUpperRange(name.begin(), name.end());
    return name;
}

std::string FirstCueName(const std::shared_ptr<MQTelaText>& column)
{
    // Only the column's first paragraph is read. A missing or empty column gives an empty name,
    // which the scan drops.
    return column && column->GetTextLength() > 0 ? CueNameAt(*column, 0) : std::string();
}

const MQCastEntry* FindExactly(const MQCastEntryList& list, const std::string& name)
{
    // The answer points into the list, so callers hold the list in a local for as long as they use
    // the entry.
    const auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? nullptr : &*it;
}

} // namespace

MQCastEntryList MQScriptCast::GetSceneCast(const MQSceneRef& scene) const
{
    MQCastEntryList cast;
    CollectSpeakingCharacters(cast, scene);
    MergeCastLists(cast, scene.GetNonSpeakingCast());
    return cast;
}

void MQScriptCast::CollectSpeakingCharacters(MQCastEntryList& list, const MQSceneRef& scene) const
{
    if (!scene.IsValid() || scene.position < 0 || scene.position > scene.text->GetTextLength())
        return;
    MQSPText& text = *scene.text;
    // How often each name was met in this call. Names already in the caller's list are not looked
    // at.
    std::map<std::string, int> counts;
    const MQSPParagraphRun* run = scene.GetParagraphRun();
    // An omitted scene's text is not in the script: its kept list stands in.
    if (run && scene.IsOmitted()) {
        for (const MQCastEntry& entry : run->GetCastList()) {
            list.push_back(entry);
            // Counted too, so a cue of the same name found below does not add a second entry.
            ++counts[entry.name];
        }
    }
    const MQRange range = scene.GetRange();
    if (range.start > range.end)
        return;
    // The text's own script comes first, so a scene can be scanned even when this object has no
    // script.
    const MQScript* script = text.GetScript() ? text.GetScript() : mScript;
    if (!script)
        return;
    const MQElement* cue = FindElementByName(script->GetElements().GetItems(), MQElement::kCharacterName);
    if (!cue)
        return;
    const MQStyleSheetID cueSheet(0, ParagraphSheetOf(*cue));
    const std::int32_t end = std::min(range.end, text.GetTextLength());
    auto found = [&](const std::string& name) {
        // An empty cue is nobody (an automatic CONT'D line, a cue begun).
        if (name.empty())
            return;
        // Only a name's first cue adds an entry. Its arc beat comes from the scene's paragraph run
        // and is empty without one.
        if (++counts[name] == 1)
            list.emplace_back(name, run ? run->GetCastEntryText(name) : std::string(), true);
    };
    std::int32_t dual = range.start;
    bool haveDual = !text.FindEmbeddedRefInRange(dual, end, kMQEmbedDualDialogue).IsEmpty();
    // Cue paragraphs and dual dialogue blocks are taken in text order by comparing the next of
    // each. With a block at 120 and a cue at 140, the block's two names are added first; p stays
    // put, so the same cue is found again in the next round.
    for (std::int32_t p = range.start;;) {
        const std::int32_t next = p >= 0 && p < end
                                      ? text.FindNextParagraphWithStyle(cueSheet, false, MQStyleSheetID(), nullptr, p, end)
                                      : -1;
        const bool cueInScene = next >= 0 && next < end;
        if (haveDual && (!cueInScene || dual < next)) {
            const MQEmbeddedDualDialogue block(&text, text.GetEmbeddedRefAt(dual).GetEngineEmbed());
            found(FirstCueName(block.GetLeftText()));
            found(FirstCueName(block.GetRightText()));
            // Moves past this block; searching from its own position would find it again.
            dual += 2;
            haveDual = dual < end && !text.FindEmbeddedRefInRange(dual, end, kMQEmbedDualDialogue).IsEmpty();
            continue;
        }
        if (!cueInScene)
            break;
        found(CueNameAt(text, next));
        const std::int32_t after = text.ParagraphRangeAt(next).end;
        // A paragraph that does not reach beyond its start would keep the loop in place forever.
        if (after <= next)
            break;
        p = after;
    }
}

MQCastEntryList MQScriptCast::GetScriptCast() const
{
    MQCastEntryList cast;
    if (!mScript)
        return cast;
    // The merge reads stored casts, so changed scenes must be brought up to date first.
    mScript->RefreshChangedScenes();
    for (auto it = mScript->GetSceneListBegin(); it != mScript->GetSceneListEnd(); ++it)
        MergeCastLists(cast, it->GetCastList());
    return cast;
}

void MQScriptCast::SortAlphabetically(MQCastEntryList& list) const
{
    SortCastList(list, 0);
}

void MQScriptCast::SortByCustomOrder(MQCastEntryList& list) const
{
    SendUsageEvent(MQString("Cast List Options"));
    if (mScript)
        SortCastListByOrder(list, mScript->GetCastListOrder());
}

bool MQScriptCast::IsSpeakingInScene(const std::string& name, const MQSceneRef& scene) const
{
    const MQCastEntryList cast = scene.GetCastList();
    const MQCastEntry* entry = FindExactly(cast, name);
    return entry && entry->speaking;
}

bool MQScriptCast::IsNonSpeakingInScene(const std::string& name, const MQSceneRef& scene) const
{
    // A name the scene lacks is false here and in IsSpeakingInScene, so neither is the other's
    // opposite.
    const MQCastEntryList cast = scene.GetCastList();
    const MQCastEntry* entry = FindExactly(cast, name);
    return entry && !entry->speaking;
}

bool MQScriptCast::IsInScene(const std::string& name, const MQSceneRef& scene) const
{
    return CastListContains(scene.GetCastList(), name);
}

bool MQScriptCast::SceneHasCharacter(const std::string& name, const MQSceneRef& scene) const
{
    std::string upper = name;
    ToUpperRange(upper.begin(), upper.end());
    const MQCastEntryList cast = scene.GetCastList();
    return FindExactly(cast, upper) != nullptr;
}

std::string MQScriptCast::MakeNewCharacterName(const MQSceneRef& scene) const
{
    return MakeUniqueName(scene.GetCastList(), kMQNewCharacterBase,
                          [](const MQCastEntry& entry) -> const std::string& { return entry.name; });
}

bool MQScriptCast::ValidateNonSpeakingName(const std::string& name, const MQSceneRef& scene) const
{
    std::string message;
    if (name.empty()) {
        message = "Non-speaking characters cannot have blank names";
    } else if (SceneHasCharacter(name, scene)) {
        std::string upper = name;
        ToUpperRange(upper.begin(), upper.end());
        message = upper + " is already in the scene";
    } else {
        return true;
    }
    ShowAlert(MQString(message), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(),
              MQString());
    return false;
}

void MQScriptCast::RecordSceneCast(const MQSceneRef& scene) const
{
    // Uses mScript unchecked, so callers test it first. This must run before the cast is changed,
    // or undo would bring back the changed list.
    const std::vector<MQSceneRef> scenes{scene};
    mScript->RecordInUndoGroup(kMQUndoSceneCastList, &scenes);
}

void MQScriptCast::PostPropertiesChanged(const MQSceneRef& scene) const
{
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(
        MQString(kMQScenePropertiesChanged), MQString(std::to_string(scene.position)), mScript);
}

void MQScriptCast::AddNonSpeakingCharacter(const std::string& name, const MQSceneRef& scene) const
{
    if (!mScript || !scene.IsValid())
        return;
    {
        // The inner block closes this undo group before the notification goes out, so receivers do
        // not work inside it.
        const MQUndoGroup group(mScript, kMQUndoSceneCastList, false);
        RecordSceneCast(scene);
        scene.AddCastMember(name, std::string(), false);
    }
    PostPropertiesChanged(scene);
}

// Answers true in every case, even when there is no script or valid scene and nothing was removed.
bool MQScriptCast::RemoveNonSpeakingCharacter(const std::string& name, const MQSceneRef& scene) const
{
    if (!mScript || !scene.IsValid())
        return true;
    std::string upper = name;
    ToUpperRange(upper.begin(), upper.end());
    {
        const MQUndoGroup group(mScript, kMQUndoSceneCastList, false);
        RecordSceneCast(scene);
        scene.RemoveCastMember(upper);
    }
    PostPropertiesChanged(scene);
    return true;
}

bool MQScriptCast::RenameNonSpeakingCharacter(std::string& oldName, std::string& newName, const MQSceneRef& scene,
                                              bool recordUndo) const
{
    // Changed in place before the checks, so the caller's strings are upper case even when the
    // answer is false.
    ToUpperRange(oldName.begin(), oldName.end());
    ToUpperRange(newName.begin(), newName.end());
    // A new name that differs only in case is refused: "bob" to "Bob" becomes BOB to BOB, which
    // the scene already has.
    if (!mScript || !scene.IsValid() || SceneHasCharacter(newName, scene)
        || !CastListContains(scene.GetCastList(), oldName))
        return false;
    if (recordUndo) {
        const MQUndoGroup group(mScript, kMQUndoSceneCastList, false);
        RecordSceneCast(scene);
    }
    scene.RenameCastMember(oldName, newName);
    PostPropertiesChanged(scene);
    return true;
}

void MQScriptCast::ApplyCastListElement(bool on, const std::string& elementName) const
{
    if (!mScript)
        return;
    // The old paragraphs are converted first; in the other order the newly made Cast List
    // paragraphs would become General as well. Turned on with "Action", Cast List becomes General
    // and then Action becomes Cast List; turned on with "Cast List", neither step runs.
    if (!on || elementName != MQElement::kCastListName)
        ConvertElementParagraphs(MQElement::kCastListName, MQElement::kGeneralName, *mScript);
    if (on && elementName != MQElement::kCastListName)
        ConvertElementParagraphs(elementName, MQElement::kCastListName, *mScript);
}

void ConvertElementParagraphs(const std::string& fromName, const std::string& toName, MQScript& script)
{
    const std::vector<MQElement>& elements = script.GetElements().GetItems();
    const MQElement* from = FindElementByName(elements, fromName);
    const MQElement* to = FindElementByName(elements, toName);
    if (fromName == toName || !from || !to)
        return;
    // A copy: applying an element may renew the table.
    const MQElement target = *to;
    // Taken before the loop for the same reason: from points into the table too.
    const MQStyleSheetID sheet(0, ParagraphSheetOf(*from));
    MQSPText& text = script.GetText();
    for (std::int32_t p = 0; p >= 0 && p < text.GetTextLength();) {
        p = text.FindNextParagraphWithStyle(sheet, false, MQStyleSheetID(), nullptr, p);
        if (p < 0)
            break;
        script.ApplyElement(target, MQRangeSpec(p), true, false);
        const std::int32_t after = text.ParagraphRangeAt(p).end;
        if (after <= p)
            break;
        p = after;
    }
}
