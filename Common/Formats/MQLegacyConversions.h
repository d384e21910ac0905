// What the records of older Marrowquill files become in today's document
// model. A record that places something outside the text (of the length
// given) is dropped and counted in dropped, so that the read tells of
// them once.
#pragma once

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQMacroObject.h"
#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQDualDialogueObject.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptModel/MQDeletionRun.h"
#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQNoteMarker.h"
#include "Common/ScriptModel/MQPageRun.h"
#include "Common/ScriptModel/MQRevisionObject.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Foundation/MQNameObject.h"

#include <cstdint>
#include <string>

class M4DocumentPref;
class M4FontPackObject;
class M4MoreContinued;
class M4PackObjectArray;
class M4PageLayout;
class M4HeaderText;
class MQRTText;
class MQSPText;
class MQTelaText;

// "Slug line" and "Paren" were the old names of Scene Heading and
// Parenthetical; any other name (other letter case included) is kept.
std::string MQLegacyElementName(const std::string& name);
// A key code's shortcut: high byte 0x46 marks a function key, numbered
// from 1 in files whose engine platform word (masked with 0x0FFFFF00) is
// 0x100 and given by its character in the others; else the character.
std::string MQLegacyShortcut(std::uint16_t code, std::uint32_t platformWord);
// From the element records (M4Element): a paginate-as index that names no
// other record of the array means none.
MQElementList MQConvertLegacyElements(const M4PackObjectArray& records, std::uint32_t platformWord);
// From the macro records (M4MacroName): exactly twenty get the keys of
// Ctrl+Alt (then Shift+Ctrl+Alt) with 1 to 9 and 0.
MQMacroList MQConvertLegacyMacros(const M4PackObjectArray& records);
// From the locked page records (M4LockedDataObject), ended by the
// terminator run; level indexes all 0 are numbered 0, 1, 2 ... A page
// starting outside the text (of that length) is dropped. None for no
// records: nothing was locked.
std::vector<MQPageRun> MQConvertLegacyLockedPages(const M4PackObjectArray& records, std::int32_t textLength,
                                                  std::int32_t& dropped);

// The default font (12, plain, black on white) with the record's family,
// size, style and colour.
MQFontSpec MQLegacyFont(const M4FontPackObject& record);
// From the paragraph records (M4ParDataObject): runs with their number,
// label, bookmark and kept value. A run reaching outside the text, or
// ending before it starts, is dropped.
std::vector<MQSPParagraphRun> MQConvertLegacyParagraphData(const M4PackObjectArray& records, std::int32_t textLength,
                                                           std::int32_t& dropped);
// From name records (M4NameObject): the SmartType characters (no actor),
// and the other lists' names (id -1).
std::vector<MQCharacter> MQConvertLegacyCharacters(const M4PackObjectArray& records);
std::vector<MQNameObject> MQConvertLegacyNames(const M4PackObjectArray& records);
// From the note type records (M4NoteMarker): the marker is the low byte,
// a signed character.
std::vector<MQNoteMarker> MQConvertLegacyNoteMarkers(const M4PackObjectArray& records);
// From the revision records (M4RevisionObject), each over a default set.
std::vector<MQRevisionObject> MQConvertLegacyRevisions(const M4PackObjectArray& records);
// The last three title page records (M4TitlePageObject) are the title,
// written-by and contact texts of a default title page; fewer than three
// leave the title page as it is.
void MQConvertLegacyTitlePage(const M4PackObjectArray& records, MQRTText& titlePage);
// Scene numbers, revision mark place, margins, leading, header flags and
// starting page from the page layout record.
void MQConvertLegacyPageLayout(const M4PageLayout& record, MQSPText& text);
// The script's settings with the record's font (its substitute), rules,
// texts and numbered flag; the automatic CONT'D option is kept.
MQMoreContinued MQConvertLegacyMoreContinued(const M4MoreContinued& record, const MQMoreContinued& current);
// Notes hidden, revision marks and mode, smart quotes, sentence breaks;
// the display at 100 percent.
void MQConvertLegacyDocumentPrefs(const M4DocumentPref& record, MQSPText& text);
// From the deletion records (M4DeletionDataObject): offset and revision id.
std::vector<MQDeletionRun> MQConvertLegacyDeletions(const M4PackObjectArray& records, std::int32_t textLength,
                                                    std::int32_t& dropped);
// From the dual dialogue records (M4DualDialogObject): the positions to
// rebuild them at.
std::vector<MQDualDialogueObject> MQConvertLegacyDualDialogues(const M4PackObjectArray& records,
                                                               std::int32_t textLength, std::int32_t& dropped);

// The deepest a ScriptNote is looked for inside other notes' texts.
inline constexpr int kMQLegacyNoteDepth = 8;
// Turns the ScriptNotes an older text keeps inline (and, first, those in
// their own texts) into today's inline notes of the script text (null:
// none). A note deeper than kMQLegacyNoteDepth, or whose text does not
// read, is removed and counted in dropped.
void MQConvertLegacyEmbeddedNotes(MQTelaText& text, MQSPText* script, std::int32_t& dropped, int depth = 1);
// The record's text, its header fields today's placeholders, indented a
// half inch further on both sides, becomes the script's header text.
void MQConvertLegacyHeaderText(M4HeaderText& record, MQSPText& text);
