/*
 * Writes and reads script notes and the table of note types. A note is read in steps: its
 * attributes and paragraphs fill a scratch note, then Apply passes that to the note manager of the
 * text being read. The document version picks the route, since up to version 1 the attributes are
 * not read and the type name comes from the manager's table. That table must therefore be loaded
 * before such notes are applied.
 */
#include "Common/XMLFormat/MQXMLScriptNoteNodes.h"

#include "Common/Foundation/MQDateTimeUtils.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQNoteMarker.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLCollectionReader.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <string>
#include <vector>

MQXMLScriptNoteWriter::MQXMLScriptNoteWriter(MQXML& xml, const MQScriptNote& note)
    : MQXMLNodeWriter(xml, "ScriptNote"), mNote(note)
{
}

void MQXMLScriptNoteWriter::Write()
{
    mNode->SetAttribute("Color", MQString(FormatXMLColor(mNote.GetColor())));
    mNode->SetAttribute("Type", MQString(mNote.GetType()));
    mNode->SetAttribute("Name", MQString(mNote.GetName()));
    mNode->SetAttribute("Author", MQString(mNote.GetAuthor()));
    mNode->SetAttribute("DateTime", MQString(TimeToIsoString(mNote.GetDateTime())));
    mNode->SetAttribute("DateModified", MQString(TimeToIsoString(mNote.GetDateModified())));
    MQXMLText(mXML, *mNote.GetText()).WriteParagraphs();
}

// mNote has to stay declared before mNoteText, which is built on that note's text. The version is
// looked up once here, as both ReadAttributes and Apply branch on it.
MQXMLScriptNoteReader::MQXMLScriptNoteReader(MQXML& xml, MQSPText& text, bool anchored)
    : MQXMLNodeReader(mNoteText, xml), mNote(std::make_shared<MQScriptNote>()), mNoteText(xml, *mNote->GetText()),
      mText(text), mAnchored(anchored), mVersion(ReadDocumentVersion(xml))
{
}

MQXMLScriptNoteReader::~MQXMLScriptNoteReader() = default;

// Apply comes last because it passes the fields and text gathered by the two steps before it to
// the manager.
void MQXMLScriptNoteReader::Read()
{
    TickProgress();
    ReadAttributes();
    ReadContent();
    Apply();
}

void MQXMLScriptNoteReader::ReadAttributes()
{
    // Up to version 1 no attribute is read. An anchored note gets type id 0, which Apply looks up
    // in the manager's table.
    if (mVersion <= 1) {
        if (mAnchored) {
            mNote->SetLegacyTypeId(0);
            mNote->SetLegacyFlag(0);
        }
        return;
    }
    // A colour outside the predefined ones is ignored, and the note keeps the one it was created
    // with.
    const MQColor color = ParseXMLColor(mXML.GetAttribute("Color").str());
    if (MQScriptNoteMgr::IsPredefinedNoteColor(color))
        mNote->SetColor(color);
    mNote->SetType(mXML.GetAttribute("Type").str());
    mNote->SetName(mXML.GetAttribute("Name").str());
    mNote->SetAuthor(mXML.GetAttribute("Author").str());
    mNote->SetDateTime(StringToTime(mXML.GetAttribute("DateTime").str()));
    const std::string modified = mXML.GetAttribute("DateModified").str();
    // Falls back to the creation time when "DateModified" is missing or not a valid date, so
    // SetDateTime has to run before this.
    mNote->SetDateModified(IsValidDateTimeText(modified) ? StringToTime(modified) : mNote->GetDateTime());
}

void MQXMLScriptNoteReader::ReadContent()
{
    // The cursor is put back on the note's element after the paragraphs, wherever their readers
    // left it. A paragraph for which no reader is created is skipped.
    const MQXMLNodeHandle element = mXML.GetCurrentNode();
    MQXMLCollectionReader::ForEach(mXML, "Paragraph", [this] {
        if (std::unique_ptr<MQXMLNodeReader> reader = mNoteText.CreateReader(mXML))
            reader->Read();
    });
    mXML.SetCurrentNode(element);
}

