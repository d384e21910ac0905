/*
 * Renames a character through a whole script. Confirm checks the typed name, asks before merging
 * into an existing character, and starts ReplaceCharacter, which builds seven find and replace
 * pairs for the plain, quoted and possessive forms. ReplaceEverywhere runs once for each pair and
 * walks notes, SmartType lists, header and footer, title page, dual dialogues, omitted scenes,
 * alternates, scenes and then the body. The scene step comes before the body because it finds
 * beats and columns through cast names that still carry the old name. mReplaced adds up the
 * replacements counted in the texts along the way.
 */
#include "Common/Navigator/MQReplaceCharacterDlg.h"

#include "Common/Navigator/MQCastListDynamicTableDelegate.h"
#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQDynamicTable.h"
#include "Common/Navigator/MQNavBottomPaneController.h"
#include "Common/Navigator/MQNavigator.h"
#include "Common/Navigator/MQNavigatorWindow.h"
#include "Common/Navigator/MQScriptCast.h"
#include "Common/Navigator/MQWholeWordReplace.h"

#include "Common/WritingTools/MQSmartTypeMgrImp.h"

#include "Common/Shell/MQMarrowquillApp.h"

#include "Common/ScriptDocuments/MQDocFindReplace.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQEmbeddedOmittedScene.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextData.h"

#include "Common/ScriptModel/MQAltManager.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQUndoMgr.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <set>

namespace {

constexpr const char* kJoinedBeats = "\n---\n";
constexpr const char* kExistsWarning = "A character with that name already exists in your script. Continuing with "
                                       "the replace may result in loss of data.";

// The character table when the navigator shows it.
MQDynamicTable* CharacterTable()
{
    MQNavigatorWindow* window = MQNavigator::GetInstance().GetNavigatorWindow();
    MQDynamic* top = window ? window->GetTopDynamic() : nullptr;
    MQDynamicTable* table = top ? top->GetTable() : nullptr;
    // The delegate's type tells the character table from other tables. ReplaceInScenes relies on
    // this test: its reference cast would throw std::bad_cast on another delegate.
    return table && dynamic_cast<MQCastListDynamicTableDelegate*>(&table->GetDelegate()) ? table : nullptr;
}

// A scene text as the replacement sees it: straight quotes, then every
// whole-word occurrence replaced with its capitals kept.
std::string Converted(std::string text, const std::string& find, const std::string& replacement)
{
    // The find strings carry straight quotes, so a curly apostrophe in the text would not match
    // without this. Text that does not hold the name comes back with its quotes straightened too.
    StraightenQuotesRange(text.begin(), text.end());
    ReplaceAll(text, find, replacement, true, true);
    return text;
}

std::string Upper(std::string text)
{
    ToUpperRange(text.begin(), text.end());
    return text;
}

std::vector<std::string> CharacterNames(MQSPText& text)
{
    std::vector<std::string> names;
    for (const MQCharacter& character : text.GetTextData().GetSmartTypeCharacters())
        names.push_back(character.GetName());
    return names;
}

} // namespace

MQReplaceCharacterDlg::MQReplaceCharacterDlg(MQScript* script, MQSPDocument* document)
    : mScript(script), mDocument(document)
{
}

std::vector<std::string> MQReplaceCharacterDlg::GetNames() const
{
    std::vector<std::string> names;
    if (!mScript)
        return names;
    const MQScriptCast cast(mScript);
    MQCastEntryList list = cast.GetScriptCast();
    cast.SortAlphabetically(list);
    for (const MQCastEntry& entry : list)
        names.push_back(entry.name);
    return names;
}

