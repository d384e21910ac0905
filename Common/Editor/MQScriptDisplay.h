// The script part of a script pane: which scenes the selection covers and
// which scene holds the caret, the three display modes of a script (Page,
// Speed and Normal View), the script pane's key and command factories, and
// the short timer that follows text changes for the page headers.
//
// MQScriptDisplayOn<Pane> joins it to a text pane (the platform pane in the
// program, a pane without a view in tests).
#pragma once

#include "Common/Editor/MQScriptPaneInterface.h"
#include "Common/Editor/MQTextDisplay.h"

#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQMultiPageText.h"

#include "Common/Foundation/MQPeriodicAction.h"

#include <cstdint>
#include <memory>
#include <utility>

class MQMultiPageText;
class MQNavigationKeyHandlerFactory;
class MQPeriodicActionInvoker;

class MQScriptDisplay : public MQScriptPaneInterface {
public:
    // Display modes; any other value shows Normal View.
    static constexpr int kPageView = 0;
    static constexpr int kSpeedView = 1;
    static constexpr int kNormalView = 2;
    // How often the header refresh looks, once it is asked for.
    static constexpr int kHeaderRefreshMilliseconds = 500;

    MQScriptDisplay();
    ~MQScriptDisplay() override;

    MQScript::SceneList GetSelectedScenes() const override;
    MQSceneRef GetCurrentScene() const override;
    MQScript* GetScript() const override;

    // Null while no script text is plugged.
    virtual MQSPText* GetScriptText() const = 0;
    virtual std::pair<std::int32_t, std::int32_t> GetCachedSelection() const = 0;
    // The plugged text laid out on pages, null for any other text: the
    // display modes change only such a text.
    virtual MQMultiPageText* GetPagedText() const = 0;
    bool IsDisplayModeApplied() const { return mDisplayModeApplied; }

    // 0 Page View, 1 Speed View, 2 Normal View, from the text's state; a
    // text without pages is in Speed View.
    virtual int GetDisplayMode() const;
    // The first call always applies its mode.
    virtual void SetDisplayMode(int mode);
    // Speed View is refused while the script has locked pages.
    virtual bool CanSetDisplayMode(int mode) const;

    // Posts "selected scene changed" when the scenes of the old selection
    // differ from those selected now.
    void OnSelectionMoved(std::pair<std::int32_t, std::int32_t> old);

    // After the pane's own text changed: a header refresh on the 500 ms
    // timer, only when the header has something to refresh.
    void StartHeaderRefresh();
    bool IsHeaderRefreshPending() const { return mHeaderRefreshPending; }

    // The script pane's key handler factory over the pane's script text
    // and, when the text is still there, its command factory (the secure
    // one for a secure document). Run after a text is plugged.
    void InstallScriptPaneFactories(MQTextDisplay& pane, std::unique_ptr<MQNavigationKeyHandlerFactory> navigation,
                                    bool secure);

protected:
    // After a mode is applied. Sheets and page breaks are drawn, not laid
    // out: the pane draws itself again whole, as after a zoom, and its
    // placards and scroll bars follow.
    virtual void DisplayModeShown() {}
    static void PostAppearanceChanged(MQSubject* pane);

private:
    // Its first run after a request ends the refresh; the timer stays.
    class MQHeaderRefresher : public MQPeriodicAction {
    public:
        explicit MQHeaderRefresher(MQScriptDisplay& display) : mDisplay(display) {}
        void DoPeriodicAction() override;
        bool MustRunNow() const override { return false; }
        bool HasPendingWork() const override;

    private:
        MQScriptDisplay& mDisplay;
    };

    bool mDisplayModeApplied = false;
    bool mHeaderRefreshPending = false;
    MQHeaderRefresher mHeaderRefresher;
    std::unique_ptr<MQPeriodicActionInvoker> mHeaderRefreshTimer;
};

// A text pane that shows a script: the pane's hooks reach the script part.
template <class Pane>
class MQScriptDisplayOn : public Pane, public MQScriptDisplay {
public:
    using Pane::Pane;

    MQSPText* GetScriptText() const override { return dynamic_cast<MQSPText*>(this->GetTelaText()); }
    std::pair<std::int32_t, std::int32_t> GetCachedSelection() const override
    {
        return Pane::GetCachedSelection();
    }
    MQMultiPageText* GetPagedText() const override { return dynamic_cast<MQMultiPageText*>(this->GetTelaText()); }
    int GetDisplayMode() const override { return MQScriptDisplay::GetDisplayMode(); }
    void SetDisplayMode(int mode) override { MQScriptDisplay::SetDisplayMode(mode); }
    bool CanSetDisplayMode(int mode) const override { return MQScriptDisplay::CanSetDisplayMode(mode); }

protected:
    void SelectionMoved(std::pair<std::int32_t, std::int32_t> old) override { OnSelectionMoved(old); }
    void TextChanged() override { StartHeaderRefresh(); }
    MQSubject* GetPaneSubject() override { return static_cast<MQDisplayPane*>(this); }
    void DisplayModeShown() override { PostAppearanceChanged(GetPaneSubject()); }
};
