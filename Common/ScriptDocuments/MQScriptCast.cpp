// The script's scene casts: rebuilt lazily after changes, merged when a
// scene heading stops being one.
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Navigator/MQScriptCast.h"

#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <utility>

namespace {

// The run of the paragraph that starts at the offset; made when asked.
MQSPParagraphRun* RunOfParagraph(MQSPText& text, std::int32_t start, bool create)
{
    MQSPParagraphDataMgr& data = text.GetSPParagraphDataMgr();
    MQSPParagraphRun* run = data.FindRun(MQTextPosition(start));
    if (run && run->GetRange().start == start)
        return run;
    if (!create)
        return nullptr;
    run = data.AddRunAt(MQTextPosition(start));
    run->SetRange(text.ParagraphRangeAt(start));
    return run;
}

} // namespace

void MQScript::UpdateCustomCastOrder(const MQCastEntryList& castList)
{
    if (mCastListSortOrder != kCustomCastOrder)
        return;
    mCustomCastOrder.clear();
    for (const MQCastEntry& entry : castList)
        mCustomCastOrder.push_back(entry.name);
}

void MQScript::SortCast(MQCastEntryList& list) const
{
    if (mCastListSortOrder == kCustomCastOrder)
        SortCastListByOrder(list, mCustomCastOrder);
    else
        SortCastList(list, mCastListSortOrder);
}

MQCastEntryList MQScript::GetCastList(const MQSceneRef& scene) const
{
    if (scene.IsEmpty())
        return MQCastEntryList();
    const MQSPParagraphRun* run = RunOfParagraph(*mText, scene.position, false);
    return run ? run->GetCastList() : MQCastEntryList();
}

void MQScript::RebuildCastList(const MQSceneRef& scene)
{
    MQSPText& text = *mText;
    const std::int32_t length = text.GetTextLength();
    if (scene.IsEmpty() || scene.position < 0 || scene.position > length)
        return;
    RunOfParagraph(text, scene.position, true);
    MQCastEntryList cast = MQScriptCast(this).GetSceneCast(MQSceneRef{scene.position, &text});
    SortCast(cast);
    MQSPParagraphRun* run = RunOfParagraph(text, scene.position, true);
    run->SetCastList(cast);
    run->SetCastListBuilt(true);
    ++mCastRebuilds;
}

void MQScript::RefreshChangedScenes()
{
    if (mSceneListDirty)
        UpdateSceneList();
    if (mChangedFirst != -2 || mChangedLast != -2)
        RebuildPendingCasts();
}

void MQScript::RenameCharacterColumn(const std::string& oldName, const std::string& newName)
{
    std::string upper = newName;
    ToUpperRange(upper.begin(), upper.end());
    for (MQCharacterColumn& column : mCharacterColumns)
        if (!column.columnType.empty() && column.name == oldName)
            column.name = upper;
}

void MQScript::RefreshSceneParagraphs()
{
    for (const MQSceneRef& scene : mSceneList)
        RebuildCastList(scene);
}

void MQScript::RebuildPendingCasts()
{
    if (mChangedFirst == -1 || mChangedLast == -1) {
        UpdateSceneList();
        RefreshSceneParagraphs();
    } else if (mChangedFirst >= 0 && mChangedLast >= 0) {
        // A stretch at the very end still names the last scene.
        const std::int32_t length = mText->GetTextLength();
        const std::int32_t from = std::clamp(std::min(mChangedFirst, mChangedLast), 0, std::max(0, length - 1));
        const std::int32_t to = std::max({mChangedFirst, mChangedLast, from + 1});
        for (const MQSceneRef& scene : BuildSceneList(MQRangeSpec(from, to)))
            RebuildCastList(scene);
    } else {
        // Half a stretch: the scene list rebuild completes it.
        return;
    }
    mChangedFirst = -2;
    mChangedLast = -2;
    // The next change starts a new stretch, even one made before the
    // scene list was rebuilt at idle.
    mChangeArmed = true;
}

void MQScript::DoPeriodicAction()
{
    if (mChangedFirst != -2 || mChangedLast != -2)
        RebuildPendingCasts();
    if (mNavigatorRefreshPending) {
        mNavigatorRefreshPending = false;
        MQNotificationCenter::GetInstance().PostNotification(MQString(kMQGeneralRefreshNavigatorNotification), this);
    }
}

