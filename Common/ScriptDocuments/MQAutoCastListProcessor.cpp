// The cast list paragraphs of a script kept up to date.
#include "Common/ScriptDocuments/MQAutoCastListProcessor.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQStyleSheetID.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeRun.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::int32_t kUndoCastList = 16;
constexpr std::int32_t kCharactersPerTick = 20000;

} // namespace

MQAutoCastListProcessor::MQAutoCastListProcessor(MQScript& script)
    : MQTextProcessor(script.GetTextInterface(), true), mScript(script)
{
    SetVisibleOnly(false);
    SetStepSize(kCharactersPerTick);
    if (MQPeriodicActionFactory* timers = MQPeriodicActionFactory::GetInstance())
        mInvoker = timers->CreateAtRate(this, 2.0);
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    for (const char* name : {kMQScenePropertiesChanged, kMQElementChangedNotification,
                             kMQCastListSortOrderChangedNotification})
        center.AddObserver(this, MQString(name), &script);
}

MQAutoCastListProcessor::~MQAutoCastListProcessor()
{
    MQNotificationCenter::GetInstance().RemoveObserver(this, MQString(), nullptr);
}

void MQAutoCastListProcessor::Notify(const MQNotification& notification)
{
    if (mScript.GetSceneCount() == 0)
        return;
    const MQString& name = notification.GetName();
    if (name == kMQCastListSortOrderChangedNotification) {
        AddRange(GetDocumentRange(), false);
    } else if (name == kMQScenePropertiesChanged || name == kMQElementChangedNotification) {
        // A new empty paragraph's element names no one.
        if (name == kMQElementChangedNotification && notification.GetParameter() == kMQElementChangeOfEmptyParagraphs)
            return;
        // A caret still names the scene it stands in.
        MQRange selection = GetSelectionRange();
        selection.end = std::max(selection.end, selection.start + 1);
        const MQScript::SceneList scenes = mScript.BuildSceneList(MQRangeSpec(selection));
        if (!scenes.empty())
            AddRange(scenes.front().GetRange(), false);
    }
}

void MQAutoCastListProcessor::AddRange(const MQRange& range, bool priority)
{
    if (mStepping || mScript.GetSceneCount() == 0)
        return;
    // Whole scenes by the scene list's heading offsets, without walking
    // their paragraphs: this runs on every edit. The list may lag the edit,
    // so the range itself always stays inside.
    const std::int32_t length = GetDocumentRange().end;
    const std::int32_t count = mScript.GetSceneCount();
    MQRange widened{std::clamp(range.start, 0, length), std::clamp(range.end, 0, length)};
    const std::int32_t first = mScript.GetSceneIndexAt(widened.start);
    const std::int32_t last = mScript.GetSceneIndexAt(widened.end);
    if (first >= 0 && first < count)
        widened.start = std::min(widened.start, mScript.GetSceneHeading(first).GetOffset());
    if (last >= 0 && last < count) {
        const std::int32_t next = last + 1 < count ? mScript.GetSceneHeading(last + 1).GetOffset() : length;
        widened.end = std::clamp(next, widened.end, length);
    }
    if (FindCastListParagraph(widened) >= 0)
        MQTextProcessor::AddRange(widened, priority);
}

bool MQAutoCastListProcessor::HasPendingWork() const
{
    if (mScript.GetSceneCount() == 0 || FindCastListParagraph(GetDocumentRange()) < 0)
        return false;
    return MQTextProcessor::HasPendingWork();
}

void MQAutoCastListProcessor::ProcessStep(std::int32_t budget)
{
    // The pass reads the scene list and never rebuilds it itself, except
    // after it changed a paragraph.
    if (!mScript.GetText().IsActive() || mScript.IsSceneListDirty())
        return;
    // After an undo the steps to redo hold the text as it is now: an edit
    // would take their redo away. The pass waits for the writer's next edit.
    if (const MQUndoMgr* undo = mScript.GetText().GetUndoMgr(); undo != nullptr && undo->CanRedo())
        return;
    mStepping = true;
    try {
        MQTextProcessor::ProcessStep(budget);
    } catch (...) {
        mStepping = false;
        throw;
    }
    mStepping = false;
}

bool MQAutoCastListProcessor::IsEditOfInterest(std::int32_t offset, std::int32_t delta) const
{
    if (delta <= 0)
        return true;
    const MQSPText& text = mScript.GetText();
    const MQElement* castList = FindElementByName(mScript.GetElements().GetItems(), MQElement::kCastListName);
    if (castList == nullptr)
        return false;
    // The elements of the inserted text's paragraphs, by the engine's
    // paragraph format runs.
    const std::int32_t length = text.GetTextLength();
    const TeMemRef runs = TeRecordOf(text.GetEngineRef()).par_runs;
    const TeRunView view(runs);
    const std::int32_t last = TeFindRun(runs, std::clamp(offset + delta, 0, length));
    std::vector<std::int32_t> types;
    for (std::int32_t i = TeFindRun(runs, std::clamp(offset, 0, length)); i >= 0 && i <= last; ++i) {
        const std::int32_t type = mScript.ElementTypeOfFormat(view.Index(i), types);
        if (type == MQElement::kCharacterType || type == MQElement::kSceneHeadingType || type == castList->GetType()
            || type == MQElement::kInvalidType)
            return true;
    }
    return false;
}

