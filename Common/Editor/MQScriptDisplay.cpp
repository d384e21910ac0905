/*
 * Ties a pane's selection, display mode and text changes to the script it shows. A selection move
 * compares the scenes held before with those held now and posts a notice when they differ; a mode
 * change goes to the paged text and then to the DisplayModeShown hook; a text change raises a
 * pending flag that a repeating timer lowers. The text and script are fetched anew through virtual
 * getters on each call, so a pane with no script text gets empty answers. The factories are
 * installed only while a script text is plugged.
 */
#include "Common/Editor/MQScriptDisplay.h"

#include "Common/Editor/MQPaneNavigator.h"

#include "Common/Editor/MQScriptPaneCommandFactory.h"
#include "Common/Editor/MQScriptPaneKeyHandlerFactory.h"

#include "Common/WritingTools/MQSmartTypeMgr.h"

#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQLockedPageMgr.h"

#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"

namespace {

// A selection that ends right after a paragraph break does not reach into
// the paragraph after it.
std::int32_t EndBeforeClosingBreak(const MQSPText& text, std::int32_t start, std::int32_t end)
{
    // In "AB\rCD" a selection 0 to 3 ends after the break and becomes 0 to 2; one ending at 2
    // stays. A caret has start equal to end, so the character before it is not read, which also
    // keeps a caret at 0 from reading offset -1.
    if (start < end && text.CharAt(end - 1) == '\r')
        return end - 1;
    return end;
}

// Whether the page header (or footer) shows anything a refresh could change.
bool HasHeaderContent(MQMultiPageText* paged)
{
    if (paged == nullptr)
        return false;
    MQHeaderMgr& headers = paged->GetHeaderMgr();
    // Paragraph breaks alone count as empty, so "\r\r" has no text, while a single blank does. The
    // scan stops at the first character that counts.
    const auto hasText = [](const MQTelaText& part) {
        for (std::int32_t i = 0; i < part.GetTextLength(); ++i) {
            if (part.CharAt(i) != '\r')
                return true;
        }
        return false;
    };
    // Visibility is tested first, so a hidden part is not scanned and its text does not count.
    return (headers.IsHeaderVisible() && hasText(headers.GetHeaderText()))
           || (headers.IsFooterVisible() && hasText(headers.GetFooterText()));
}

} // namespace

MQScriptPaneInterface::~MQScriptPaneInterface() = default;

void MQScriptPaneInterface::NotifySelectedSceneChanged()
{
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kSelectedSceneChanged,
                                                         GetPaneSubject());
}

std::unique_ptr<MQPaneNavigator> MQScriptPaneInterface::NewPaneNavigator()
{
    return nullptr;
}

void MQScriptPaneInterface::UpdateSceneList()
{
    if (MQScript* script = GetScript())
        script->UpdateSceneListNow();
}

// The refresher keeps a reference to this display, which therefore must stay at one address; the
// base class forbids copying.
MQScriptDisplay::MQScriptDisplay() : mHeaderRefresher(*this) {}

MQScriptDisplay::~MQScriptDisplay()
{
    // The timer was made with a pointer to mHeaderRefresher and must not outlive it. The order of
    // the members in the class keeps the same rule.
    mHeaderRefreshTimer.reset();
}

MQScript* MQScriptDisplay::GetScript() const
{
    MQSPText* text = GetScriptText();
    return text != nullptr ? text->GetScript() : nullptr;
}

MQScript::SceneList MQScriptDisplay::GetSelectedScenes() const
{
    MQSPText* text = GetScriptText();
    MQScript* script = GetScript();
    if (text == nullptr || script == nullptr)
        return {};
    const auto [start, end] = GetCachedSelection();
    return script->BuildSceneList(MQRangeSpec(start, EndBeforeClosingBreak(*text, start, end)));
}

MQSceneRef MQScriptDisplay::GetCurrentScene() const
{
    MQSPText* text = GetScriptText();
    MQScript* script = GetScript();
    if (text == nullptr || script == nullptr)
        return MQSceneRef();
    const auto [start, end] = GetCachedSelection();
    // The end that moves, not the start, decides the current scene, so a selection extended across
    // scenes reports the one it has reached.
    std::int32_t offset = text->ResolvePosition(SelectionMovingEndPosition);
    // Only a moving end at the far end is pulled back. With a scene at 0 to 10 whose last break is
    // at 9, selecting it forwards gives offset 9, still in that scene; selecting it backwards
    // gives 0, used as it is.
    if (start < end && offset == end)
        offset = EndBeforeClosingBreak(*text, start, end);
    return script->GetSceneHeading(script->GetSceneIndexAt(offset));
}

