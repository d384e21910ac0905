/*
 * Moves a script's page state between its managers and the XML tree, one class per kind of state.
 * The writers open each element as a scoped object, so the block structure of the code is the
 * nesting in the document. The readers gather values into locals, repair or drop what does not
 * fit, and hand over the result at the end. A missing section leaves the manager alone, except
 * that the MORE/CONT'D settings are reset to defaults. For revisions the sets go in first, because
 * the active one is then looked up among them by ID.
 */
#include "Common/XMLFormat/MQXMLPageStateNodes.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLCollectionReader.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLTextAttributes.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kDefaultMarkLocation = 558;
constexpr const char* kDefaultRevisionName = "Revision";
constexpr const char* kDefaultRevisionMark = "*";

// Yes or no in any case sets the flag; anything else keeps it.
void ReadLooseFlag(const MQXML& xml, const char* name, bool& flag)
{
    const std::string value = UpperCopy(xml.GetAttribute(name).str());
    if (value == "YES" || value == "NO")
        flag = value == "YES";
}

// A non-empty text replaces the default.
void ReadGivenText(const MQXML& xml, const char* name, std::string& text)
{
    std::string value;
    if (GetGivenAttribute(xml, name, value))
        text = value;
}

// Empty 0, below -1 0, no number -1.
std::int32_t ReadCount(const std::string& text)
{
    if (text.empty())
        return 0;
    // -1 passes through while lower numbers become 0. For a lock level the difference decides the
    // run's fate: "-1" gets it dropped by the check in the locked page reader, "-5" keeps it at
    // level 0.
    const int value = StringToInt(text);
    return value < -1 ? 0 : value;
}

// Derives a page colour from a revision's name by looking for a colour word anywhere in it,
// ignoring case. The table's order decides when two words occur: "Tan and Buff" gives buff, since
// that entry comes before tan. A name with no such word gives white.
MQColor PageColorOfName(const std::string& name)
{
    static const std::array<std::pair<const char*, MQColor>, 9> kColors{{
        {"blue", MQColor::kRevisionBlue},
        {"pink", MQColor::kRevisionPink},
        {"yellow", MQColor::kRevisionYellow},
        {"green", MQColor::kRevisionGreen},
        {"goldenrod", MQColor::kRevisionGoldenrod},
        {"buff", MQColor::kRevisionBuff},
        {"salmon", MQColor::kRevisionSalmon},
        {"cherry", MQColor::kRevisionCherry},
        {"tan", MQColor::kRevisionTan},
    }};
    std::string lower = name;
    ToLowerRange(lower.begin(), lower.end());
    for (const auto& [part, color] : kColors)
        if (lower.find(part) != std::string::npos)
            return color;
    return MQColor::kWhite;
}

// The starting point for reading: a new script's defaults, but with continued numbers forced off,
// automatic character continueds forced on and a fixed font, whatever the new-script defaults say
// about these.
MQMoreContinued ReaderDefaults()
{
    MQMoreContinued settings;
    settings.SetNewScriptDefaults();
    settings.SetContinuedNumber(false);
    settings.AutomaticCharacterContinueds = true;
    settings.GetFontSpec() = MQFontSpec("Courier Marrowquill", 12, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    return settings;
}

} // namespace

void MQXMLMoresAndContinuedsNode::Write()
{
    MQXMLNewNode section(mXML, "MoresAndContinueds");
    MQFontDesc font(mSettings.GetFontSpec());
    font.SetAllValid(true);
    WriteFontSpecNode(mXML, font);
    {
        // The enclosing block closes this element before SceneBreaks is opened; without it
        // SceneBreaks would end up inside DialogueBreaks, where the reader does not look for it.
        MQXMLNewNode dialogue(mXML, "DialogueBreaks");
        dialogue.SetAttribute("DialogueBottom", MQString(mSettings.GetDialogueBottom()));
        dialogue.SetAttribute("DialogueTop", MQString(mSettings.GetDialogueTop()));
        dialogue.SetAttribute("BottomOfPage", MQString(FormatXMLBool(mSettings.GetDialogueBottomOfPage())));
        dialogue.SetAttribute("TopOfNext", MQString(FormatXMLBool(mSettings.GetDialogueTopOfNext())));
        dialogue.SetAttribute("AutomaticCharacterContinueds",
                              MQString(FormatXMLBool(mSettings.AutomaticCharacterContinueds)));
    }
    MQXMLNewNode scene(mXML, "SceneBreaks");
    scene.SetAttribute("SceneBottomOfPage", MQString(FormatXMLBool(mSettings.GetSceneBottomOfPage())));
    scene.SetAttribute("SceneTopOfNext", MQString(FormatXMLBool(mSettings.GetSceneTopOfNext())));
    scene.SetAttribute("ContinuedNumber", MQString(FormatXMLBool(mSettings.GetContinuedNumber())));
    scene.SetAttribute("SceneBottom", MQString(mSettings.GetSceneBottom()));
    scene.SetAttribute("SceneTop", MQString(mSettings.GetSceneTop()));
}

