/*
 * Lets a user edit a scene's heading or title in place through the pane's own text field. Arm
 * waits on a one-shot timer, after which an active pane lets Activate lay the field over the area
 * and fill it with the stored text. Close runs Commit, which hands the field's text to StoreText
 * if it differs, and then ends the field. The heading and title areas supply the rectangle, the
 * stored text and the undoable store. An area keeps only the scene's index and looks the scene up
 * at each use, so the index must go on naming the same scene while an edit is open.
 */
#include "Common/ScenePanes/MQScenePaneArea.h"

#include "Common/ScenePanes/MQScenePane.h"

#include "Common/Editor/MQTelaTextEdit.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"
#include "Common/XMLFormat/MQSceneItemFonts.h"

#include "Common/Framework/MQUndoGroup.h"

#include "Common/Foundation/MQClock.h"
#include "Common/Foundation/MQEventSystem.h"
#include "Common/Foundation/MQPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"
#include "Common/Foundation/MQStringUtils.h"

MQScenePaneArea::~MQScenePaneArea() = default;

MQInactiveEditableArea::~MQInactiveEditableArea() = default;

// ---- Shared editing

MQScenePaneEditableArea::MQScenePaneEditableArea(MQScenePane* pane, std::int32_t sceneIndex,
                                                 const MQPoint& clickPoint, const MQFontSpec& font)
    : MQScenePaneArea(pane, sceneIndex), mClickPoint(clickPoint), mFont(font)
{
}

// An open edit is not committed here; Close has to run first for typed text to be stored.
MQScenePaneEditableArea::~MQScenePaneEditableArea()
{
    // The timer goes before the action it calls.
    mTimer.reset();
}

MQTelaTextEdit* MQScenePaneEditableArea::GetEdit() const
{
    return mPane != nullptr ? mPane->GetEdit() : nullptr;
}

MQSceneRef MQScenePaneEditableArea::GetScene() const
{
    return mPane != nullptr ? mPane->GetSceneHeading(mSceneIndex) : MQSceneRef();
}

// Multiplying before dividing keeps parts of a second when the ticks are integers: at 60 ticks a
// second, 30 ticks give 30 * 1000 / 60 = 500, where dividing first would give 0.
int MQScenePaneEditableArea::GetActivationDelay()
{
    // Milliseconds of the double-click interval, so a double click's first
    // click never starts an edit.
    return static_cast<int>(GetDoubleClickTicks() * 1000 / kMQTicksPerSecond);
}

void MQScenePaneEditableArea::Arm()
{
    // Arming again restarts the wait: the area lets go of its old timer before it asks for a new
    // one.
    mTimer.reset();
    mTimer = MQPeriodicActionFactory::Get().CreateOnceAfter(this, GetActivationDelay());
}

void MQScenePaneEditableArea::DoPeriodicAction()
{
    ActivateIfPaneActive();
}

void MQScenePaneEditableArea::ActivateIfPaneActive()
{
    // The pane is tested when the delay ends, not when it begins, so a start is dropped if the
    // pane has become inactive meanwhile.
    if (mPane != nullptr && mPane->IsPaneActive())
        Activate();
}

void MQScenePaneEditableArea::Activate()
{
    MQTelaTextEdit* edit = GetEdit();
    // GetEdit returns null without a pane, so passing this test also proves mPane non-null for the
    // use of it below.
    if (edit == nullptr)
        return;
    const MQRect rect = GetAreaRect();
    RevealRect(rect);
    edit->StartEditing(rect, MQString(GetStoredText()), GetEditFlag(), true);
    edit->SetFont(mFont);
    // The caret comes last, because the character under the click depends on the text and font set
    // above.
    edit->SetSelectionFromPoint(mPane->MapAreaPoint(mClickPoint));
}

std::int32_t MQScenePaneEditableArea::GetKind() const
{
    const MQTelaTextEdit* edit = GetEdit();
    return edit != nullptr && edit->IsActive() ? GetFieldKind() : kNone;
}

void MQScenePaneEditableArea::Reposition()
{
    MQTelaTextEdit* edit = GetEdit();
    if (edit == nullptr)
        return;
    const MQRect rect = GetAreaRect();
    RevealRect(rect);
    edit->MoveTo(rect);
}

std::string MQScenePaneEditableArea::GetEditText() const
{
    const MQTelaTextEdit* edit = GetEdit();
    return edit != nullptr ? edit->GetString() : std::string();
}

