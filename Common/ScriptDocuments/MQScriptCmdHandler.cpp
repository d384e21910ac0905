// The scene panes' clipboard commands.
#include "Common/ScriptDocuments/MQScriptCmdHandler.h"

#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSceneCopyScrap.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaScrapText.h"

#include "Common/Framework/MQClipboard.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQInputResult.h"
#include "Common/Framework/NumberRangeFilter.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"

#include <cstdlib>
#include <memory>
#include <string>

void MQTitleOpenUndoGroup(MQSPText& text, const char* title)
{
    if (MQUndoMgr* undo = text.GetUndoMgr(); undo && undo->GetOpenGroup())
        undo->GetOpenGroup()->SetTitle(MQString(title));
}

MQScriptCmdHandler::MQScriptCmdHandler(MQScript& script)
    : MQTelaCmdHandler(script.GetTextInterface()), mScript(script)
{
}

MQScriptCmdHandler::~MQScriptCmdHandler() = default;

MQTelaText* MQScriptCmdHandler::GetTelaText() const
{
    return &mScript.GetText();
}

void MQScriptCmdHandler::CopyScenes(const std::vector<MQSceneRef>& scenes)
{
    // Each scene's text is copied once, into the scene scrap; the plain
    // copy is made of those texts, once the scrap is written.
    MQSceneCopyScrap scrap(mScript, scenes);
    const std::unique_ptr<MQMemObject> scenesData =
        scrap.GetSceneCount() > 0 ? MQClipboard::ObjectData(scrap) : nullptr;
    // The scenes' text one after the other, in the order given.
    const std::unique_ptr<MQTelaText> all = scrap.TakeJoinedText();
    const std::int32_t general = MQClipboardImp::kGeneralPasteboard;
    MQClipboard::Clear(general);
    if (all) {
        const std::unique_ptr<MQTelaScrapText> textScrap = all->CopyToScrap(MQDocumentRangeSpec());
        if (textScrap && textScrap->GetContent())
            MQClipboard::PutObject(MQClipboard::EngineScrapDataType(), *textScrap, general);
        MQClipboard::PutString(all->GetText(MQDocumentRangeSpec(), true, true).str(), general);
    }
    if (scenesData)
        MQClipboard::PutData(MQSceneCopyScrap::ClipboardType(), *scenesData, general);
}

void MQScriptCmdHandler::ClearScenes(const std::vector<MQSceneRef>& scenes)
{
    MQSPText& text = mScript.GetText();
    const MQUndoGroup group(&text, kMQUndoClearScenes, false);
    MQTitleOpenUndoGroup(text, "Clear");
    mScript.DeleteScenes(scenes);
}

void MQScriptCmdHandler::CutScenes(const std::vector<MQSceneRef>& scenes)
{
    MQSPText& text = mScript.GetText();
    const MQUndoGroup group(&text, kMQUndoCutScenes, false);
    MQTitleOpenUndoGroup(text, "Cut");
    CopyScenes(scenes);
    mScript.DeleteScenes(scenes);
}

bool MQScriptCmdHandler::PasteScenes(std::int32_t index)
{
    // A damaged scrap is refused before the group opens.
    std::unique_ptr<MQSceneCopyScrap> scrap = MQSceneCopyScrap::ReadFromClipboard();
    if (!scrap)
        return false;
    MQSPText& text = mScript.GetText();
    const MQUndoGroup group(&text, kMQUndoPasteScenes, false);
    MQTitleOpenUndoGroup(text, "Paste");
    // The paste rebuilds the scene list whole itself.
    mScript.PasteScenes(*scrap, index + 1);
    return true;
}

bool MQTargetScriptLengthCommand::Execute()
{
    const std::string title = "Target Script Length";
    NumberRangeFilter filter({1, 1000000});
    const MQInputResult answer =
        ShowInputDialog(MQString("Enter " + title), MQString(title),
                        MQString(std::to_string(mScript.GetTargetScriptLength())), MQString("OK"), filter);
    if (answer.GetButton() == MQInputResult::kConfirmed && !answer.GetText().str().empty()) {
        const std::int32_t pages = std::atoi(answer.GetText().str().c_str());
        if (pages != mScript.GetTargetScriptLength())
            mScript.SetTargetScriptLength(pages);
    }
    return true;
}

bool RunTargetScriptLengthCommand(MQScript& script)
{
    return MQTargetScriptLengthCommand(script).Execute();
}

double StoryMapZoomForCommand(std::int32_t command)
{
    static constexpr double kLevels[] = {25.0, 50.0, 100.0, 200.0, 300.0, 400.0};
    constexpr std::int32_t kFirst = 13130;
    if (command < kFirst || command >= kFirst + 6)
        return 0.0;
    return kLevels[command - kFirst];
}

void SetStoryMapZoom(MQDisplayBoard& board, std::int32_t command)
{
    if (const double zoom = StoryMapZoomForCommand(command); zoom > 0.0)
        board.SetZoomLevel(zoom);
}

void UpdateStoryMapZoomItem(const MQDisplayBoard& board, const MQCommandUIObject& item)
{
    item.SetEnabled(true);
    const double zoom = StoryMapZoomForCommand(static_cast<std::int32_t>(item.GetTag()));
    item.SetChecked(zoom > 0.0 && board.GetZoomLevel() == zoom);
}