void MQXMLMoresAndContinuedsNode::Read()
{
    // Everything is built in a local object and assigned to mSettings once at the end. No earlier
    // value shows through, and an exception on the way leaves mSettings as it was.
    MQMoreContinued settings = ReaderDefaults();
    const MQXMLReadNode section(mXML, "MoresAndContinueds");
    if (section.Exists()) {
        MQFontDesc font(settings.GetFontSpec());
        ReadFontSpecNode(mXML, font);
        ApplyFontDescToFontSpec(settings.GetFontSpec(), font);
        {
            const MQXMLReadNode dialogue(mXML, "DialogueBreaks");
            if (dialogue.Exists()) {
                // The defaults are loaded first because ReadGivenText leaves its argument alone
                // when the attribute is missing or empty. A document therefore cannot blank these
                // texts: an empty DialogueTop reads as the default text.
                std::string bottom = settings.GetDialogueBottom();
                std::string top = settings.GetDialogueTop();
                ReadGivenText(mXML, "DialogueBottom", bottom);
                ReadGivenText(mXML, "DialogueTop", top);
                settings.SetDialogueBottom(bottom);
                settings.SetDialogueTop(top);
                bool bottomOfPage = settings.GetDialogueBottomOfPage();
                bool topOfNext = settings.GetDialogueTopOfNext();
                ReadLooseFlag(mXML, "BottomOfPage", bottomOfPage);
                ReadLooseFlag(mXML, "TopOfNext", topOfNext);
                ReadLooseFlag(mXML, "AutomaticCharacterContinueds", settings.AutomaticCharacterContinueds);
                settings.SetDialogueBottomOfPage(bottomOfPage);
                settings.SetDialogueTopOfNext(topOfNext);
            }
        }
        const MQXMLReadNode scene(mXML, "SceneBreaks");
        if (scene.Exists()) {
            bool bottomOfPage = settings.GetSceneBottomOfPage();
            bool topOfNext = settings.GetSceneTopOfNext();
            bool numbered = settings.GetContinuedNumber();
            ReadLooseFlag(mXML, "SceneBottomOfPage", bottomOfPage);
            ReadLooseFlag(mXML, "SceneTopOfNext", topOfNext);
            ReadLooseFlag(mXML, "ContinuedNumber", numbered);
            settings.SetSceneBottomOfPage(bottomOfPage);
            settings.SetSceneTopOfNext(topOfNext);
            settings.SetContinuedNumber(numbered);
            std::string bottom = settings.GetSceneBottom();
            std::string top = settings.GetSceneTop();
            ReadGivenText(mXML, "SceneBottom", bottom);
            ReadGivenText(mXML, "SceneTop", top);
            settings.SetSceneBottom(bottom);
            settings.SetSceneTop(top);
        }
    }
    mSettings = settings;
}

void MQXMLLockedPagesNode::Write()
{
    MQXMLNewNode section(mXML, "LockedPages");
    for (const MQPageRun& run : mPages.GetPageRuns()) {
        MQXMLNewNode page(mXML, "LockedPage");
        page.SetIntAttribute("Position", run.Position);
        page.SetIntAttribute("LockLevel", run.LockLevel);
        page.SetIntAttribute("LevelIndex", run.LevelIndex);
        page.SetAttribute("PageNumber", MQString(run.PageNumber));
        if (run.RevisionIDAtPageCreation >= 0)
            page.SetIntAttribute("RevisionIDAtPageCreation", run.RevisionIDAtPageCreation);
        page.SetIntAttribute("Deleted", run.Deleted);
    }
}