// Call this after the cached selection has been updated: old is the selection before the move, and
// the new one is read from the cache.
void MQScriptDisplay::OnSelectionMoved(std::pair<std::int32_t, std::int32_t> old)
{
    MQScript* script = GetScript();
    if (script == nullptr)
        return;
    // A caret touches no scene's range, so it is taken as the scene that
    // holds it: else a caret moved into the next scene would go unnoticed.
    // The ranged list is built only for a range: every key moves a caret.
    const auto scenesOf = [script](std::int32_t start, std::int32_t end, const auto& ranged) {
        if (start < end)
            return ranged();
        const MQSceneRef holding = script->GetSceneHeading(script->GetSceneIndexAt(start));
        // An empty heading becomes an empty list, so two carets that no scene holds compare as the
        // same and post nothing.
        return holding.IsEmpty() ? MQScript::SceneList{} : MQScript::SceneList{holding};
    };
    const auto [start, end] = GetCachedSelection();
    // Two carets in one scene hold the same heading: a typed key's case.
    if (old.second <= old.first && end <= start && script->GetSceneIndexAt(old.first) == script->GetSceneIndexAt(start))
        return;
    const MQScript::SceneList before = scenesOf(
        old.first, old.second, [&] { return script->BuildSceneList(MQRangeSpec(old.first, old.second)); });
    const MQScript::SceneList now = scenesOf(start, end, [this] { return GetSelectedScenes(); });
    // The sizes are compared first, which keeps before[i] in range in the loop.
    bool same = before.size() == now.size();
    for (std::size_t i = 0; same && i < now.size(); ++i)
        same = before[i].Equals(now[i]);
    if (!same)
        NotifySelectedSceneChanged();
}

// ---- Display modes.

int MQScriptDisplay::GetDisplayMode() const
{
    // The mode is read from the text each time rather than stored, so it stays right when the
    // pages are shown or hidden by other means.
    MQMultiPageText* text = GetPagedText();
    if (text == nullptr || !text->IsPageView())
        return kSpeedView;
    return text->ArePagesShownAsSheets() ? kPageView : kNormalView;
}

void MQScriptDisplay::SetDisplayMode(int mode)
{
    MQMultiPageText* text = GetPagedText();
    if (text == nullptr)
        return;
    // Until a mode has been applied, even the one the text is already in goes through, so that
    // DisplayModeShown runs. A value outside the three modes never equals the current mode and is
    // applied again on each call.
    if (mDisplayModeApplied && GetDisplayMode() == mode)
        return;
    // Placed after the early returns, so asking for the mode already shown leaves an open
    // SmartType list alone.
    MQSmartTypeMgr::Get().HideAndReset();
    if (mode == kSpeedView)
        text->HidePages();
    else if (mode == kPageView)
        text->ShowPages();
    else
        text->ShowPageBreaks();
    // Set before the hook runs, so an override of DisplayModeShown already sees the mode as
    // applied.
    mDisplayModeApplied = true;
    DisplayModeShown();
}

void MQScriptDisplay::PostAppearanceChanged(MQSubject* pane)
{
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kAppearanceChanged, pane);
}

// SetDisplayMode does not ask this itself; a caller that must respect locked pages has to ask
// first. With no script text there are no locked pages to protect, and the answer is yes.
bool MQScriptDisplay::CanSetDisplayMode(int mode) const
{
    if (mode != kSpeedView)
        return true;
    MQSPText* text = GetScriptText();
    return text == nullptr || !text->GetLockedPageMgr().HasLockedPages();
}

// ---- The header refresh.

void MQScriptDisplay::StartHeaderRefresh()
{
    // The flag is tested first: while a refresh is pending, further typing costs neither a new
    // request nor another scan of the header text.
    if (mHeaderRefreshPending || !HasHeaderContent(GetPagedText()))
        return;
    mHeaderRefreshPending = true;
    // One timer for the pane's life: a platform timer made at every pause
    // in the typing costs more than its idle ticks.
    if (!mHeaderRefreshTimer)
        mHeaderRefreshTimer = MQPeriodicActionFactory::Get().CreateEvery(&mHeaderRefresher,
                                                                         kHeaderRefreshMilliseconds);
}

void MQScriptDisplay::MQHeaderRefresher::DoPeriodicAction()
{
    // Lowering the flag lets the next text change ask for a refresh again.
    mDisplay.mHeaderRefreshPending = false;
}

bool MQScriptDisplay::MQHeaderRefresher::HasPendingWork() const
{
    return mDisplay.mHeaderRefreshPending;
}

// ---- Factories.

void MQScriptDisplay::InstallScriptPaneFactories(MQTextDisplay& pane,
                                                 std::unique_ptr<MQNavigationKeyHandlerFactory> navigation,
                                                 bool secure)
{
    MQSPText* text = GetScriptText();
    // The navigation factory was taken by value, so it is destroyed on this return, and the pane
    // keeps the factories it had.
    if (text == nullptr)
        return;
    pane.SetKeyHandlerFactory(std::make_unique<MQScriptPaneKeyHandlerFactory>(*text, std::move(navigation)));
    // Only the command factory depends on secure; the key handler factory is the same for both
    // kinds of document.
    if (secure)
        pane.SetCommandFactory(std::make_unique<MQSecureScriptPaneCommandFactory>());
    else
        pane.SetCommandFactory(std::make_unique<MQScriptPaneCommandFactory>());
}
