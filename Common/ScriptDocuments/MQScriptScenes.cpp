// The script's scene commands: whole scenes appended, inserted, deleted,
// and moved through the clipboard by the scene panes.
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSceneCopyScrap.h"
#include "Common/ScriptDocuments/MQScriptCmdHandler.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Foundation/MQString.h"

#include <algorithm>
#include <optional>
#include <random>
#include <set>

namespace {

// A new scene is one undo step of its own, or part of the command around it.
// The step is the text's own record: the return and the element change are
// kept in it (a titled group alone keeps nothing the text does).
class NewSceneStep {
public:
    explicit NewSceneStep(MQSPText& text)
        : mOuter(text.GetUndoMgr() != nullptr && text.GetUndoMgr()->GetOpenGroup() != nullptr),
          mGroup(&text, kMQUndoNewScene, false)
    {
        if (!mOuter)
            MQTitleOpenUndoGroup(text, "New Scene");
    }

private:
    bool mOuter;
    MQUndoGroup mGroup;
};

// A return at the offset; the paragraph at heading becomes an empty Scene
// Heading with the caret in it.
void InsertHeading(MQScript& script, std::int32_t at, std::int32_t heading)
{
    MQSPText& text = script.GetText();
    text.InsertTextAt(MQString("\r"), MQRangeSpec(at), false, 0);
    heading = std::min(heading, text.GetTextLength());
    text.SetSelection(MQRangeSpec(heading), 1);
    script.ApplyElementType(MQElement::kSceneHeadingType, MQRangeSpec(heading), false, true);
}

} // namespace

void MQScript::ParagraphStyleChanged(std::int32_t oldSheet, std::int32_t newSheet)
{
    if (oldSheet == newSheet)
        return;
    for (const std::int32_t sheet : {oldSheet, newSheet}) {
        const MQElement* element = GetElementOfParagraphSheet(sheet);
        const std::int32_t type = element != nullptr ? element->GetType() : MQElement::kInvalidType;
        if (type == MQElement::kSceneHeadingType || type == MQElement::kCharacterType)
            mSceneListDirty = true;
    }
}

void MQScript::AppendScene()
{
    UpdateSceneList();
    MQSPText& text = *mText;
    const NewSceneStep step(text);
    std::int32_t at = text.GetTextLength();
    if (!mSceneList.empty())
        at = mSceneList.back().GetRange().end;
    text.SetSelection(MQRangeSpec(at), 1);
    // The new paragraph is the one after the return.
    InsertHeading(*this, at, at + 1);
    mSceneListDirty = true;
    UpdateSceneList();
}

void MQScript::InsertSceneAfter(std::int32_t index)
{
    UpdateSceneList();
    const MQSceneRef scene = GetSceneHeading(index);
    if (scene.IsEmpty()) {
        AppendScene();
        return;
    }
    MQSPText& text = *mText;
    const NewSceneStep step(text);
    const MQRange range = scene.GetRange();
    const std::int32_t at = range.start;
    if (range.end <= range.start) {
        // The return goes in front of the run's paragraph: the run moves on
        // with the old heading.
        if (MQSPParagraphRun* run = scene.GetOrCreateParagraphRun())
            run->SetRange(MQRange{run->GetRange().start + 1, run->GetRange().end + 1});
    }
    InsertHeading(*this, at, at);
    mSceneListDirty = true;
    UpdateSceneList();
}

void MQScript::DeleteScene(std::int32_t index)
{
    UpdateSceneList();
    const MQSceneRef scene = GetSceneHeading(index);
    if (scene.IsEmpty())
        return;
    MQSPText& text = *mText;
    {
        const MQTextUpdateGuard guard(&text, false);
        MQRange range = scene.GetRange();
        mDeletionMgr.RemoveDeletionsInRange(MQDeletionMgr::kAnyRevision, range);
        if (index == GetSceneCount() - 1) {
            // The return before the scene goes too; the previous heading's
            // data is put back afterwards, whatever the join did to it.
            std::optional<MQSPParagraphRun> previous;
            MQSceneRef before;
            if (index > 0) {
                before = GetSceneHeading(index - 1);
                if (const MQSPParagraphRun* run = before.GetParagraphRun())
                    previous = *run;
            }
            // Text before a first scene ends the text as it did before the
            // scene came, with no empty heading left after it.
            if (range.start > 0)
                --range.start;
            text.DeleteRange(MQRangeSpec(range));
            if (previous) {
                MQSPParagraphRun* run = before.GetOrCreateParagraphRun();
                const MQRange kept = run->GetRange();
                *run = *previous;
                run->SetRange(kept);
            }
        } else if (range.end > range.start) {
            text.DeleteRange(MQRangeSpec(range));
        }
    }
    mSceneListDirty = true;
    UpdateSceneList();
}

void MQScript::DeleteScenes(const SceneList& scenes)
{
    UpdateSceneList();
    std::set<std::int32_t> indexes;
    for (const MQSceneRef& scene : scenes) {
        const std::int32_t index = FindSceneIndex(scene);
        if (index < GetSceneCount())
            indexes.insert(index);
    }
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        DeleteScene(*it);
}

void MQScript::PasteScenes(MQSceneCopyScrap& scrap, std::int32_t index)
{
    scrap.PasteInto(*this, index);
}

void MQScript::ClearScenes(const SceneList& scenes)
{
    MQScriptCmdHandler(*this).ClearScenes(scenes);
}

void MQScript::CopyScenes(const SceneList& scenes)
{
    MQScriptCmdHandler(*this).CopyScenes(scenes);
}

void MQScript::CutScenes(const SceneList& scenes)
{
    MQScriptCmdHandler(*this).CutScenes(scenes);
}

bool MQScript::PasteScenesFromClipboard(std::int32_t index)
{
    return MQScriptCmdHandler(*this).PasteScenes(index);
}

MQUndoMgr* MQScript::GetUndoMgr()
{
    return mText->GetUndoMgr();
}

std::unique_ptr<MQUndoObject> MQScript::NewUndoObject(std::int32_t changeType)
{
    if (std::unique_ptr<MQUndoObject> record = CreateScriptUndoObject(changeType, this))
        return record;
    return mText->NewUndoObject(changeType);
}

std::int32_t MQScript::MakeSceneScrapId()
{
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::int32_t> ids(0, 0x7fffffff);
    return ids(generator);
}

std::int32_t MQScript::FindSceneIndex(const MQSceneRef& scene) const
{
    const auto it = std::find(mSceneList.begin(), mSceneList.end(), scene);
    return static_cast<std::int32_t>(it - mSceneList.begin());
}
