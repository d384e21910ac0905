/*
 * Moves the lists a script keeps beside its paragraphs between memory and the XML document. The
 * node classes share one MQXML cursor: creating an MQXMLReadNode or MQXMLNewNode moves it into an
 * element and the end of that object's scope moves it back, so the braces decide which element a
 * call works on. The name lists are gathered in local vectors, where empty and repeated names drop
 * out, before they replace what the text data or the script holds. Alternates are split: the store
 * keeps the texts, a paragraph's run just their ids. ConvertOldCastListSettings touches no XML and
 * expects the paragraphs to be in place.
 */
#include "Common/XMLFormat/MQXMLScriptListNodes.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQAltManager.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLCollectionReader.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLStringVectorCollectionReader.h"
#include "Common/XMLFormat/MQXMLText.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"
#include "TelaText/Common/MQTelaText.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// GetName is all that is asked of an entry, so MQCharacter and MQNameObject lists share this code.
// An empty vector still gets its list element, which MQXMLSmartTypeNode::Write relies on when it
// reopens a list to add the separator.
template <class Entry>
void WriteNames(MQXML& xml, const char* list, const char* entry, const std::vector<Entry>& names)
{
    MQXMLNewNode node(xml, list);
    for (const Entry& name : names) {
        MQXMLNewNode item(xml, entry);
        item.SetText(MQString(name.GetName()));
    }
}

// Appends a name the list does not hold yet: names that read alike once
// converted to script text are one entry.
void AddName(std::vector<std::string>& names, std::string name)
{
    // The comparison is exact, so "Anna" and "ANNA" stay two entries, while "Anna", "", "Anna"
    // gives one. The first occurrence keeps its place.
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(std::move(name));
}

// The names of the entry children, empty ones left out; none without the list.
std::vector<std::string> ReadNames(MQXML& xml, const char* list, const char* entry, std::string* separator)
{
    std::vector<std::string> names;
    const MQXMLReadNode node(xml, list);
    // The attribute is read from the current element, which node has just made the list. Without
    // the list the separator is set to empty text, not left as the caller had it.
    if (separator)
        *separator = node.Exists() ? xml.GetAttribute("Separator").str() : std::string();
    if (!node.Exists())
        return names;
    MQXMLCollectionReader::ForEach(xml, entry, [&] { AddName(names, xml.GetText().str()); });
    return names;
}

template <class Entry>
std::vector<Entry> ToEntries(const std::vector<std::string>& names)
{
    std::vector<Entry> entries;
    entries.reserve(names.size());
    for (const std::string& name : names)
        entries.emplace_back(name);
    return entries;
}

// Both ends count: 0 and kMaxId are valid. The paragraph reader and the store reader use the same
// test, so an id refused in one place is refused in the other.
bool IsStoredAltId(int id) { return id >= 0 && id <= MQAltManager::kMaxId; }

} // namespace

void MQXMLSmartTypeNode::Write()
{
    MQSPTextData& data = mText.GetTextData();
    MQXMLNewNode section(mXML, "SmartType");
    WriteNames(mXML, "Characters", "Character", data.GetSmartTypeCharacters());
    WriteNames(mXML, "Extensions", "Extension", data.GetSmartTypeExtensions());
    {
        WriteNames(mXML, "SceneIntros", "SceneIntro", data.GetSmartTypeSceneIntros());
        // WriteNames has closed the list by now, so it is opened again for the attribute to land
        // on the list and not on "SmartType". The braces close it before the next list is written,
        // which would otherwise end up inside it.
        const MQXMLReadNode intros(mXML, "SceneIntros");
        mXML.SetAttribute("Separator", MQString(data.GetSceneIntroSeparator()));
    }
    WriteNames(mXML, "Locations", "Location", data.GetSmartTypeLocations());
    {
        WriteNames(mXML, "TimesOfDay", "TimeOfDay", data.GetSmartTypeTimesOfDay());
        const MQXMLReadNode times(mXML, "TimesOfDay");
        mXML.SetAttribute("Separator", MQString(data.GetTimeOfDaySeparator()));
    }
    WriteNames(mXML, "Transitions", "Transition", data.GetSmartTypeTransitions());
}

void MQXMLSmartTypeNode::Read()
{
    const MQXMLReadNode section(mXML, "SmartType");
    if (!section.Exists())
        return;
    MQSPTextData& data = mText.GetTextData();
    std::string introSeparator;
    std::string timeSeparator;
    data.GetSmartTypeCharacters() = ToEntries<MQCharacter>(ReadNames(mXML, "Characters", "Character", nullptr));
    data.GetSmartTypeExtensions() = ToEntries<MQNameObject>(ReadNames(mXML, "Extensions", "Extension", nullptr));
    data.GetSmartTypeSceneIntros() =
        ToEntries<MQNameObject>(ReadNames(mXML, "SceneIntros", "SceneIntro", &introSeparator));
    data.GetSmartTypeLocations() = ToEntries<MQNameObject>(ReadNames(mXML, "Locations", "Location", nullptr));
    data.GetSmartTypeTimesOfDay() = ToEntries<MQNameObject>(ReadNames(mXML, "TimesOfDay", "TimeOfDay", &timeSeparator));
    data.GetSmartTypeTransitions() = ToEntries<MQNameObject>(ReadNames(mXML, "Transitions", "Transition", nullptr));
    // Both variables were filled by the ReadNames calls above. When "SmartType" is there but one
    // of these lists is missing, its separator is overwritten with empty text, just as the list
    // itself is emptied.
    data.SetSceneIntroSeparator(introSeparator);
    data.SetTimeOfDaySeparator(timeSeparator);
}

