#include "Common/ScriptDocuments/MQParDataFinder.h"

#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/ScriptModel/MQSceneNumberText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include <algorithm>

MQFinderDisplay::~MQFinderDisplay() = default;

MQFinder::~MQFinder() = default;

MQParDataFinder::~MQParDataFinder() = default;

namespace {

MQSPText* ScriptTextOf(MQFinderDisplay* display)
{
    return display ? dynamic_cast<MQSPText*>(display->GetTextInterface()) : nullptr;
}

} // namespace

template <class Visit>
void MQParDataFinder::Walk(std::int32_t kind, MQSPText& text, Visit&& visit)
{
    if (kind < 0 || kind > static_cast<std::int32_t>(MQSceneNumberMgr::kSummary))
        return;
    const MQSceneNumberText* numbers = text.GetSceneNumberMgr().GetText();
    if (numbers == nullptr)
        return;
    // A run holds one paragraph's data and the runs are in text order: one
    // pass over them lists each paragraph's item once, in order, without a
    // lookup of the paragraph (a walk over the text's blocks) per item.
    const std::int32_t count = numbers->GetRunCount();
    for (std::int32_t i = 0; i < count; ++i) {
        std::string item = numbers->GetRunText(i, static_cast<std::uint32_t>(kind));
        if (!item.empty())
            visit(numbers->GetRunRange(i).start, item);
    }
}

void MQParDataFinder::Find(std::int32_t kind, MQFinderDisplay* display)
{
    mItems.clear();
    mKind = kind;
    if (MQSPText* text = ScriptTextOf(display))
        Find(kind, *text);
}

void MQParDataFinder::Find(std::int32_t kind, MQSPText& text)
{
    mItems.clear();
    mKind = kind;
    Walk(kind, text, [&](std::int32_t offset, const std::string& name) { mItems.emplace_back(name, offset); });
}

void MQParDataFinder::FindByName(const std::string& name, MQFinderDisplay* display)
{
    const MQNameObject wanted(name);
    const auto found = std::find_if(mItems.begin(), mItems.end(),
                                    [&](const MQParDataObject& item) { return MQNameObject::NameEquals(item, wanted); });
    if (found != mItems.end())
        GoToItem(*found, display);
}

void MQParDataFinder::GoToNextItem(bool previous, MQFinderDisplay* display, const std::string& /*text*/)
{
    if (mItems.empty() || display == nullptr || display->GetTextInterface() == nullptr)
        return;
    const std::int32_t at = display->GetTextInterface()->ResolveRange(MQSelectionRangeSpec()).start;
    if (!previous) {
        const auto next = std::find_if(mItems.begin(), mItems.end(),
                                       [&](const MQParDataObject& item) { return item.GetOffset() > at; });
        GoToItem(next != mItems.end() ? *next : mItems.front(), display);
        return;
    }
    for (std::size_t i = 1; i < mItems.size(); ++i) {
        if (mItems[i].GetOffset() >= at) {
            GoToItem(mItems[i - 1], display);
            return;
        }
    }
    // Every item from the second on lies before the selection: the nearest one.
    GoToItem(mItems.back(), display);
}

void MQParDataFinder::GoToItem(const MQParDataObject& item, MQFinderDisplay* display)
{
    if (display == nullptr || display->GetTextInterface() == nullptr)
        return;
    const MQRange paragraph =
        display->GetTextInterface()->ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(item.GetOffset())));
    display->Activate();
    display->PrepareForSelectionChange();
    display->SetSelection(MQRangeSpec(paragraph), true);
    display->ScrollToRange(1, MQSelectionRangeSpec());
}

void MQParDataFinder::Restore(MQSPText& text)
{
    MQSceneNumberMgr& numbers = text.GetSceneNumberMgr();
    const auto kind = static_cast<std::uint32_t>(mKind);
    std::vector<std::int32_t> stored;
    Walk(mKind, text, [&](std::int32_t offset, const std::string&) { stored.push_back(offset); });
    for (std::int32_t offset : stored)
        numbers.SetSceneNumber(kind, std::string(), offset);
    for (const MQParDataObject& item : mItems)
        numbers.SetSceneNumber(kind, item.GetName(), item.GetOffset());
}