void MQXMLScriptNoteReader::Apply()
{
    // AddNote is given no position, so for an anchored note the selection is first set to the end
    // of the text. This moves the text's selection as a side effect.
    MQScriptNoteMgr& manager = mText.GetScriptNoteMgr();
    // The paragraph being read is the text's last: the note joins it.
    if (mAnchored)
        mText.SetSelectionRange(MQRangeSpec(mText.GetTextLength()), 0);
    if (mVersion >= 2) {
        manager.AddNote(*mNote, mNote->GetColor(), mNote->GetName(), mNote->GetType(), mNote->GetDateTime(),
                        mNote->GetDateModified(), mAnchored);
        return;
    }
    // Up to version 1 just anchored notes are kept; an unanchored one is dropped here.
    if (!mAnchored)
        return;
    // An id without a marker gives an empty type name. The same moment serves as creation and
    // modification time, so the two are equal.
    const MQNoteMarker* type = manager.FindNoteMarker(mNote->GetLegacyTypeId());
    const MQScriptNote::Time now = MQScriptNote::Now();
    manager.AddNote(*mNote, MQColor::kBlack, std::string(), type ? type->GetName() : std::string(), now, now, true);
}

void MQXMLUnanchoredScriptNotesNode::Write()
{
    MQXMLNewNode section(mXML, "UnanchoredScriptNotes");
    const MQScriptNoteMgr& manager = mText.GetScriptNoteMgr();
    for (std::int32_t i = 0; i < manager.GetNoteCount(); ++i) {
        // Notes in the script are passed over, because they are stored with their paragraphs and
        // would otherwise come back twice.
        const std::shared_ptr<MQScriptNote> note = manager.GetNoteAt(i).first;
        if (note && !note->IsInScript())
            MQXMLScriptNoteWriter(mXML, *note).Write();
    }
}

void MQXMLUnanchoredScriptNotesNode::Read()
{
    const MQXMLReadNode section(mXML, "UnanchoredScriptNotes");
    if (!section.Exists())
        return;
    MQXMLCollectionReader::ForEach(mXML, "ScriptNote", [this] { MQXMLScriptNoteReader(mXML, mText, false).Read(); });
}

void MQXMLScriptNoteDefinitionsNode::Write()
{
    MQXMLNewNode section(mXML, "ScriptNoteDefinitions");
    const std::vector<MQNoteMarker>& types = mManager.GetNoteMarkers();
    // In memory the active type is an index, in the file an id. With ids 4, 7 and 9 and index 1,
    // "Active" is 7, which ReadAll turns back into 1. An index outside the table writes no
    // attribute.
    const std::int32_t active = mManager.GetActiveNoteMarker();
    if (active >= 0 && active < static_cast<std::int32_t>(types.size()))
        section.SetIntAttribute("Active", types[static_cast<std::size_t>(active)].GetID());
    for (const MQNoteMarker& type : types) {
        MQXMLNewNode definition(mXML, "ScriptNoteDefinition");
        definition.SetIntAttribute("ID", type.GetID());
        definition.SetAttribute("Name", MQString(type.GetName()));
        const std::int32_t marker = type.GetMarker();
        // The marker is a single character code from 1 to 255. Other values are written as empty
        // text, which ReadAll takes as '\0'.
        definition.SetAttribute("Marker", MQString(marker > 0 && marker < 256 ? std::string(1, char(marker)) : ""));
        definition.SetAttribute("Color", MQString(FormatXMLColor(type.GetColor())));
    }
}

void MQXMLScriptNoteDefinitionsNode::ReadAll()
{
    std::vector<MQNoteMarker> types;
    // Definitions with a negative id are dropped below, so -1 matches none of those read.
    std::int32_t activeId = -1;
    {
        const MQXMLReadNode section(mXML, "ScriptNoteDefinitions");
        if (section.Exists()) {
            activeId = mXML.GetIntAttribute("Active");
            MQXMLCollectionReader::ForEach(mXML, "ScriptNoteDefinition", [&] {
                const int id = mXML.GetIntAttribute("ID");
                if (id < 0)
                    return;
                const std::string marker = mXML.GetAttribute("Marker").str();
                const MQNoteMarker type(id, marker.empty() ? '\0' : marker.front(), mXML.GetAttribute("Name").str(),
                                        ParseXMLColor(mXML.GetAttribute("Color").str()));
                // A repeated id replaces the earlier definition in its place: ids 1, 2, 1 give two
                // types, the first of them holding the third definition.
                for (MQNoteMarker& known : types) {
                    if (known.GetID() == id) {
                        known = type;
                        return;
                    }
                }
                types.push_back(type);
            });
        }
    }
    // The table must not be empty, because the active index falls back to 0 when no type has the
    // stored id.
    if (types.empty())
        types.emplace_back();
    std::int32_t active = 0;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i].GetID() == activeId) {
            active = static_cast<std::int32_t>(i);
            break;
        }
    }
    // The types go in before the index, which refers to a place in the new table.
    mManager.GetNoteMarkers() = types;
    mManager.SetActiveNoteMarker(active);
}
