// The script window: the toolbar, the story-map strip over the panes in a
// vertical splitter, the panes' own splitter, and the status caption along
// the bottom. Its model part MCSPWindow makes the panes and applies the
// document's layout; its controller keeps the caption and the document's
// commands up to date.
#pragma once

#include "Common/Editor/MQSPWindow.h"
#include "Common/Foundation/MQGenericRange.h"
#include "Desktop/Framework/MCDocumentWindowController.h"
#include "Desktop/Framework/MCResponder.h"
#include "Desktop/Shell/MCCommandValidation.h"
#include "Desktop/Shell/MCPaneView.h"

#include <QMainWindow>
#include <QPointF>
#include <QPointer>
#include <QTimer>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MCBoardScrollView;
class MCBoardView;
class MCSPDocument;
class MCStoryMapToggleListener;
class MQDisplayBoard;
class MCSegmentedControl;
class MCSegmentedControlScriptViewItem;
class MCSplitSegmentToolbarItem;
class MCSPSplitView;
class MCSplitView;
class MQSPDocument;
class MQSPAutoSpellChecker;
class MQSpellCheck;
class QPushButton;
class QShortcut;
class QSplitter;
class QToolBar;
class QToolButton;
class MCBookmarksToolbarItemMenuDelegate;
class MCHighlighterToolbarItem;
class MCSegmentedControlToolbarItem;

class MCScriptWindow : public QMainWindow, public MCResponder {
    Q_OBJECT

public:
    MCScriptWindow();
    ~MCScriptWindow() override;

    QToolBar* toolbar() const { return mToolbar; }
    QToolBar* formatToolbar() const { return mFormatToolbar; }
    // Holds the story-map strip (when a board shows) over the panes.
    QSplitter* nsSplitView() const { return mOuter; }
    MCSPSplitView* splitView() const { return mSplitView; }
    QPushButton* statusBar() const { return mStatus; }
    // The toolbar's split control.
    MCSegmentedControl* splitControl() const { return mSplitControl; }
    // Normal, Page and Speed view.
    MCSegmentedControl* viewControl() const { return mViewControl; }
    // The zoom levels beside it.
    QToolButton* viewZoomButton() const { return mViewZoom; }
    MCSegmentedControl* styleControl() const { return mStyleControl; }
    MCSegmentedControl* alignmentControl() const { return mAlignmentControl; }
    MCSegmentedControl* revisionsControl() const { return mRevisionsControl; }
    MCSegmentedControl* bookmarkControl() const { return mBookmarkControl; }
    // The bookmarks pop-up: its menu's first item and last two stay.
    QToolButton* bookmarksPopUp() const { return mBookmarksPopUp; }
    QToolButton* highlightAction() const { return mHighlightAction; }
    QToolButton* highlightColorOptions() const { return mHighlightColorOptions; }

    // The split view's own commands, sent by the menus and the toolbar.
    void SetSplitView(MCSplitView* splitView) { mMacSplitView = splitView; }
    MCSplitView* GetSplitView() const { return mMacSplitView; }
    bool RespondsToAction(const std::string& action) const override;
    bool PerformAction(const std::string& action, MQCommandID tag) override;
    // File > Print goes to the document the window shows.
    void SetPrintAction(std::function<void()> print) { mPrint = std::move(print); }
    // Tools > Compare Scripts starts from the document the window shows.
    void SetCompareAction(std::function<void()> compare) { mCompare = std::move(compare); }
    // Enters full screen, or leaves it.
    void ToggleFullScreen();
    // The story map's view joins the panes, above them, bound to the board;
    // shown while the preference says so.
    void ShowStoryMap(const std::shared_ptr<MQDisplayBoard>& board);
    MCBoardView* storyMapView() const { return mStoryMapView; }
    MCBoardScrollView* storyMapScrollView() const { return mStoryMapScroll; }
    // The story map's visibility from the stored preference.
    void UpdateStoryMapShown();

protected:
    // Full screen has no toolbar, and Esc leaves it.
    void changeEvent(QEvent* event) override;

private:
    QToolBar* mToolbar;
    QToolBar* mFormatToolbar;
    QSplitter* mOuter;
    MCSPSplitView* mSplitView;
    QPushButton* mStatus;
    MCSegmentedControl* mSplitControl;
    MCSegmentedControl* mViewControl = nullptr;
    QToolButton* mViewZoom = nullptr;
    MCSegmentedControl* mStyleControl;
    MCSegmentedControl* mAlignmentControl;
    MCSegmentedControl* mRevisionsControl;
    MCSegmentedControl* mBookmarkControl;
    QToolButton* mBookmarksPopUp;
    QToolButton* mHighlightAction;
    QToolButton* mHighlightColorOptions;
    QShortcut* mLeaveFullScreen;
    MCSplitView* mMacSplitView = nullptr;
    MCBoardView* mStoryMapView = nullptr;
    MCBoardScrollView* mStoryMapScroll = nullptr;
    // Hears the story map shown or hidden from the menu.
    std::unique_ptr<MCStoryMapToggleListener> mStoryMapListener;
    std::function<void()> mPrint;
    std::function<void()> mCompare;
};