void MQXMLLockedPagesNode::Read(std::int32_t textLength)
{
    const MQXMLReadNode section(mXML, "LockedPages");
    if (!section.Exists())
        return;
    std::vector<MQPageRun> runs;
    MQXMLCollectionReader::ForEach(mXML, "LockedPage", [&] {
        const std::string position = mXML.GetAttribute("Position").str();
        // A missing position becomes -1 and is refused along with negative ones. The end of the
        // text itself is allowed: with a length of 100, position 100 is kept and 101 is dropped.
        const int at = position.empty() ? -1 : StringToInt(position);
        if (at < 0 || at > textLength)
            return;
        MQPageRun run;
        run.Position = at;
        run.LockLevel = ReadCount(mXML.GetAttribute("LockLevel").str());
        run.LevelIndex = ReadCount(mXML.GetAttribute("LevelIndex").str());
        run.Deleted = ReadCount(mXML.GetAttribute("Deleted").str());
        run.PageNumber = mXML.GetAttribute("PageNumber").str();
        const std::string created = mXML.GetAttribute("RevisionIDAtPageCreation").str();
        // ReadCount would make a missing ID 0, which the writer treats as a real ID, so absence is
        // mapped to -1 first.
        run.RevisionIDAtPageCreation = created.empty() ? -1 : ReadCount(created);
        // A level below 0 has no page to stand for.
        if (run.LockLevel >= 0)
            runs.push_back(run);
    });
    // The sort has to come first because std::unique compares neighbours only. Being stable, it
    // keeps file order among equal positions, so the first one in the file wins: 40 (level 1), 0,
    // 40 (level 2) ends as 0, 40 (level 1).
    std::stable_sort(runs.begin(), runs.end(),
                     [](const MQPageRun& a, const MQPageRun& b) { return a.Position < b.Position; });
    runs.erase(std::unique(runs.begin(), runs.end(),
                           [](const MQPageRun& a, const MQPageRun& b) { return a.Position == b.Position; }),
               runs.end());
    // Done after sorting, since the file's first run need not be the one at the lowest position. A
    // run read as level 2 becomes 0 here; its LevelIndex stays as read.
    if (!runs.empty())
        runs.front().LockLevel = 0;
    mPages.SetPageRuns(runs);
}

void MQXMLRevisionsNode::Write()
{
    MQXMLNewNode section(mXML, "Revisions");
    section.SetAttribute("RevisionMode", MQString(FormatXMLBool(mRevisions.IsRevisionMode())));
    section.SetAttribute("ShowPageColor", MQString(FormatXMLBool(mRevisions.GetShowPageColor())));
    // Stored as an ID and not as an index: the reader may drop sets, which would shift the
    // indexes, and finds the set again with GetIndexOfID.
    section.SetIntAttribute("ActiveSet", mRevisions.GetIDAtIndex(mRevisions.GetActiveIndex()));
    section.SetAttribute("Location", MQString(FormatXMLLength(mRevisions.GetMarkLocation())));
    section.SetAttribute("ShowAllSets", MQString(FormatXMLBool(mRevisions.GetShowAllSets())));
    section.SetAttribute("ShowAllMarks", MQString(FormatXMLBool(mRevisions.GetShowAllMarks())));
    const std::int32_t shown = mRevisions.GetRevisionsShown();
    // 0, 1 and 2 are written as Active, Last and All. A value outside that range is derived from
    // the two flags: 7 with ShowAllMarks on gives All, 7 with both off gives Active.
    const bool all = shown == 2 || ((shown < 0 || shown > 2) && (mRevisions.GetShowAllSets() || mRevisions.GetShowAllMarks()));
    section.SetAttribute("RevisionsShown", MQString(shown == 0 ? "Active" : shown == 1 ? "Last" : all ? "All" : "Active"));
    for (const MQRevisionObject& set : mRevisions.GetRevisions()) {
        MQXMLNewNode revision(mXML, "Revision");
        revision.SetIntAttribute("ID", set.GetID());
        // An empty name or mark reads back as the default: written so.
        revision.SetAttribute("Name", MQString(set.GetName().empty() ? kDefaultRevisionName : set.GetName()));
        revision.SetAttribute("PageColor", MQString(FormatXMLColor(set.GetPageColor())));
        revision.SetAttribute("Color", MQString(FormatXMLColor(set.GetColor())));
        revision.SetAttribute("Style", MQString(FormatXMLStyle(static_cast<std::uint32_t>(set.GetStyle()))));
        revision.SetAttribute("Mark", MQString(set.GetMark().empty() ? kDefaultRevisionMark : set.GetMark()));
        revision.SetAttribute("FullRevision", MQString(FormatXMLBool(set.IsFullRevision())));
    }
}