std::int32_t MQAutoCastListProcessor::FindCastListParagraph(const MQRange& range) const
{
    const MQSPText& text = mScript.GetText();
    const MQElement* castList = FindElementByName(mScript.GetElements().GetItems(), MQElement::kCastListName);
    if (castList == nullptr)
        return -1;
    const std::int32_t length = text.GetTextLength();
    const std::int32_t from = text.ParagraphRangeAt(std::clamp(range.start, 0, length)).start;
    // By the engine's paragraph runs, not paragraph by paragraph.
    // Runs on every edit: the search stops at the range's end.
    const std::int32_t found = text.FindNextParagraphWithStyle(MQStyleSheetID(0, ParagraphSheetOf(*castList)), false,
                                                               MQStyleSheetID(), nullptr, from,
                                                               std::clamp(range.end + 1, 0, length));
    return found >= 0 && found <= range.end ? found : -1;
}

std::string MQAutoCastListProcessor::BuildCastListText(std::int32_t castListOffset)
{
    // The heading is looked up in the text: the scene list is rebuilt only
    // after the pass, and a rewritten paragraph moved the scenes after it.
    const std::int32_t heading = mScript.GetText().GetSceneNumberMgr().FindSceneHeadingParagraph(castListOffset);
    if (heading < 0)
        return std::string();
    const MQSceneRef scene = MQSceneRef::Make(mScript.GetTextInterface(), heading);
    if (scene.IsEmpty())
        return std::string();
    mScript.RebuildCastList(scene);
    const MQCastEntryList cast = mScript.GetCastList(scene);
    if (cast.empty())
        return std::string();
    std::string out = "(";
    for (const MQCastEntry& entry : cast) {
        if (out.size() > 1)
            out += ", ";
        out += entry.name;
    }
    return out + ")";
}

void MQAutoCastListProcessor::UpdateCastListParagraph(std::int32_t offset, const std::string& castText)
{
    MQSPText& text = mScript.GetText();
    const MQRange paragraph = text.ParagraphTextRangeAt(offset);
    const std::string current = text.GetText(MQRangeSpec(paragraph), false, false).str();
    if (EqualsIgnoringCase(current, castText))
        return;
    const MQUndoGroup group(&text, kUndoCastList, MQUndoGroup::Automatic());
    text.InsertTextAt(MQString(castText), MQRangeSpec(paragraph), false, 0);
    AddDirtyRange(MQRange{paragraph.start, paragraph.start + static_cast<std::int32_t>(castText.size())});
    mChanged = true;
}

void MQAutoCastListProcessor::ProcessRange(MQRange& range, std::vector<MQRange>&)
{
    MQSPText& text = mScript.GetText();
    const MQElement* castList = FindElementByName(mScript.GetElements().GetItems(), MQElement::kCastListName);
    const MQElement* heading = FindElementByType(mScript.GetElements().GetItems(), MQElement::kSceneHeadingType);
    if (castList == nullptr || heading == nullptr || text.GetTextLength() == 0)
        return;
    const std::int32_t length = text.GetTextLength();
    const std::int32_t a = text.ParagraphRangeAt(std::clamp(range.start, 0, length)).start;
    std::int32_t z = text.ParagraphRangeAt(std::clamp(range.end, 0, length)).end;
    // From the heading that governs the range's start.
    std::int32_t search = text.FindElementAt(MQRangeSpec(a)) == heading
                              ? a
                              : std::max(text.GetSceneNumberMgr().FindSceneHeadingParagraph(a), 0);
    bool first = true;
    for (;;) {
        // The first one may stand past the range (the range starts inside
        // its scene); later ones only inside it.
        const std::int32_t c = FindCastListParagraph(MQRange{search, first ? text.GetTextLength() : z});
        if (c < 0 || (!first && c >= z))
            break;
        const std::int32_t before = text.GetTextLength();
        UpdateCastListParagraph(c, BuildCastListText(c));
        const std::int32_t delta = text.GetTextLength() - before;
        if (c < z)
            z += delta;
        const std::int32_t next = text.NextParagraphStart(c);
        if (next < 0)
            break;
        search = next;
        first = false;
    }
    // The whole stretch is done once: the step takes it out of the queue
    // as one span, nothing after it moves.
    range = MQRange{std::min(range.start, a), std::max(range.end, std::min(z, text.GetTextLength()))};
    if (mChanged) {
        // The edits told the list what they touched: it is brought up to
        // date from there, not rebuilt whole.
        mScript.UpdateSceneList();
        mChanged = false;
    }
}