void MQXMLAltIdsReader::ReadContent()
{
    std::vector<std::int32_t> ids;
    MQXMLCollectionReader::ForEach(mXML, "AltId", [&] {
        const int id = StringToInt(mXML.GetText().str());
        if (IsStoredAltId(id))
            ids.push_back(id);
    });
    // Leaving here, before the paragraph is looked up, means that one without a usable id does not
    // get a run created for it.
    if (ids.empty())
        return;
    // The text's length taken as a position falls in the last paragraph, whose start is what the
    // scene reference needs.
    const MQSceneRef paragraph{mText.ParagraphRangeAt(mText.GetTextLength()).start, &mText};
    MQSPParagraphRun* run = paragraph.GetOrCreateParagraphRun();
    if (!run)
        return;
    for (const std::int32_t id : ids)
        run->AppendAltId(id);
    // The current index may be the count itself: the paragraph's own text.
    const int current = mXML.GetIntAttribute("Current");
    // The ids must be appended first, because the upper bound is the count after them. With two
    // alternates a stored 1 stays 1, 2 stays 2 and means the paragraph's own text, 5 becomes 2 and
    // -1 becomes 0.
    run->SetCurrentAlt(std::clamp(current, 0, static_cast<int>(run->GetAlts().size())));
}

void MQXMLAltCollectionNode::Write()
{
    MQXMLNewNode section(mXML, "AltCollection");
    // Ids are written as they stand and not renumbered, since the paragraphs refer to their
    // alternates by id. An id without a text is left out.
    for (const std::int32_t id : mAlternates.GetAltIds()) {
        if (MQTelaText* text = mAlternates.GetAlt(id))
            MQXMLText(mXML, *text).WriteContent("Alt", {MQXMLContentAttribute{"Id", id}});
    }
}

void MQXMLAltCollectionNode::Read()
{
    const MQXMLReadNode section(mXML, "AltCollection");
    if (!section.Exists())
        return;
    MQXMLCollectionReader::ForEach(mXML, "Alt", [this] {
        const int id = StringToInt(mXML.GetAttribute("Id").str());
        if (!IsStoredAltId(id))
            return;
        // Each alternate is read into a text object of its own, whose ownership then moves into
        // the store. Nothing may use text after the SetAlt call.
        auto text = std::make_unique<MQTelaText>(nullptr, nullptr);
        std::vector<MQXMLContentAttribute> none;
        MQXMLText(mXML, *text).ReadContent(std::string(), none);
        mAlternates.SetAlt(id, std::move(text));
        mAlternates.RaiseLastId(id);
    });
}

void MQXMLCastListNode::Write()
{
    MQXMLNewNode section(mXML, "CastList");
    const std::int32_t order = mScript.GetCastListSortOrder();
    // Any order other than 1 and 2 is written as "Alphabetical". These strings are the file's form
    // of the number, and Read compares them exactly, so a change here has to be made there too.
    section.SetAttribute("SortOption", MQString(order == 1   ? "Order of appearance in each scene"
                                                : order == 2 ? "Custom order"
                                                             : "Alphabetical"));
    MQXMLNewNode custom(mXML, "CustomOrder");
    for (const std::string& name : mScript.GetCastListOrder()) {
        MQXMLNewNode character(mXML, "Character");
        character.SetText(MQString(name));
    }
}

void MQXMLCastListNode::Read()
{
    // These defaults are declared outside the block because they are stored even when "CastList"
    // is missing: reading then resets the script's order to 0 and clears its custom names.
    std::int32_t order = 0;
    std::vector<std::string> names;
    {
        const MQXMLReadNode section(mXML, "CastList");
        if (section.Exists()) {
            const std::string option = mXML.GetAttribute("SortOption").str();
            // The reverse of the mapping in Write: "Custom order" gives 2, "Order of appearance in
            // each scene" gives 1, and unknown or empty text falls back to 0.
            order = option == "Custom order" ? 2 : option == "Order of appearance in each scene" ? 1 : 0;
            const MQXMLReadNode custom(mXML, "CustomOrder");
            if (custom.Exists()) {
                MQXMLStringVectorCollectionReader reader(mXML);
                reader.ReadChildren("Character");
                for (const MQString& name : reader.GetStrings())
                    AddName(names, name.str());
            }
        }
    }
    mScript.SetCastListSortOrder(order);
    mScript.SetCastListOrder(names);
}