bool MQScript::HasPendingWork() const
{
    return mChangedFirst != -2 || mChangedLast != -2 || mNavigatorRefreshPending;
}

void MQScript::MergeCastLists(std::int32_t targetHeading, std::int32_t sourceHeading)
{
    // A copy: making the target's run may move the source's in the run vector.
    if (const MQSPParagraphRun* source = RunOfParagraph(*mText, sourceHeading, false))
        MergeCastInto(targetHeading, MQCastEntryList(source->GetCastList()));
}

void MQScript::MergeCastInto(std::int32_t targetHeading, const MQCastEntryList& source)
{
    MQSPParagraphRun* target = RunOfParagraph(*mText, targetHeading, true);
    MQCastEntryList merged = target->GetCastList();
    for (MQCastEntry entry : source) {
        ToUpperRange(entry.name.begin(), entry.name.end());
        const auto it = std::find(merged.begin(), merged.end(), entry.name);
        if (it == merged.end()) {
            merged.push_back(entry);
            continue;
        }
        it->arcBeat = it->arcBeat.empty() ? entry.arcBeat : it->arcBeat + "\r\r" + entry.arcBeat;
        it->speaking = it->speaking || entry.speaking;
    }
    target->SetCastList(merged);
}

void MQScript::MergeCastIntoPreviousScene(std::int32_t headingStart)
{
    if (headingStart > 0) {
        const std::int32_t previous = SceneStartAt(headingStart - 1);
        if (GetElementTypeAt(MQRangeSpec(previous)) == MQElement::kSceneHeadingType)
            MergeCastLists(previous, headingStart);
    }
    if (MQSPParagraphRun* own = RunOfParagraph(*mText, headingStart, false))
        own->SetCastList(MQCastEntryList());
}

// The runs still have their places before the removal; the text is already
// without the removed stretch. Of the headings whose runs start inside the
// stretch, the last one is the one a join can leave behind.
void MQScript::HandleTextRemoved(std::int32_t position, std::int32_t delta)
{
    mRemovedHeadingCast.reset();
    if (delta >= 0)
        return;
    const std::int32_t end = position - delta;
    const MQSPParagraphRun* last = nullptr;
    // Runs are in text order: only those starting in the stretch are read.
    const std::vector<MQSPParagraphRun>& runs = std::as_const(mText->GetSPParagraphDataMgr()).GetRuns();
    const auto first = std::lower_bound(runs.begin(), runs.end(), position, [](const MQSPParagraphRun& run, std::int32_t at) {
        return run.GetRange().start < at;
    });
    for (auto it = first; it != runs.end(); ++it) {
        const MQSPParagraphRun& run = *it;
        const MQRange r = run.GetRange();
        if (r.start > end)
            break;
        // A heading that only lost its first characters still starts there.
        if ((r.start == position && r.end > end) || run.IsEmptyRanged())
            continue;
        if (!run.GetCastList().empty())
            last = &run;
    }
    if (last)
        mRemovedHeadingCast = last->GetCastList();
}

void MQScript::FinishTextRemoved(std::int32_t position)
{
    if (!mRemovedHeadingCast)
        return;
    const MQCastEntryList cast = std::move(*mRemovedHeadingCast);
    mRemovedHeadingCast.reset();
    MQSPText& text = *mText;
    const std::int32_t length = text.GetTextLength();
    const std::int32_t at = std::clamp(position, 0, length);
    const std::int32_t paragraph = text.ParagraphRangeAt(at).start;
    const bool heading = GetElementTypeAt(MQRangeSpec(paragraph)) == MQElement::kSceneHeadingType;
    // Nothing of the scene is left after the stretch, or a heading starts
    // right there: no text changed scenes.
    if (at >= length || (paragraph == at && heading))
        return;
    // A heading's run joined into another paragraph keeps no scene data.
    if (MQSPParagraphRun* run = RunOfParagraph(text, paragraph, false); run && !heading) {
        run->SetCastList(MQCastEntryList());
        run->SetSummary(std::string());
        run->SetTitle(std::string());
        run->SetColorIndex(-1);
        run->SetNumber(std::string());
    }
    std::int32_t target = paragraph;
    while (GetElementTypeAt(MQRangeSpec(target)) != MQElement::kSceneHeadingType) {
        if (target == 0)
            return;
        target = text.ParagraphRangeAt(target - 1).start;
    }
    MergeCastInto(target, cast);
}