void MQScenePaneEditableArea::Commit()
{
    const MQTelaTextEdit* edit = GetEdit();
    // An area whose edit never started must store nothing, or text the field does not hold for
    // this scene could reach the script.
    if (edit == nullptr || !edit->IsActive())
        return;
    const std::string edited = GetEditText();
    // An unchanged text adds no undo step and causes no rebuild of the scene list.
    if (edited != GetStoredText())
        StoreText(edited);
}

void MQScenePaneEditableArea::Close()
{
    // Commit ignores an inactive field, so ending the edit first would lose the typed text.
    Commit();
    if (MQTelaTextEdit* edit = GetEdit())
        edit->EndEditing();
}

// ---- Heading

MQSceneHeadingEditableArea::MQSceneHeadingEditableArea(MQScenePane* pane, std::int32_t sceneIndex,
                                                       const MQPoint& clickPoint)
    : MQScenePaneEditableArea(pane, sceneIndex, clickPoint, GetSceneHeadingFont(pane->GetFontSpec(), false))
{
}

MQSceneHeadingEditableArea::~MQSceneHeadingEditableArea() = default;

MQRect MQSceneHeadingEditableArea::GetAreaRect()
{
    return mPane->GetHeadingRect(mSceneIndex);
}

// The text as stored: a heading typed in lower case is stored as typed
// and compared in capitals, so closing re-stores it in capitals.
std::string MQSceneHeadingEditableArea::GetStoredText() const
{
    const MQSceneRef scene = GetScene();
    // An empty reference has no text to read, and scene.text is dereferenced below.
    if (scene.IsEmpty())
        return std::string();
    return scene.text->GetText(MQRangeSpec(scene.text->ParagraphTextRangeAt(scene.position)), false, false).str();
}

std::string MQSceneHeadingEditableArea::GetEditText() const
{
    // The base class is named because a plain GetEditText would call this override again without
    // end.
    std::string text = MQScenePaneEditableArea::GetEditText();
    ToUpperRange(text.begin(), text.end());
    return text;
}

void MQSceneHeadingEditableArea::StoreText(const std::string& text)
{
    MQScript* script = mPane->GetScript();
    if (script == nullptr)
        return;
    // The group is opened on the script's text, since a heading is part of that text; a title is
    // recorded on the script itself.
    const MQUndoGroup group(&script->GetText(), kMQUndoSceneHeadingText, false);
    GetScene().SetHeadingText(text);
    script->RebuildSceneList();
}

void MQSceneHeadingEditableArea::RevealRect(const MQRect& rect)
{
    mPane->RevealAreaRect(rect);
}

// ---- Title

MQSceneTitleEditableArea::MQSceneTitleEditableArea(MQScenePane* pane, std::int32_t sceneIndex,
                                                   const MQPoint& clickPoint)
    : MQScenePaneEditableArea(pane, sceneIndex, clickPoint, GetSceneTitleFont(pane->GetFontSpec(), false))
{
}

MQSceneTitleEditableArea::~MQSceneTitleEditableArea() = default;

MQRect MQSceneTitleEditableArea::GetAreaRect()
{
    return mPane->GetTitleRect(mSceneIndex);
}

std::string MQSceneTitleEditableArea::GetStoredText() const
{
    return GetScene().GetTitle();
}

void MQSceneTitleEditableArea::StoreText(const std::string& text)
{
    MQScript* script = mPane->GetScript();
    if (script == nullptr)
        return;
    // The selected scenes are recorded with the edited one first: the
    // title record keeps the first scene's title, which must be this one.
    const MQSceneRef edited = GetScene();
    MQScript::SceneList refs{edited};
    for (const MQSceneRef& scene : mPane->GetSelectedScenes()) {
        // With scene 4 edited and scenes 2, 4 and 5 selected, the list becomes 4, 2, 5; the test
        // keeps the edited scene from being listed twice.
        if (!(scene == edited))
            refs.push_back(scene);
    }
    const MQUndoGroup group(script, kMQUndoSceneTitle, false);
    // Recorded before SetTitle, so that the record takes the old title and not the new one.
    script->RecordInUndoGroup(kMQUndoSceneTitle, &refs);
    edited.SetTitle(text);
    script->RebuildSceneList();
}

void MQSceneTitleEditableArea::RevealRect(const MQRect& rect)
{
    mPane->RevealAreaRect(rect);
}