void MQXMLCharacterHighlightingNode::Write()
{
    // Taken by reference and not const: writing adds an entry to the text data for a speaking
    // character that has none yet.
    std::vector<MQCharacterHighlight>& highlights = mText.GetTextData().GetCharacterHighlights();
    // The set merges and sorts: a character who speaks in three scenes is written once, and the
    // elements come out in name order whatever the order of scenes.
    std::set<std::string> speaking;
    if (MQScript* script = mText.GetScript()) {
        // Speaking characters are taken from the scenes' cast lists, so a stale scene list has to
        // be brought up to date before the loop walks it.
        if (script->IsSceneListDirty())
            script->UpdateSceneList();
        for (auto scene = script->GetSceneListBegin(); scene != script->GetSceneListEnd(); ++scene)
            for (const MQCastEntry& entry : scene->GetCastList())
                if (entry.speaking)
                    speaking.insert(entry.name);
    }
    MQXMLNewNode section(mXML, "CharacterHighlighting");
    for (const std::string& name : speaking) {
        auto entry = std::find_if(highlights.begin(), highlights.end(),
                                  [&](const MQCharacterHighlight& h) { return h.name == name; });
        // An insertion can move the vector's storage, so entry is taken anew from what insert
        // returns. The new entry is white and not highlighted. Entries of characters who do not
        // speak stay in memory but are not written.
        if (entry == highlights.end())
            entry = highlights.insert(highlights.end(), MQCharacterHighlight{name, false, MQColor::kWhite});
        MQXMLNewNode character(mXML, "Character");
        character.SetAttribute("Name", MQString(entry->name));
        character.SetAttribute("Color", MQString(FormatXMLColor(entry->color)));
        character.SetAttribute("Visible", MQString(FormatXMLBool(entry->highlighted)));
    }
}

void MQXMLCharacterHighlightingNode::Read()
{
    const MQXMLReadNode section(mXML, "CharacterHighlighting");
    if (!section.Exists())
        return;
    std::vector<MQCharacterHighlight> highlights;
    MQXMLCollectionReader::ForEach(mXML, "Character", [&] {
        const std::string name = mXML.GetAttribute("Name").str();
        // The first element for a name wins, and later ones with the same name are skipped along
        // with nameless ones.
        if (name.empty() || std::any_of(highlights.begin(), highlights.end(),
                                        [&](const MQCharacterHighlight& h) { return h.name == name; }))
            return;
        // Text that is not a colour costs the character just its colour, which becomes white; the
        // name and the visibility are still taken.
        const std::string color = mXML.GetAttribute("Color").str();
        highlights.push_back(MQCharacterHighlight{name, ParseXMLBool(mXML.GetAttribute("Visible").str(), false),
                                                  IsXMLColorText(color) ? ParseXMLColor(color) : MQColor::kWhite});
    });
    // The whole list is replaced, so an entry the section does not name is gone afterwards, and an
    // empty section clears the list. A missing section returned earlier and leaves the list as it
    // was.
    mText.GetTextData().GetCharacterHighlights() = std::move(highlights);
}

namespace {

// Every paragraph of the element named from becomes one of the element
// named to; nothing when either is missing.
void ReplaceElement(MQScript& script, const std::string& from, const std::string& to)
{
    // Both names must belong to defined elements before a paragraph is touched. The starts are
    // collected in a first pass, so the walk with NextParagraphStart is over before the text
    // changes; a negative start ends it.
    const std::vector<MQElement>& elements = script.GetElements().GetItems();
    const MQElement* target = FindElementByName(elements, to);
    if (!target || !FindElementByName(elements, from))
        return;
    MQSPText& text = script.GetText();
    std::vector<std::int32_t> starts;
    for (std::int32_t s = 0; s >= 0; s = text.NextParagraphStart(s)) {
        const MQElement* element = text.FindElementAt(MQRangeSpec(s));
        if (element && element->GetName() == from)
            starts.push_back(s);
    }
    // From the last up: a change of element may add or drop characters.
    const MQElement copy = *target;
    // With starts 0, 40 and 90 the paragraph at 90 is changed first. If the one at 40 then loses
    // three characters, 0 is still right, whereas going upwards would leave 90 pointing three
    // characters too far.
    for (auto it = starts.rbegin(); it != starts.rend(); ++it)
        script.ApplyElement(copy, MQRangeSpec(*it), true, false);
}

} // namespace

void ConvertOldCastListSettings(MQScript& script, bool generate, const std::string& element)
{
    if (generate && element == MQElement::kCastListName)
        return;
    // This has to come first. With generation on and the element "Action", old "Cast List"
    // paragraphs become "General" and then "Action" ones become "Cast List"; the other way round,
    // the freshly made ones would be turned into "General" as well.
    ReplaceElement(script, MQElement::kCastListName, MQElement::kGeneralName);
    if (generate)
        ReplaceElement(script, element, MQElement::kCastListName);
}
