/*
 * Keeps one text object for the life of the window and refills it with a copy of the embedded
 * object's text. Show and Reload both end in TakeObjectText, which sets up the copy and then
 * records the engine's change count; a later edit shows as a count that differs from it.
 */
#include "Common/ScriptModel/MQScriptNoteWindow.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQSpellCheck.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"

#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQFontDesc.h"

#include <utility>

namespace {

// The window shows its text as plain prose: every line with the record's
// default format, whatever element each paragraph is. The paragraphs keep
// their own formats for the script.
TeParInfo* LayOutWithDefaultFormat(TeMemRef, TeParInfo* formats, TeParInfo*, std::int32_t)
{
    return formats;
}

} // namespace

MQScriptNoteWindow::MQScriptNoteWindow() : mText(std::make_shared<MQTelaText>(nullptr, nullptr)) {}

MQScriptNoteWindow::~MQScriptNoteWindow() = default;

void MQScriptNoteWindow::Show(MQScriptNoteMgr* manager, std::shared_ptr<MQEmbeddedTextRef> object,
                              const MQRect& anchor)
{
    mManager = manager;
    mObject = std::move(object);
    // A null object is stored all the same, but frame and text stay as they were.
    if (!mObject)
        return;
    MQRect frame = mObject->GetFrame();
    // With the anchor at (100, 50), the fallback frame is (120, 50, 300, 200).
    if (frame.IsEmpty() || IsFrameObscured(frame))
        frame = MQRect(anchor.origin.x + 20, anchor.origin.y, kDefaultWidth, kDefaultHeight);
    SetFrame(frame);
    TakeObjectText();
}

bool MQScriptNoteWindow::IsFrameObscured(const MQRect&) const
{
    return false;
}

void MQScriptNoteWindow::TakeObjectText()
{
    mText->Assign(*mObject->GetText());
    mObjectPage = mText->GetPageRect();
    if (mText->GetTextLength() == 0) {
        if (MQApp* app = MQApp::Instance())
            mText->ApplyFontDesc(MQFontDesc::FromName(app->GetDefaultFontName().str()),
                                 MQRangeSpec(mText->DocumentRange()), false);
    }
    mText->SetFloatingWindowText(true);
    const TeMemRef record = mText->GetEngineRef();
    TeHookSet hooks{};
    // Read first, so that writing the set back changes the paragraph format hook alone.
    TeGetHooks(record, hooks);
    hooks.procs[kTeHookParFormat] = TeProcTable::Register<TeParFormatHook>(LayOutWithDefaultFormat);
    TeSetHooks(record, hooks, true);
    mText->SetScrollerOption(false);
    // Made once: it holds a raw pointer to the text, which stays valid because later calls assign
    // into the same object.
    if (!mSpellChecker) {
        auto policy = std::make_shared<MQIgnoreUncapPolicy>();
        policy->SetIgnoresUncapitalized(true);
        mSpellChecker = std::make_shared<MQTelaTextSpellMgr>(mText.get(), std::move(policy));
    }
    // Comes last, so that nothing the setup does to the text counts as the writer's edit.
    MarkTextCommitted();
}

bool MQScriptNoteWindow::IsTextEdited() const
{
    return TeGetChangeCount(mText->GetEngineRef()) != mCommittedChanges;
}

void MQScriptNoteWindow::MarkTextCommitted()
{
    mCommittedChanges = TeGetChangeCount(mText->GetEngineRef());
}

void MQScriptNoteWindow::Reload(std::shared_ptr<MQEmbeddedTextRef> object)
{
    // Unlike Show, a null object here leaves the current one in place.
    if (!object)
        return;
    mObject = std::move(object);
    TakeObjectText();
}
