// The script text's dual dialogue blocks and omitted scenes as a whole:
// expanding and collapsing them all, one block at a time through the
// command delegate, the Unomit prompt, the toggle's undo record and the
// page labels scenes show.
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQToggleDualDialogueCommand.h"

#include "Common/ScriptModel/MQRevisionMarkingSuspender.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/ScriptModel/MQRevisionMgr.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Foundation/MQNamedId.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQNullStreamObject.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringResourceMgr.h"

#include <cstddef>
#include <vector>

namespace {

// Undo group of restoring an omitted scene.
constexpr std::int32_t kUndoUnomit = 16;

std::string Entry(std::int32_t number)
{
    return MarrowquillString(number);
}

// A button title with its access key mark.
MQString ButtonTitle(std::int32_t number)
{
    std::string title(1, '&');
    title.append(Entry(number));
    return MQString(title);
}

} // namespace

void MQSPText::ExpandDualDialogues()
{
    // A filled list means the blocks are already expanded; a second pass would record places
    // twice.
    if (!mTextData.GetDualDialogues().empty())
        return;
    const MQRevisionMarkingSuspender marking(GetRevisionMgr());
    const MQRange selection = SelectionRange();
    for (std::int32_t at = 0; at < GetTextLength(); at += 2) {
        if (FindEmbeddedRef(0, at, kMQEmbedDualDialogue).IsEmpty())
            break;
        mTextData.GetDualDialogues().emplace_back(at);
    }
    BeginNoDraw();
    // From the last block up: the earlier recorded positions stay valid.
    for (auto it = mTextData.GetDualDialogues().rbegin(); it != mTextData.GetDualDialogues().rend(); ++it) {
        // With blocks at 10 and 40, the one at 40 is expanded first, so its change of length
        // cannot shift the 10 still to come.
        const std::int32_t at = it->GetPosition();
        MQEmbeddedDualDialogue block(this, GetEmbeddedRefAt(at).GetEngineEmbed());
        ExpandDualDialogue(block, MQRangeSpec(at));
    }
    SetSelection(MQRangeSpec(selection), 0);
    EndNoDraw(0);
}

// Rebuilds each recorded block from its paragraphs in ascending order, the reverse of
// ExpandDualDialogues, then empties the list so that a later expansion can run again.
void MQSPText::CollapseDualDialogues()
{
    const MQRevisionMarkingSuspender marking(GetRevisionMgr());
    const MQRange selection = SelectionRange();
    BeginNoDraw();
    // From the first up: each collapse gives the later ones back their places.
    // A failure keeps those not yet rebuilt recorded, at places still right,
    // for a later collapse.
    std::vector<MQDualDialogueObject>& recorded = mTextData.GetDualDialogues();
    // Counts finished collapses only. If the third of five throws, rebuilt is 2: the first two
    // entries are erased and three stay recorded.
    std::size_t rebuilt = 0;
    try {
        for (; rebuilt < recorded.size(); ++rebuilt)
            CollapseDualDialogueAt(MQRangeSpec(recorded[rebuilt].GetPosition()));
    } catch (...) {
        recorded.erase(recorded.begin(), recorded.begin() + static_cast<std::ptrdiff_t>(rebuilt));
        // BeginNoDraw has to be balanced on this path too, before the exception leaves.
        EndNoDraw(0);
        throw;
    }
    recorded.clear();
    EndNoDraw(0);
    PaginateTo(MQTextPosition(SelectionRange().end));
    SetSelection(MQRangeSpec(selection), 0);
    MQNotificationCenter::GetInstance().PostNotification(MQString(MQNotificationNames::kScrollPositionChanged),
                                                         static_cast<MQTextInterface*>(this));
}

// The edit runs inside Offer, and result stays -1 when Offer does not run it. The lambda captures
// locals by reference, so it has to run before this method returns.
std::int32_t MQSPText::ExpandDualDialogue(MQEmbeddedDualDialogue& block, const MQRangeSpec& position)
{
    // The token carries a plain offset, so the spec is resolved before the edit can change what it
    // refers to.
    const int at = ResolveRange(position).start;
    MQSPTextDelegateToken<MQEmbeddedDualDialogue&, int> token(*this, "ExpandDualDialogue", kOfferedFlag, block, at);
    std::int32_t result = -1;
    Offer(token, [&] { result = block.Expand(position); });
    return result;
}

std::int32_t MQSPText::CollapseDualDialogueAt(const MQRangeSpec& position)
{
    const int at = ResolveRange(position).start;
    MQSPTextIntToken token(*this, "InsertDualDialogue", kOfferedFlag, at);
    std::int32_t result = -1;
    Offer(token, [&] {
        MQEmbeddedDualDialogue block(this);
        result = block.CreateFromParagraphs(position);
    });
    return result;
}

// Asks first and acts on the answer: 2 restores the scene, 1 shows its omitted text, and anything
// else leaves the script as it was.
void MQSPText::Unomit(const MQRangeSpec& position)
{
    const std::int32_t at = ResolveRange(position).start;
    const int answer = ShowCustomAlert(MQString("Unomit"), MQString(Entry(281)), MQString(),
                                       ButtonTitle(267), ButtonTitle(268), MQString(Entry(69)));
    if (answer == 2) {
        // The index lookup below relies on the scene list, so the list is rebuilt first; a stale
        // one could lead to another scene.
        mScript->RebuildSceneList();
        MQUndoGroup group(this, kUndoUnomit, false);
        const MQSceneRef scene = mScript->GetSceneHeading(mScript->GetSceneIndexAt(at));
        scene.Unomit();
    } else if (answer == 1) {
        ShowOmittedSceneText(at);
    }
}

// Expanded places can still be recorded once the base class has finished reading; those blocks are
// rebuilt then. An empty list skips the collapse, which would otherwise repaginate and post a
// scroll notification.
void MQSPText::DidRead()
{
    MQMultiPageText::DidRead();
    if (!mTextData.GetDualDialogues().empty())
        CollapseDualDialogues();
}

void MQSPText::ShowOmittedSceneText(std::int32_t position)
{
    GetScriptNoteMgr().ShowOmittedSceneText(position);
}

void MQSPText::ReleaseScriptNoteHelper()
{
    GetScriptNoteMgr().CloseNoteWindow();
}

void MQSPText::SetActive(bool active)
{
    // Open note text is committed before the base class handles the deactivation; activation
    // touches no note.
    if (!active)
        GetScriptNoteMgr().CommitNoteWindow();
    MQMultiPageText::SetActive(active);
}