class MCSPWindow : public MQSPWindow, public MCPaneViewFactory {
public:
    MCSPWindow(MCScriptWindow& window, MCSPDocument& document);
    MCSPDocument& GetPlatformDocument() const { return mDocument; }
    ~MCSPWindow() override;

    MQDocument* GetDocument() const override;
    MQScript* GetScript() const override;
    MCSplitView& GetMCSplitView() const { return *mSplitView; }
    // The one spelling manager of the script, which its panes share and
    // the document holds.
    const std::shared_ptr<MQSpellCheck>& GetSpellMgr() const { return mSpellMgr; }
    // The script pane; the other pane types come with their views.
    std::unique_ptr<MCPaneView> CreatePaneView(std::uint16_t type, MCSplitView& splitView) override;

private:
    MCSPDocument& mDocument;
    std::unique_ptr<MCSplitView> mSplitView;
    std::shared_ptr<MQSpellCheck> mSpellMgr;
    // Check-as-you-type of the script, which its panes share.
    std::shared_ptr<MQSPAutoSpellChecker> mAutoSpellChecker;
};

// What the status caption reads at one moment: the modifier keys held
// (Control stands for the Command key, Meta for the Control key) and the
// mouse in screen and window coordinates.
struct MCStatusInputs {
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QPointF screenMouse;
    QPointF windowMouse;
};

class MCScriptWindowController : public MCDocumentWindowController, public MCCommandUpdater {
public:
    // Builds the window for the document and applies its layout.
    explicit MCScriptWindowController(MCSPDocument& document);
    ~MCScriptWindowController() override;

    MCScriptWindow* GetScriptWindow() const;
    MCSPWindow& GetSPWindow() const { return *mSPWindow; }

    // The split view's commands, then the script document's.
    bool UpdateCommand(const MQCommandUIObject& item) override;
    // The script's modified state, text, selection and undo steps.
    void AddTypingFacts(MCTypingFacts& facts) override;
    // The script's selection and scroll; taken back with the selection cut
    // to the text read.
    std::any GetReadingPlace() const override;
    void TakeReadingPlace(const std::any& place) override;
    // The caption, refreshed eight times a second while the window is the
    // active one, and at once when a modifier key goes down or up.
    void UpdateStatus();
    void UpdateStatus(const MCStatusInputs& inputs);
    // Selection, scroll or mouse figures for the three debug chords; " "
    // for any other.
    std::string BuildDebugCaption(const MCStatusInputs& inputs) const;
    // The debug caption, else the element shortcuts while Command is held,
    // the Option macros while Option without Control is; else " ".
    std::string BuildStatusAreaCaption(const MCStatusInputs& inputs) const;

private:
    MCStatusInputs CurrentInputs() const;

    // What the key hint (the caption with no modifier key held) reads: the
    // script, its selection, its text and its element table.
    struct HintInputs {
        const MQScript* script = nullptr;
        MQRange selection;
        std::int32_t length = -1;
        std::int64_t textStamp = -1;
        std::uint64_t elements = 0;
        friend bool operator==(const HintInputs&, const HintInputs&) = default;
    };
    static HintInputs CurrentHintInputs(const MQScript& script);

    MCSPDocument& mDocument;
    std::unique_ptr<MCSPWindow> mSPWindow;
    std::unique_ptr<MCSplitSegmentToolbarItem> mSplitItem;
    std::unique_ptr<MCSegmentedControlScriptViewItem> mViewItem;
    std::vector<std::unique_ptr<MCSegmentedControlToolbarItem>> mSegmentedItems;
    MCHighlighterToolbarItem* mHighlighter = nullptr;
    // Runs the command along the window's chain, as a toolbar item sends it.
    void SendFromToolbar(MQCommandID tag);
    // The updaters from the window's focus widget up, then this controller.
    bool UpdateThroughWindow(const MQCommandUIObject& item);
    void SetUpToolbarItems();
    QTimer mStatusTimer;
    // The inputs of the key hint the caption shows; none while it shows
    // anything else. A tick with the same inputs has nothing to do.
    std::optional<HintInputs> mShownHint;
    // Whether a character typed at the shown hint's caret leaves the hint.
    bool mHintKeptByTyping = false;
};
