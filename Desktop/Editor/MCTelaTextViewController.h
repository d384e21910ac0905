// Everything around one text view: the ruler above it, the two scroll bars
// the controller drives itself (the view has no scroll area), the page
// placard and the zoom pop-up. Script, text, header and ScriptNote panels
// use it or a subclass of it.
#pragma once

#include "Desktop/Framework/MCResponder.h"

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQObserver.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class MCRulerView;
class MCTelaTextPP;
class MCTelaTextView;
class MQCommandUIObject;
class MQTelaText;
class MQTextInterface;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QScrollBar;

class MCTelaTextViewController : public QWidget, public MQObserver, public MCResponder {
    Q_OBJECT

public:
    // The nine zoom steps of the pop-up, with the command numbers they carry.
    static constexpr int kZoomStepCount = 9;
    // The zoom steps' titles, in command order.
    static constexpr const char* kZoomTitles[kZoomStepCount] = {"75%",  "90%",  "100%", "125%", "150%",
                                                                "175%", "200%", "250%", "300%"};
    static constexpr int kFirstZoomCommand = 13121;
    static constexpr std::int32_t kToggleRulerCommand = 1300;
    static constexpr std::int32_t kToggleAltsCommand = 2702;
    static constexpr std::int32_t kSpeedViewCommand = 50308;

    // The view made by CreateTextView, which a subclass picks.
    explicit MCTelaTextViewController(QWidget* parent = nullptr);
    ~MCTelaTextViewController() override;

    // Gives the text to the view and sets up the ruler, the placards and
    // the scroll bars.
    void InitWithText(const std::shared_ptr<MQTextInterface>& text);

    MCTelaTextView* GetTextView() const { return mTextView; }
    MCTelaTextPP* GetPane() const;
    MQTelaText* GetTelaText() const;
    MCRulerView* GetRulerView() const { return mRulerView; }
    QScrollBar* GetVerticalScroller() const { return mVertical; }
    QScrollBar* GetHorizontalScroller() const { return mHorizontal; }
    QPushButton* GetPageButton() const { return mPageButton; }
    QComboBox* GetZoomPopup() const { return mZoomPopup; }

    // ---- Scroll bars: disabled while the text cannot scroll that way;
    // value and knob from the pane's position and the text's maximum.
    void AdjustScrollers();
    // After the script scrolled.
    virtual void ScriptDidScroll();
    // Once a key handled by the text view has ended: what its notices left
    // due (a key sends several).
    virtual void AfterKey();

    // ---- Ruler: shown unless the preference "Ruler Shown" says no.
    virtual bool HasRulerTabStops() const { return true; }
    bool IsRulerShown() const;
    void ShowHideRuler(bool shown);
    // The menu command: the other state, written to the preference.
    void ToggleRuler();
    // The alternates item: the application's preference of shown
    // alternates flips (and is logged), and the text is drawn again.
    void ToggleShowAlts();

    // ---- Placards.
    // The page placard's command: the find window opens on its go-to page.
    // Until the application has a find window there is no opener, and the
    // placard is disabled.
    using GotoPageOpener = std::function<void(MCTelaTextViewController&)>;
    static void SetGotoPageOpener(GotoPageOpener opener);
    static bool CanGotoPage();
    void PerformGotoPageCommand();
    // The title, and the placard enabled as the command validates. It
    // counts the pages laid out so far, which keeps it cheap for a key.
    void UpdatePageString();
    // The rest of a page view's text laid out, as the window shows and at
    // the application's idle passes; the placard and the scroll bars then
    // follow when the pages laid out are no longer those the placard
    // counted (a print lays them all out too).
    void PaginateRest();
    void UpdateZoomSelection();
    // The pop-up's choice: the text takes that zoom.
    void ChangeZoomLevel(int index);

    // Whether the pane's document is secure.
    bool IsTextSecure() const;
    // The ruler, alternates, Speed View and zoom items; false for others.
    bool UpdateCommand(const MQCommandUIObject& item);
    // The menus send the ruler and alternates items by number; a number
    // that is not the controller's goes on along the chain.
    bool RespondsToAction(const std::string& action) const override;
    bool PerformAction(const std::string& action, MQCommandID tag) override;

    void Notify(const MQNotification& notification) override;

    // The separator between the page labels, and the placard's title when
    // pages are not shown.
    static const char* const kPageSeparator;
    static const char* const kNoPagesTitle;

protected:
    virtual MCTelaTextView* CreateTextView(QWidget* parent);
    // The caret's rectangle at offset. While a CaretRectPass lasts (the
    // placards that follow a key, which move no caret) the engine is asked
    // once for it, not by each placard.
    MQRect CaretRectAt(const MQTelaText& text, std::int32_t offset);
    // Whether the offset lies after the text the view shows, told without
    // laying the text out down to it (a script opens with its caret where
    // it was saved, often at its end): its caret is then out of view. While
    // a CaretRectPass lasts the view's last offset is found once.
    bool PastTheView(const MQTelaText& text, std::int32_t offset, const MQRect& view);
    class CaretRectPass {
    public:
        explicit CaretRectPass(MCTelaTextViewController& controller);
        ~CaretRectPass();
        CaretRectPass(const CaretRectPass&) = delete;
        CaretRectPass& operator=(const CaretRectPass&) = delete;

    private:
        MCTelaTextViewController& mController;
    };
    // A subclass's own placard, placed before the page placard.
    void AddPlacard(QWidget* placard);
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class PaginationIdler;

    // The page placard's title. The placard is held at its size hint, so
    // that a new page number as wide as the last lays nothing out: a plain
    // change of a button's text asks every layout up to the main window to
    // lay out again, whose toolbar layout then makes and later deletes an
    // animation object per item, in the turns of the keys that follow.
    void SetPageTitle(const QString& title);
    void HoldPageButtonAtItsHint();

    void ScrollAction(QScrollBar* bar, int action);
    void InitializeZoomPopup();

    MCRulerView* mRulerView = nullptr;
    QWidget* mNonRulerView = nullptr;
    MCTelaTextView* mTextView = nullptr;
    QScrollBar* mVertical = nullptr;
    QScrollBar* mHorizontal = nullptr;
    QPushButton* mPageButton = nullptr;
    QComboBox* mZoomPopup = nullptr;
    QHBoxLayout* mPlacards = nullptr;
    bool mAdjusting = false;
    bool mInitialized = false;
    std::unique_ptr<PaginationIdler> mPaginationIdler;
    // The page count the placard shows; -1 when it shows none.
    std::int32_t mShownPageCount = -1;
    // The placard's title while it shows pages; empty when it shows none.
    std::string mShownPageTitle;
    // The caret rectangle a pass has asked for, and its offset (-1: none).
    bool mCaretRectPass = false;
    std::int32_t mCaretRectOffset = -1;
    MQRect mCaretRect;
    // The pass's view and the last offset it shows; none found yet.
    std::optional<std::pair<MQRect, std::int32_t>> mViewEnd;
};
