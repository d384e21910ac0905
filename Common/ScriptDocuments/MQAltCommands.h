// The alternate lines of a Dialogue paragraph: the version shown is in the
// text, the others are kept in the script's alternates store by id, and
// the paragraph's run lists them with the place the shown one belongs.
// Each command is offered to the text's command delegate and is one undo
// step; a refused one changes nothing.
#pragma once

#include "Common/ScriptDocuments/MQMarrowquillTelaUndo.h"
#include "Common/ScriptModel/MQAltManager.h"

#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>
#include <vector>

class MQSPText;

class MQSPParagraphRun;

// The run of the paragraph starting there, made when it has none: a
// Dialogue paragraph may get its first alternate.
MQSPParagraphRun& EnsureAltRun(MQSPText& text, std::int32_t paragraphStart);

// The paragraph's text without its return; the unset range unless it is Dialogue.
MQRange GetAltDialogueRange(const MQSPText& text, std::int32_t paragraphStart);

// Each takes the paragraph by its start; false when refused or not done.
// The shown version becomes an alternate and the paragraph empties.
bool AltsAddAlt(MQSPText& text, std::int32_t paragraphStart);
bool AltsNextAlt(MQSPText& text, std::int32_t paragraphStart);
bool AltsPrevAlt(MQSPText& text, std::int32_t paragraphStart);
// The shown version goes; a stored one takes its place.
bool AltsRemoveAlt(MQSPText& text, std::int32_t paragraphStart);
// Index 0 .. count, as the list of versions shows them.
bool AltsChooseAlt(MQSPText& text, std::int32_t paragraphStart, std::int32_t index);

// The script text's step plus the alternates store as it was.
class MQAltUndoObject : public MQMarrowquillTelaUndo {
public:
    MQAltUndoObject(std::int32_t type, MQSPText& text, const MQScriptStateRefs& state);

protected:
    void DidReplay() override;

private:
    MQAltManager& mAlts;
    std::vector<char> mStored;
};