// False comes back only when the user turns down the warning. A blank name, a change of capitals
// alone such as Anna to ANNA, and an old name missing from the cast all return true with no text
// replaced.
bool MQReplaceCharacterDlg::Confirm(const std::string& oldName, const std::string& typedName)
{
    std::string newName = typedName;
    Trim(newName, "\t\r ");
    if (!mScript || newName.empty() || EqualsIgnoringCase(newName, oldName))
        return true;
    // A shared script this user may not edit keeps its names.
    if (MQMarrowquillApp::IsCommandBlockedForFrontDocument(MQNavBottomPaneController::kEditCommand))
        return true;
    MQCastEntryList cast = MQScriptCast(mScript).GetScriptCast();
    // Taken before anything is replaced, since afterwards the new name could be in the cast
    // because of the rename itself.
    const bool exists = CastListContains(cast, newName);
    if (exists) {
        const int answer = ShowAlert(MQString(kExistsWarning), MQString(), kMQButtonsOKCancel,
                                     MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
        if (answer != kMQAnswerOK)
            return false;
    } else {
        // Colours are carried over only to a new name; a character that already exists keeps the
        // highlights it has.
        FollowHighlights(oldName, newName);
    }
    // The old name is matched without regard to case, but ReplaceCharacter gets the spelling found
    // in the cast.
    const auto entry = std::find_if(cast.begin(), cast.end(),
                                    [&oldName](const MQCastEntry& e) { return EqualsIgnoringCase(e.name, oldName); });
    if (entry != cast.end())
        ReplaceCharacter(entry->name, newName, exists, mScript->GetText());
    return true;
}

// A highlight colour set for the old name (or a name holding it) is set
// for the new one too; the old entries stay.
void MQReplaceCharacterDlg::FollowHighlights(const std::string& oldName, const std::string& newName)
{
    std::vector<MQCharacterHighlight>& highlights = mScript->GetText().GetTextData().GetCharacterHighlights();
    // The loop appends to the list it reads. Stopping at the first count keeps it off the new
    // entries, which may hold the old name too, as ANN LEE holds ANN.
    const std::size_t present = highlights.size();
    for (std::size_t i = 0; i < present; ++i) {
        if (highlights[i].name.find(oldName) == std::string::npos)
            continue;
        // A copy, because push_back may move the vector's storage and leave a reference dangling.
        MQCharacterHighlight renamed = highlights[i];
        ReplaceAll(renamed.name, oldName, Upper(newName), false, true);
        highlights.push_back(renamed);
    }
}

void MQReplaceCharacterDlg::ReplaceCharacter(const std::string& oldName, const std::string& newName, bool exists,
                                             MQTelaText& text)
{
    ClearNavigatorSceneSelection();
    const bool smart = text.IsSmartQuotes();
    // One-byte quote characters when the text uses smart quotes, straight ones otherwise: a closes
    // or marks the possessive, l opens.
    const std::string a = smart ? "\xD5" : "'";
    const std::string l = smart ? "\xD4" : "'";
    const std::string p = a + "s";
    // The find side has straight quotes, the replacement the text's own style. With smart quotes
    // off, BOB to JIM gives BOB to JIM, BOB's to JIM's, 'BOB to 'JIM, 'BOB's to 'JIM's, BOB' to
    // JIM', 'BOB' to 'JIM' and 'BOB's' to 'JIM's'.
    const std::pair<std::string, std::string> passes[] = {
        {oldName, newName},
        {oldName + "'s", newName + p},
        {"'" + oldName, l + newName},
        {"'" + oldName + "'s", l + newName + p},
        {oldName + "'", newName + a},
        {"'" + oldName + "'", l + newName + a},
        {"'" + oldName + "'s'", l + newName + p + a},
    };
    // Each pair makes a full walk, and each walk rebuilds the scene list twice, so one rename
    // costs fourteen rebuilds.
    for (const auto& [find, replacement] : passes)
        ReplaceEverywhere(find, replacement, exists, text);
}

void MQReplaceCharacterDlg::ReplaceInWholeText(const std::string& find, const std::string& replacement,
                                               MQTelaText& text)
{
    MQRange range(0, text.GetTextLength());
    mReplaced += ReplaceInText(find, replacement, text, range, false, true);
}

void MQReplaceCharacterDlg::ReplaceInDualDialogues(const std::string& find, const std::string& replacement,
                                                   MQTelaText& text)
{
    auto* script = dynamic_cast<MQSPText*>(&text);
    // The body relies on the search having moved at to the ref it found; adding 2 starts the next
    // search beyond it.
    for (std::int32_t at = 0; !text.FindEmbeddedRefInRange(at, text.GetTextLength(), kMQEmbedDualDialogue).IsEmpty();
         at += 2) {
        MQEmbeddedDualDialogue block(script, text.GetEmbeddedRefAt(at).GetEngineEmbed());
        for (const std::shared_ptr<MQTelaText>& column : {block.GetLeftText(), block.GetRightText()})
            if (column)
                ReplaceInWholeText(find, replacement, *column);
        block.StoreInRecord();
    }
}

void MQReplaceCharacterDlg::ReplaceInOmittedScenes(const std::string& find, const std::string& replacement,
                                                   MQTelaText& text)
{
    for (std::int32_t at = 0; !text.FindEmbeddedRefInRange(at, text.GetTextLength(), kMQEmbedOmittedScene).IsEmpty();
         at += 2) {
        MQEmbeddedOmittedScene omitted(text.GetEmbeddedRefAt(at).GetEngineEmbed());
        const std::shared_ptr<MQTelaText> stored = omitted.GetText();
        // Going on to the next ref still runs the loop's step, so an omitted scene without text
        // cannot stall the search.
        if (!stored)
            continue;
        ReplaceInWholeText(find, replacement, *stored);
        omitted.SetText(*stored);
        omitted.ReplaceRecordData();
    }
}

void MQReplaceCharacterDlg::ReplaceEverywhere(const std::string& find, const std::string& replacement, bool exists,
                                              MQTelaText& target)
{
    // The notes, alternates and text data used below are reached through MQSPText; any other text
    // is left unchanged.
    auto* text = dynamic_cast<MQSPText*>(&target);
    if (!text)
        return;
    text->GetScriptNoteMgr().ReplaceInNotes(find, replacement);
    if (auto* smartType = dynamic_cast<MQSmartTypeMgrImp*>(&MQSmartTypeMgr::Get())) {
        // The character list's rename brings the other lists along when a
        // name changed; otherwise they are replaced on their own, once.
        const std::vector<std::string> before = CharacterNames(*text);
        smartType->RenameCharacter(find, replacement, *text);
        if (CharacterNames(*text) == before)
            smartType->ReplaceInLists(find, replacement, *text);
    }
    MQHeaderMgr& headers = text->GetHeaderMgr();
    ReplaceInWholeText(find, replacement, headers.GetHeaderText());
    ReplaceInWholeText(find, replacement, headers.GetFooterText());
    if (mDocument)
        ReplaceInWholeText(find, replacement, mDocument->GetTitlePage());
    ReplaceInDualDialogues(find, replacement, *text);
    ReplaceInOmittedScenes(find, replacement, *text);
    MQAltManager& alternates = text->GetAltManager();
    for (const std::int32_t id : alternates.GetAltIds())
        if (MQTelaText* alternate = alternates.GetAlt(id))
            ReplaceInWholeText(find, replacement, *alternate);
    ReplaceInScenes(find, replacement, exists);
    MQDocFindReplace findReplace([text] { return static_cast<MQTextInterface*>(text); }, nullptr);
    findReplace.BeginSearch();
    mReplaced += findReplace.ReplaceAll(MQString(find), MQString(replacement), false, true);

    if (mScript) {
        mScript->RebuildSceneList();
        // The undo history is cleared at the end of every pass, so earlier edits cannot be undone
        // after a rename.
        if (MQUndoMgr* undo = mScript->GetUndoMgr())
            undo->Clear();
        MQNotificationCenter::GetInstance().PostNotification(MQString(kMQCastListSortOrderChangedNotification),
                                                             mScript);
    }
    // When this is the front script's text, MQRebuildNavigator turns the posts of all seven passes
    // into at most one waiting entry.
    MQNotificationCenter::GetInstance().PostNotification(MQString(MQNotificationNames::kTextChanged),
                                                         static_cast<MQTextInterface*>(text));
}

void MQReplaceCharacterDlg::ReplaceInScenes(const std::string& find, const std::string& replacement, bool exists)
{
    if (!mScript)
        return;
    mScript->RebuildSceneList();
    std::vector<std::pair<std::string, std::string>> renamed;
    for (auto it = mScript->GetSceneListBegin(); it != mScript->GetSceneListEnd(); ++it) {
        // Collected before ReplaceInScene, which removes the old cast members the pairs are read
        // from.
        const std::vector<std::pair<std::string, std::string>> pairs = CollectRenamedCastNames(find, replacement, *it);
        renamed.insert(renamed.end(), pairs.begin(), pairs.end());
        ReplaceInScene(find, replacement, *it, exists);
    }
    // The list is not reduced to distinct pairs: a character renamed in three scenes appears three
    // times, and its column rename is called three times.
    for (const auto& [oldName, newName] : renamed) {
        if (MQDynamicTable* table = CharacterTable())
            dynamic_cast<MQCastListDynamicTableDelegate&>(table->GetDelegate())
                .RenameCharacterColumns(oldName, newName, *mScript, *table);
        else
            mScript->RenameCharacterColumn(oldName, newName);
    }
}

std::vector<std::pair<std::string, std::string>> CollectRenamedCastNames(const std::string& find,
                                                                         const std::string& replacement,
                                                                         const MQSceneRef& scene)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    const MQSPParagraphRun* run = scene.GetParagraphRun();
    if (!run)
        return pairs;
    for (const MQCastEntry& entry : run->GetCastList()) {
        std::string name = entry.name;
        // With find BOB and replacement JIM, the entry BOB yields the pair BOB and JIM, while
        // ALICE stays unchanged and yields none. The later find BOB's yields nothing for an entry
        // that is just BOB.
        ReplaceAll(name, find, replacement, true, true);
        if (name != entry.name)
            pairs.emplace_back(entry.name, name);
    }
    return pairs;
}