void MQXMLRevisionsNode::Read()
{
    const MQXMLReadNode section(mXML, "Revisions");
    if (!section.Exists())
        return;
    std::vector<MQRevisionObject> sets;
    MQXMLCollectionReader::ForEach(mXML, "Revision", [&] {
        const int id = StringToInt(mXML.GetAttribute("ID").str());
        // IDs have to be positive and unique, because the active set is looked up by ID. The first
        // set with an ID wins; a later one with the same ID is dropped.
        if (id <= 0 || std::any_of(sets.begin(), sets.end(), [id](const MQRevisionObject& s) { return s.GetID() == id; }))
            return;
        MQRevisionObject set;
        set.SetID(id);
        std::string name = kDefaultRevisionName;
        ReadGivenText(mXML, "Name", name);
        set.SetName(name);
        const std::string pageColor = mXML.GetAttribute("PageColor").str();
        // A given colour counts only when it is well formed and one of the accepted revision page
        // colours. Otherwise the name decides, so "Pink Draft" without a PageColor gets pink, and
        // a set with neither attribute is named "Revision" and gets white.
        const bool givenPageColor =
            IsXMLColorText(pageColor) && MQRevisionObject::IsRevisionPageColor(ParseXMLColor(pageColor));
        set.SetPageColor(givenPageColor ? ParseXMLColor(pageColor) : PageColorOfName(name));
        const std::string color = mXML.GetAttribute("Color").str();
        set.SetColor(IsXMLColorText(color) ? ParseXMLColor(color) : MQColor::kRed);
        set.SetStyle(static_cast<std::int32_t>(ParseXMLStyle(mXML.GetAttribute("Style").str())));
        std::string mark = kDefaultRevisionMark;
        ReadGivenText(mXML, "Mark", mark);
        set.SetMark(mark);
        set.SetFullRevision(ParseXMLBool(mXML.GetAttribute("FullRevision").str(), false));
        sets.push_back(std::move(set));
    });
    mRevisions.SetRevisions(std::move(sets));

    // From here on the attributes belong to the Revisions element itself, so the loop above has to
    // leave the cursor back on it.
    const bool allSets = ParseXMLBool(mXML.GetAttribute("ShowAllSets").str(), false);
    const bool allMarks = ParseXMLBool(mXML.GetAttribute("ShowAllMarks").str(), false);
    mRevisions.SetShowAllSets(allSets);
    mRevisions.SetShowAllMarks(allMarks);
    const std::string shown = mXML.GetAttribute("RevisionsShown").str();
    // The words are matched exactly, so "all" is not recognised. A missing or unknown word falls
    // back to the flags: 2 when either is on, otherwise 0.
    mRevisions.SetRevisionsShown(shown == "Active" ? 0 : shown == "Last" ? 1 : shown == "All" ? 2 : (allSets || allMarks) ? 2 : 0);
    const bool mode = ParseXMLBool(mXML.GetAttribute("RevisionMode").str(), false);
    mRevisions.SetRevisionMode(mode);
    // Without its own attribute, page colour follows revision mode.
    mRevisions.SetShowPageColor(ParseXMLBool(mXML.GetAttribute("ShowPageColor").str(), mode));
    const std::int32_t active = mRevisions.GetIndexOfID(mXML.GetIntAttribute("ActiveSet"));
    // An ID that matches no set selects the first one; 0 is passed even when there are no sets.
    mRevisions.SetActiveIndex(active < 0 ? 0 : active);
    int location = kDefaultMarkLocation;
    // Zero is a valid location. The default is assigned again because a negative length has
    // already overwritten it.
    if (!ParseXMLLength(mXML.GetAttribute("Location").str(), location) || location < 0)
        location = kDefaultMarkLocation;
    mRevisions.SetMarkLocation(location);
}

void MQXMLDeletedTextNode::Write()
{
    if (mDeletions.GetDeletionRuns().empty())
        return;
    MQXMLNewNode section(mXML, "DeletedText");
    for (const MQDeletionRun& run : mDeletions.GetDeletionRuns()) {
        MQXMLNewNode location(mXML, "DeletedTextLocation");
        location.SetIntAttribute("RevisionID", run.GetRevisionID());
        location.SetIntAttribute("Offset", run.GetOffset());
    }
}

void MQXMLDeletedTextNode::Read(std::int32_t textLength)
{
    const MQXMLReadNode section(mXML, "DeletedText");
    if (!section.Exists())
        return;
    std::vector<MQDeletionRun> runs;
    MQXMLCollectionReader::ForEach(mXML, "DeletedTextLocation", [&] {
        const auto read = [this](const char* name) {
            const std::string text = mXML.GetAttribute(name).str();
            return text.empty() ? -1 : StringToInt(text);
        };
        const int revision = read("RevisionID");
        const int offset = read("Offset");
        if (revision < 0 || offset < 0)
            return;
        // An offset past the end is moved to the end, not dropped as a locked page is: 120 in a
        // text of 100 becomes 100. Entries keep file order, and the constructor takes the offset
        // before the revision.
        runs.emplace_back(std::min(offset, textLength), revision);
    });
    mDeletions.SetDeletionRuns(runs);
}