void ReplaceInScene(const std::string& find, const std::string& replacement, const MQSceneRef& scene, bool exists)
{
    if (const std::string title = scene.GetTitle(); !title.empty())
        scene.SetTitle(Converted(title, find, replacement));
    if (const std::string summary = scene.GetSummary(); !summary.empty())
        scene.SetSummary(Converted(summary, find, replacement));
    // The names this replacement gave beats: their beats are converted
    // already, and converting again would replace inside the replacement.
    std::set<std::string> given;
    for (const auto& [oldName, newName] : CollectRenamedCastNames(find, replacement, scene)) {
        const std::string beat = Converted(scene.GetCastEntryText(oldName), find, replacement);
        const std::string target = Upper(newName);
        // Text is already there when the new name belongs to a character with a beat in this
        // scene, or when an earlier pair led to the same target. Arrives and Leaves then join as
        // Arrives, a line of three dashes, Leaves.
        const std::string there = scene.GetCastEntryText(target);
        if (!beat.empty() || exists)
            scene.SetCastEntryText(target, there.empty() ? beat : there + kJoinedBeats + beat);
        else
            scene.SetCastEntryText(target, beat);
        scene.RemoveCastMember(oldName);
        given.insert(target);
    }
    const MQSPParagraphRun* run = scene.GetParagraphRun();
    if (!run)
        return;
    for (const MQCastEntry& entry : run->GetCastList()) {
        // Replacing ANN by ANN LEE turns the beat "ANN leaves" into "ANN LEE leaves"; a second
        // conversion would make it "ANN LEE LEE leaves".
        if (entry.arcBeat.empty() || given.count(entry.name) != 0)
            continue;
        const std::string beat = Converted(entry.arcBeat, find, replacement);
        // Skips the write when the conversion changed neither a name nor a quote in the beat.
        if (beat != entry.arcBeat)
            scene.SetCastEntryText(entry.name, beat);
    }
}
