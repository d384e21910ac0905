// The script window, its model part and its controller.
#include "Desktop/Shell/MCScriptWindow.h"

#include "Desktop/Reports/MCScriptCompareController.h"

#include "Common/Boards/MQStoryMapDisplayBoard.h"
#include "Common/Cloud/MQCorvelAddCommand.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Shell/MQAppMenuActions.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Desktop/Boards/MCBoardView.h"

#include "Common/Editor/MQSplitView.h"
#include "Common/Editor/MQTextDisplay.h"
#include "Common/Editor/MQView.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQPrintAreaInfo.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Framework/MQSplitViewState.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/ScriptDocuments/MQIgnoreUncapInParentheticals.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScriptDialogCommands.h"
#include "Common/ScriptDocuments/MQWritingToolsCommands.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQStatusCaptions.h"
#include "Common/Shell/MQDocumentCommandRules.h"
#include "Common/WritingTools/MQAutoSpellChecker.h"
#include "Common/Editor/MQTextPaneCommandHandler.h"
#include "Common/Framework/MQColorMenus.h"
#include "Common/Shell/MQMarrowquillApp.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Editor/MCTelaTextView.h"
#include "Desktop/Shell/MCDocumentToolbarItems.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCSPSplitView.h"
#include "Desktop/Shell/MCSegmentedControl.h"
#include "Desktop/Shell/MCScriptViewSwitcher.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Desktop/Shell/MCScriptPrinting.h"
#include "Desktop/Shell/MCBeatBoardModel.h"
#include "Desktop/Shell/MCScenePaneView.h"
#include "Desktop/Shell/MCScriptView.h"
#include "Desktop/Shell/MCShellGuard.h"
#include "Desktop/Shell/MCSplitView.h"
#include "Desktop/Shell/MCTelaDocument.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCCocoaCommand.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Framework/MCResponderChain.h"
#include "Desktop/Framework/MCUserLiason.h"
#include "Desktop/Editor/MCDocumentWindow.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "TelaText/Desktop/TeBackingImage.h"
#include "TelaText/Engine/Records/TeDocRecord.h"

#include <QBackingStore>
#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <deque>
#include <iterator>
#include <optional>

namespace {

constexpr int kStatusInterval = 125;

// The script text lays itself out on pages once that lands; until then a
// text with the text engine's stand-in page (100 points square, narrower
// than any paper) gets the document paper's, so that its lines are as wide
// as on paper.
constexpr double kNarrowestPaper = 216;

// Holds the status caption across the window at the caption's height. A
// new caption asks its parent to lay out again; this strip has no layout,
// so the caption repaints alone instead of the window laying itself out.
class CaptionStrip : public QWidget {
public:
    explicit CaptionStrip(QWidget* parent) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Opaque, so that the flat caption's repaint stops here rather than
        // painting the window and its central widget behind it.
        setAutoFillBackground(true);
    }
    void Hold(QPushButton* caption)
    {
        mCaption = caption;
        setFixedHeight(caption->sizeHint().height());
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // Of a fixed size: a new caption then asks no one to lay out again
        // (no layout request is posted to the strip each time).
        if (mCaption != nullptr) {
            mCaption->setFixedSize(size());
            mCaption->move(0, 0);
        }
    }

private:
    QPushButton* mCaption = nullptr;
};

// The status caption, a flat button. Its few captions (the hints of the
// caret's places, the shortcut lists) come back again and again, and the
// style lays out and draws a caption's text anew on every paint: each look
// is drawn once into an image of the window's own format and kept.
class StatusCaption : public QPushButton {
public:
    explicit StatusCaption(QWidget* parent) : QPushButton(parent) { KeepOpaque(); }

protected:
    // A style's polish clears the attribute (Fusion's does for every
    // widget), and the background would be filled under the image again.
    bool event(QEvent* event) override
    {
        const bool handled = QPushButton::event(event);
        if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
            KeepOpaque();
        return handled;
    }

    void paintEvent(QPaintEvent* event) override
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        const Look look{option.text, size(), option.state, option.features, palette().cacheKey(),
                        font(), devicePixelRatioF(), style(), StoreFormat()};
        auto kept = std::find_if(mKept.begin(), mKept.end(), [&](const Kept& k) { return k.look == look; });
        if (kept == mKept.end()) {
            if (mKept.size() >= kLooksKept)
                mKept.pop_front();
            mKept.push_back(Kept{look, Draw(option), palette().color(QPalette::Window).alpha() == 255});
            kept = std::prev(mKept.end());
        }
        // Painted for the window's store: an opaque look's rows go straight
        // in there, as the painter would copy them, without its set-up.
        QPoint offset;
        QPaintDevice* device = sharedPainter() == nullptr ? redirected(&offset) : nullptr;
        if (kept->opaque && device != nullptr && device->devType() == QInternal::Image
            && CopyOnto(kept->image, *static_cast<QImage*>(device), -offset, event->region()))
            return;
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), kept->image);
    }

    // A new style (its address may be an old one's), palette or font
    // draws every look anew.
    void changeEvent(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
        case QEvent::FontChange:
            mKept.clear();
            break;
        default:
            break;
        }
        QPushButton::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            KeepOpaque();
    }

private:
    struct Look {
        QString text;
        QSize size;
        QStyle::State state;
        QStyleOptionButton::ButtonFeatures features;
        qint64 palette = 0;
        // Compared as a font, not as its text (which costs a third of a
        // kept look's paint).
        QFont font;
        qreal ratio = 1;
        const QStyle* style = nullptr;
        QImage::Format format = QImage::Format_Invalid;
        bool operator==(const Look&) const = default;
    };
    struct Kept {
        Look look;
        QImage image;
        // Drawn on an opaque background: every pixel is.
        bool opaque = false;
    };
    static constexpr std::size_t kLooksKept = 8;

    // The window's own format, so that a kept look is copied as it is.
    QImage::Format StoreFormat() const
    {
        if (const QWidget* top = window(); top->backingStore() != nullptr)
            if (const QPaintDevice* device = top->backingStore()->paintDevice();
                device != nullptr && device->devType() == QInternal::Image)
                return static_cast<const QImage*>(device)->format();
        return QImage::Format_ARGB32_Premultiplied;
    }

    // A kept image drawn on an opaque background covers every pixel: the
    // background is not filled first. Over a see-through one, the window
    // is painted under the caption as under any other button.
    void KeepOpaque() { setAttribute(Qt::WA_OpaquePaintEvent, palette().color(QPalette::Window).alpha() == 255); }

    // The image's rows under the region into the store, the image's origin
    // at `at` there: only where that is what the painter gives (the same
    // format, both at one pixel a unit) and every rectangle lands inside
    // both; false, with nothing copied, otherwise.
    static bool CopyOnto(const QImage& image, QImage& store, const QPoint& at, const QRegion& region)
    {
        if (image.format() != store.format() || image.devicePixelRatio() != 1.0 || store.devicePixelRatio() != 1.0
            || image.depth() != 32)
            return false;
        for (const QRect& rect : region)
            if (!image.rect().contains(rect) || !store.rect().contains(rect.translated(at)))
                return false;
        for (const QRect& rect : region)
            TeCopyRowsOnto(store, at, rect, [&image](int y) { return image.constScanLine(y); });
        return true;
    }

    // As the button draws itself: its background, then the style's button.
    QImage Draw(const QStyleOptionButton& option) const
    {
        const QImage::Format format = StoreFormat();
        const qreal ratio = devicePixelRatioF();
        // Rounded up: at a fractional ratio a rounded-down image leaves the
        // clip's last device pixels unpainted, and nothing paints under it.
        QImage image(QSize(qCeil(width() * ratio), qCeil(height() * ratio)), format);
        image.setDevicePixelRatio(ratio);
        // Opaque for the same reason: a see-through background lies over the
        // window's.
        image.fill(palette().color(QPalette::Window));
        QPainter painter(&image);
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(image.size()) / ratio), palette().brush(backgroundRole()));
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.setBrush(palette().brush(foregroundRole()));
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        return image;
    }

    std::deque<Kept> mKept;
};

void GiveTextAPage(MQSPText& text)
{
    if (text.GetPageRect().size.width >= kNarrowestPaper)
        return;
    MQRect paper = MQPrintAreaInfo().GetPaperRect();
    if (paper.size.width < kNarrowestPaper || paper.size.height <= 0)
        paper = MQRect(0, 0, 612, 792);
    text.SetPageRect(MQRect(0, 0, paper.size.width, paper.size.height));
}

} // namespace

MCScriptWindow::MCScriptWindow()
{
    setObjectName(QStringLiteral("ScriptWindow"));
    // The document names the window; the mark of unsaved changes goes after.
    connect(this, &QWidget::windowTitleChanged, this, [this](const QString& title) {
        if (!title.contains(QLatin1String("[*]")))
            setWindowTitle(title + QLatin1String("[*]"));
    });
    setWindowTitle(QStringLiteral("Marrowquill"));
    // A toolbar that changes size is laid out at once: animated, it repaints
    // the whole window for a dozen frames, keys typed meanwhile included.
    setAnimated(false);
    MCMainMenu::Instance().FillMenuBar(menuBar());
    MCResponderChain::FollowMenuBar(menuBar());
    mToolbar = addToolBar(QStringLiteral("Toolbar"));
    mToolbar->setObjectName(QStringLiteral("toolbar"));
    mViewControl = new MCSegmentedControl(mToolbar);
    mViewControl->setObjectName(QStringLiteral("viewSwitcher"));
    MCSegmentedControlScriptViewItem::AddSegments(*mViewControl);
    mToolbar->addWidget(mViewControl);
    mViewZoom = new QToolButton(mToolbar);
    mViewZoom->setObjectName(QStringLiteral("viewZoom"));
    MCSegmentedControlScriptViewItem::AddZoomMenu(*mViewZoom);
    mToolbar->addWidget(mViewZoom);
    mSplitControl = new MCSegmentedControl(mToolbar);
    MCSplitSegmentToolbarItem::AddSegments(*mSplitControl);
    mToolbar->addWidget(mSplitControl);
    // The formatting items have a row of their own.
    addToolBarBreak();
    mFormatToolbar = addToolBar(QStringLiteral("Format"));
    mFormatToolbar->setObjectName(QStringLiteral("formatToolbar"));
    mStyleControl = new MCSegmentedControl(mFormatToolbar);
    MCSegmentedControlStyleItem::AddSegments(*mStyleControl);
    mFormatToolbar->addWidget(mStyleControl);
    mAlignmentControl = new MCSegmentedControl(mFormatToolbar);
    MCAlignmentToolbarItem::AddSegments(*mAlignmentControl);
    mFormatToolbar->addWidget(mAlignmentControl);
    mRevisionsControl = new MCSegmentedControl(mFormatToolbar);
    MCRevisionsCtrlToolbarItem::AddSegments(*mRevisionsControl);
    mFormatToolbar->addWidget(mRevisionsControl);
    mBookmarkControl = new MCSegmentedControl(mFormatToolbar);
    MCBookmarkCtrlToolbarItem::AddSegments(*mBookmarkControl);
    mFormatToolbar->addWidget(mBookmarkControl);
    mBookmarksPopUp = new QToolButton(mFormatToolbar);
    mBookmarksPopUp->setObjectName(QStringLiteral("bookmarksPopUp"));
    mBookmarksPopUp->setText(QStringLiteral("Bookmarks"));
    mBookmarksPopUp->setPopupMode(QToolButton::InstantPopup);
    mBookmarksPopUp->setFocusPolicy(Qt::NoFocus);
    auto* bookmarks = new QMenu(mBookmarksPopUp);
    bookmarks->addAction(QStringLiteral("Bookmarks"))->setEnabled(false);
    bookmarks->addSeparator();
    QAction* edit = bookmarks->addAction(QStringLiteral("Edit Bookmarks\u2026"));
    MCSetTag(edit, MQCommandIDs::kEditBookmarks);
    mBookmarksPopUp->setMenu(bookmarks);
    mFormatToolbar->addWidget(mBookmarksPopUp);
    mHighlightAction = new QToolButton(mFormatToolbar);
    mHighlightAction->setObjectName(QStringLiteral("highlightAction"));
    mHighlightAction->setToolTip(QStringLiteral("Highlight"));
    mHighlightAction->setFocusPolicy(Qt::NoFocus);
    mFormatToolbar->addWidget(mHighlightAction);
    mHighlightColorOptions = new QToolButton(mFormatToolbar);
    mHighlightColorOptions->setObjectName(QStringLiteral("highlightColorOptions"));
    mHighlightColorOptions->setPopupMode(QToolButton::InstantPopup);
    mHighlightColorOptions->setFocusPolicy(Qt::NoFocus);
    if (QAction* colors = MCMainMenu::Instance().Action(MQCommandIDs::kHighlightMenu))
        mHighlightColorOptions->setMenu(colors->menu());
    mFormatToolbar->addWidget(mHighlightColorOptions);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The story map's strip joins the panes here once a board shows.
    mOuter = new QSplitter(Qt::Vertical, central);
    mOuter->setObjectName(QStringLiteral("nsSplitView"));
    mSplitView = new MCSPSplitView(mOuter);
    mOuter->addWidget(mSplitView);
    layout->addWidget(mOuter, 1);
    auto* strip = new CaptionStrip(central);
    mStatus = new StatusCaption(strip);
    mStatus->setObjectName(QStringLiteral("statusBar"));
    mStatus->setFlat(true);
    mStatus->setFocusPolicy(Qt::NoFocus);
    // Opaque too: a new caption then repaints the caption alone, not the
    // strip under it as well.
    mStatus->setBackgroundRole(QPalette::Window);
    mStatus->setAutoFillBackground(true);
    strip->Hold(mStatus);
    layout->addWidget(strip);
    setCentralWidget(central);
    resize(800, 700);
    mLeaveFullScreen = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    mLeaveFullScreen->setEnabled(false);
    connect(mLeaveFullScreen, &QShortcut::activated, this, [this] { MCRunGuarded([this] { ToggleFullScreen(); }); });
}

// The menu's Show/Hide Story Map reaches every script window.
class MCStoryMapToggleListener : public MQObserver {
public:
    explicit MCStoryMapToggleListener(MCScriptWindow& window) : mWindow(window)
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(MQAppMenuActions::kHidingOrShowingStoryMap));
    }
    ~MCStoryMapToggleListener() override
    {
        MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString(""));
    }
    void Notify(const MQNotification&) override { mWindow.UpdateStoryMapShown(); }

private:
    MCScriptWindow& mWindow;
};

MCScriptWindow::~MCScriptWindow()
{
    mStoryMapListener.reset();
    // The map's boxes go before the board they show.
    if (mStoryMapView)
        mStoryMapView->revertView();
}

void MCScriptWindow::ShowStoryMap(const std::shared_ptr<MQDisplayBoard>& board)
{
    if (!board)
        return;
    if (!mStoryMapView) {
        mStoryMapView = new MCBoardView;
        mStoryMapView->setObjectName(QStringLiteral("storyMapView"));
        mStoryMapScroll = new MCBoardScrollView(mStoryMapView);
        mStoryMapScroll->setObjectName(QStringLiteral("storyMapScrollView"));
        mOuter->insertWidget(0, mStoryMapScroll);
        mOuter->setStretchFactor(0, 0);
        mOuter->setStretchFactor(1, 1);
        mStoryMapListener = std::make_unique<MCStoryMapToggleListener>(*this);
    } else {
        mStoryMapView->revertView();
    }
    mStoryMapView->initWithBoard(board);
    // The map follows the script; the keys stay with the panes.
    mStoryMapView->setAllowsFirstResponder(false);
    UpdateStoryMapShown();
}

void MCScriptWindow::UpdateStoryMapShown()
{
    if (mStoryMapScroll)
        mStoryMapScroll->setVisible(MQAppPrefs::Get().GetStoryMapShown());
}

bool MCScriptWindow::RespondsToAction(const std::string& action) const
{
    if (MCCocoaCommand::IsEditAction(action))
        return mMacSplitView != nullptr;
    return action == "performCommand:" && (mMacSplitView != nullptr || mPrint || mCompare);
}

namespace {

// The document's own commands, which the window has it make, run and
// validate: page layout, the watermark, the header and footer, elements and
// revisions, the writing tools, the script's dialogs, and adding the script
// to the cloud or showing its versions there.
bool ScriptWindowHandsToDocument(MQCommandID tag)
{
    return tag == MCShellCommands::kPageLayout || tag == MQCommandIDs::kWatermark || tag == MQCommandIDs::kElements
           || tag == MQCommandIDs::kHeaderAndFooter || tag == MQCommandIDs::kRevisions
           || MQWritingToolsCommands::IsWritingToolsCommand(tag) || MQScriptDialogCommands::IsScriptDialogCommand(tag)
           || tag == MQCorvelCommandIDs::kAddProject || tag == MQCorvelCommandIDs::kVersionHistory;
}

} // namespace

bool MCScriptWindow::PerformAction(const std::string& action, MQCommandID tag)
{
    if (MCCocoaCommand::IsEditAction(action)) {
        // The pane with the focus runs it, as its function keys do.
        const MQView* pane = mMacSplitView != nullptr ? mMacSplitView->GetActivePane() : nullptr;
        auto* display = pane != nullptr ? dynamic_cast<MQTextDisplay*>(pane->GetDisplayPane()) : nullptr;
        return display != nullptr && display->RunCommand(tag);
    }
    if (action != "performCommand:")
        return false;
    if (tag == MQCommandIDs::kPrint && mPrint) {
        mPrint();
        return true;
    }
    if (tag == MCShellCommands::kToggleFullScreen) {
        ToggleFullScreen();
        return true;
    }
    if (tag == MCScriptCompareController::kCommand && mCompare) {
        mCompare();
        return true;
    }
    if (tag == MCShellCommands::kTitlePage) {
        auto* window = mMacSplitView != nullptr ? dynamic_cast<MCSPWindow*>(mMacSplitView->GetWindow()) : nullptr;
        return window != nullptr && window->GetPlatformDocument().OpenTitlePage() != nullptr;
    }
    if (ScriptWindowHandsToDocument(tag)) {
        MQSPWindow* window = mMacSplitView != nullptr ? mMacSplitView->GetWindow() : nullptr;
        MQDocument* core = window != nullptr ? window->GetDocument() : nullptr;
        const MQCommand command = core != nullptr ? core->CreateCommand(tag) : MQCommand();
        return !command.IsEmpty() && command.Execute();
    }
    if (MQDocumentCommandRules::IsReport(tag)) {
        MQSPWindow* window = mMacSplitView != nullptr ? mMacSplitView->GetWindow() : nullptr;
        auto* script = window != nullptr ? dynamic_cast<MQSPDocument*>(window->GetDocument()) : nullptr;
        if (script == nullptr)
            return false;
        script->ShowReport(tag);
        return true;
    }
    return mMacSplitView != nullptr && mMacSplitView->DoCommand(tag);
}

void MCScriptWindow::ToggleFullScreen()
{
    if (isFullScreen()) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        return;
    }
    SendUsageEvent(MQString("Enter Full Screen"));
    setWindowState(windowState() | Qt::WindowFullScreen);
}

void MCScriptWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        mToolbar->setVisible(!isFullScreen());
        mLeaveFullScreen->setEnabled(isFullScreen());
        MCCommandValidator::Instance().Schedule();
    }
    QMainWindow::changeEvent(event);
}

MCSPWindow::MCSPWindow(MCScriptWindow& window, MCSPDocument& document)
    : mDocument(document), mSplitView(std::make_unique<MCSplitView>(window.splitView(), this))
{
    SetSplitView(mSplitView.get());
    mSplitView->SetWindow(this);
    window.SetSplitView(mSplitView.get());
    document.SetScriptWindow(this);
    // Made here rather than by each pane, so that a split window's two
    // panes share one manager and the document keeps it.
    if (MQSPDocument* core = document.GetSPDocument()) {
        const std::shared_ptr<MQSPText> text = core->GetScript().GetTextPtr();
        mSpellMgr = std::make_shared<MQTelaTextSpellMgr>(text.get(), std::make_shared<MQIgnoreUncapInParentheticals>(text));
        core->SetSpellChecker(mSpellMgr);
        mAutoSpellChecker = std::make_shared<MQSPAutoSpellChecker>(text.get(), mSpellMgr);
    }
}

MCSPWindow::~MCSPWindow()
{
    mAutoSpellChecker.reset();
    if (MQSPDocument* core = mDocument.GetSPDocument(); core != nullptr && core->GetSpellChecker() == mSpellMgr)
        core->ClearSpellChecker();
    if (mDocument.GetScriptWindow() == this)
        mDocument.SetScriptWindow(nullptr);
    mSplitView.reset();
}

MQDocument* MCSPWindow::GetDocument() const
{
    return mDocument.GetDocument();
}

MQScript* MCSPWindow::GetScript() const
{
    MQSPDocument* core = mDocument.GetSPDocument();
    return core != nullptr ? &core->GetScript() : nullptr;
}

std::unique_ptr<MCPaneView> MCSPWindow::CreatePaneView(std::uint16_t type, MCSplitView&)
{
    MQScript* script = GetScript();
    if (script == nullptr)
        return nullptr;
    if (type == MQSplitViewState::kIndexCardPane || type == MQSplitViewState::kOutlinePane) {
        const MQSPDocument* core = mDocument.GetSPDocument();
        const std::int32_t mode =
            type == MQSplitViewState::kOutlinePane ? MQSplitViewState::kOutlineMode : MQSplitViewState::kIndexCardsMode;
        return std::make_unique<MCScenePaneView>(type, script, mode, core != nullptr && core->IsSecure());
    }
    if (type == MQSplitViewState::kBeatBoardPane) {
        MCBeatBoardViewController* controller = MCBeatBoardModel::MakeController(script);
        return controller != nullptr ? std::make_unique<MCBeatBoardModel>(controller) : nullptr;
    }
    if (type != MQSplitViewState::kScriptPane)
        return nullptr;
    auto view = std::make_unique<MCScriptView>(script->GetTextPtr(), MQSplitViewState::kPageView);
    // A secure script's pane refuses the edits and the ruler.
    if (MQSPDocument* core = mDocument.GetSPDocument())
        view->GetTextView()->GetScriptDisplay()->SetDocumentSecure(core->IsSecure());
    view->GetTextView()->GetScriptDisplay()->SetAutoSpellChecker(mAutoSpellChecker);
    return view;
}

MCScriptWindowController::MCScriptWindowController(MCSPDocument& document)
    : MCDocumentWindowController(std::make_unique<MCScriptWindow>()), mDocument(document)
{
    MCScriptWindow* window = GetScriptWindow();
    mSPWindow = std::make_unique<MCSPWindow>(*window, document);
    document.AttachWindow(window);
    if (MQSPDocument* core = document.GetSPDocument()) {
        GiveTextAPage(core->GetScript().GetText());
        mSPWindow->ApplySplitViewState(core->GetSplitViewState());
        MQScript& script = core->GetScript();
        if (script.GetBoardCount(MQDisplayBoard::kStoryMap) > 0)
            if (auto map = std::dynamic_pointer_cast<MQStoryMapDisplayBoard>(script.GetBoard(MQDisplayBoard::kStoryMap, 0)))
                window->ShowStoryMap(map);
    }
    mSPWindow->Subscribe();
    window->SetPrintAction([this] { MCPrintScriptDocument(mDocument, GetScriptWindow()); });
    window->SetCompareAction([this] {
        if (MCNSDocument* document = mDocument.GetNSDocument())
            MCScriptCompareController(*document).Run();
    });
    MCCommandValidator::SetWindowUpdater(window, this);
    mSplitItem = std::make_unique<MCSplitSegmentToolbarItem>(window->splitControl(), this);
    QObject::connect(window->splitControl(), &MCSegmentedControl::segmentActivated, window, [this](int segment) {
        MCRunGuarded([this, segment] {
            GetScriptWindow()->splitView()->processSegmentedControl(segment);
            MCCommandValidator::Instance().Schedule();
        });
    });
    MCCommandValidator::Instance().AddValidation(this, [this] { mSplitItem->Validate(); });
    SetUpToolbarItems();
    mStatusTimer.setInterval(kStatusInterval);
    QObject::connect(&mStatusTimer, &QTimer::timeout, window, [this] {
        MCRunGuarded([this] {
            if (GetWindow() == nullptr)
                return;
            // The keys held are the front window's: a window left behind
            // with Control down (Ctrl+N, a window chosen) shows its hint.
            if (GetWindow()->isActiveWindow())
                UpdateStatus();
            else
                UpdateStatus(MCStatusInputs{});
        });
    });
    mStatusTimer.start();
    UpdateStatus();
}

MCScriptWindowController::~MCScriptWindowController()
{
    mStatusTimer.stop();
    if (QWidget* window = GetWindow())
        MCCommandValidator::SetWindowUpdater(window, nullptr);
    mSPWindow.reset();
}

void MCScriptWindowController::SendFromToolbar(MQCommandID tag)
{
    MCRunGuarded([this, tag] {
        MCResponderChain::TryToPerform(GetWindow(), "performCommand:", tag);
        MCCommandValidator::Instance().Schedule();
    });
}

bool MCScriptWindowController::UpdateThroughWindow(const MQCommandUIObject& item)
{
    QWidget* window = GetWindow();
    if (window == nullptr)
        return false;
    for (QWidget* widget = window->focusWidget(); widget != nullptr && widget != window; widget = widget->parentWidget())
        if (auto* updater = dynamic_cast<MCCommandUpdater*>(widget); updater != nullptr && updater->UpdateCommand(item))
            return true;
    return UpdateCommand(item);
}

void MCScriptWindowController::SetUpToolbarItems()
{
    MCScriptWindow* window = GetScriptWindow();
    // The style and alignment segments are the focused text view's.
    const MCItemUpdater viewUpdater = [window](const MQCommandUIObject& item) {
        auto* view = dynamic_cast<MCTelaTextView*>(window->focusWidget());
        return view != nullptr && view->UpdateCommand(item);
    };
    const MCItemUpdater windowUpdater = [this](const MQCommandUIObject& item) { return UpdateThroughWindow(item); };
    mViewItem = std::make_unique<MCSegmentedControlScriptViewItem>(window->viewControl(), windowUpdater, [this] {
        MQSPDocument* core = mDocument.GetSPDocument();
        return core != nullptr && core->GetScript().GetText().GetLockedPageMgr().HasLockedPages();
    }, window->viewZoomButton());
    QObject::connect(window->viewZoomButton()->menu(), &QMenu::triggered, window,
                     [this](QAction* level) { SendFromToolbar(level->data().toInt()); });
    QObject::connect(window->viewControl(), &MCSegmentedControl::segmentActivated, window, [this](int segment) {
        SendFromToolbar(MCSegmentedControlScriptViewItem::CommandOfSegment(segment));
    });
    // The view's mode, zoom and locked pages: typing changes none of them
    // (a command, a click or another focus validates the whole window).
    MCCommandValidator::Instance().AddValidation(window, [this] { mViewItem->Validate(); });
    mSegmentedItems.push_back(std::make_unique<MCSegmentedControlStyleItem>(window->styleControl(), viewUpdater));
    mSegmentedItems.push_back(std::make_unique<MCAlignmentToolbarItem>(window->alignmentControl(), viewUpdater));
    mSegmentedItems.push_back(std::make_unique<MCRevisionsCtrlToolbarItem>(window->revisionsControl(), windowUpdater));
    mSegmentedItems.push_back(std::make_unique<MCBookmarkCtrlToolbarItem>(window->bookmarkControl(), windowUpdater));
    for (const auto& item : mSegmentedItems) {
        MCSegmentedControl* control = item->segmentedControl();
        QObject::connect(control, &MCSegmentedControl::segmentActivated, window,
                         [this, control](int segment) { SendFromToolbar(control->tagForSegment(segment)); });
        MCSegmentedControlToolbarItem* validated = item.get();
        MCCommandValidator::Instance().AddValidation(window, [validated] { validated->Validate(); }, true);
    }
    const auto splitView = [this]() -> MQSplitView* { return &mSPWindow->GetMCSplitView(); };
    new MCBookmarksToolbarItemMenuDelegate(window->bookmarksPopUp()->menu(), splitView);
    QObject::connect(window->bookmarksPopUp()->menu()->actions().back(), &QAction::triggered, window,
                     [this] { SendFromToolbar(MQCommandIDs::kEditBookmarks); });
    mHighlighter = new MCHighlighterToolbarItem(window->highlightAction(), window->highlightColorOptions(), splitView);
    QObject::connect(window->highlightAction(), &QToolButton::clicked, window,
                     [this] { SendFromToolbar(MQCommandIDs::kDefaultHighlight); });
    MCCommandValidator::Instance().AddValidation(window, [this, splitView] {
        MCScriptWindow* shown = GetScriptWindow();
        if (shown == nullptr || !shown->isVisible())
            return;
        // Bookmarks and the highlighter work in the script text only.
        MQMarrowquillApp* app = MQMarrowquillApp::GetApp();
        const bool blocked = app != nullptr && app->IsCommandDisabled(MQCommandIDs::kEditBookmarks);
        shown->bookmarksPopUp()->setEnabled(!blocked && MCShowsScriptText(splitView()));
        mHighlighter->Validate();
    });
}

MCScriptWindow* MCScriptWindowController::GetScriptWindow() const
{
    return static_cast<MCScriptWindow*>(GetWindow());
}

MCStatusInputs MCScriptWindowController::CurrentInputs() const
{
    MCStatusInputs inputs;
    inputs.modifiers = QGuiApplication::queryKeyboardModifiers();
    // Only the Shift, Option and Control chord shows the mouse: asking the
    // screen for it costs a third of the caption.
    const Qt::KeyboardModifiers chord = Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;
    if ((inputs.modifiers & chord) != chord)
        return inputs;
    inputs.screenMouse = QCursor::pos();
    if (const QWidget* window = GetWindow())
        inputs.windowMouse = window->mapFromGlobal(inputs.screenMouse);
    return inputs;
}

void MCScriptWindowController::UpdateStatus()
{
    UpdateStatus(CurrentInputs());
}

std::string MCScriptWindowController::BuildDebugCaption(const MCStatusInputs& inputs) const
{
    const Qt::KeyboardModifiers held = inputs.modifiers;
    const bool command = held.testFlag(Qt::ControlModifier);
    const bool option = held.testFlag(Qt::AltModifier);
    const bool shift = held.testFlag(Qt::ShiftModifier);
    const bool control = held.testFlag(Qt::MetaModifier);
    const MQScript* script = mSPWindow->GetScript();
    if (command && option && shift)
        return script != nullptr ? " " + std::to_string(script->GetText().SelectionRange().start) : " ";
    if (command && option && control) {
        MQPoint position(0, 0);
        if (MQView* active = mSPWindow->GetMCSplitView().GetActivePane())
            if (auto* view = dynamic_cast<MCScriptView*>(active))
                if (MCTelaTextPP* display = view->GetController()->GetPane())
                    position = display->GetScrollPosition();
        return " " + std::to_string(position.x) + "," + std::to_string(position.y);
    }
    if (shift && option && control) {
        const auto pair = [](const QPointF& point) {
            return "(" + std::to_string(static_cast<std::int64_t>(point.x())) + ",\t"
                   + std::to_string(static_cast<std::int64_t>(point.y())) + ")";
        };
        return "Screen Location" + pair(inputs.screenMouse) + "\tWindow Location" + pair(inputs.windowMouse);
    }
    return " ";
}

std::string MCScriptWindowController::BuildStatusAreaCaption(const MCStatusInputs& inputs) const
{
    std::string caption = BuildDebugCaption(inputs);
    if (caption.size() >= 2)
        return caption;
    const MQScript* script = mSPWindow->GetScript();
    if (script == nullptr)
        return " ";
    const Qt::KeyboardModifiers held = inputs.modifiers;
    if (held.testFlag(Qt::ControlModifier))
        return " " + ::BuildStatusAreaCaption(*script);
    if (held.testFlag(Qt::AltModifier) && !held.testFlag(Qt::MetaModifier))
        return " " + BuildMacroCaption(script->GetText(), held.testFlag(Qt::ShiftModifier), false, true);
    return " ";
}

MCScriptWindowController::HintInputs MCScriptWindowController::CurrentHintInputs(const MQScript& script)
{
    const MQSPText& text = script.GetText();
    HintInputs inputs;
    inputs.script = &script;
    inputs.selection = text.SelectionRange();
    inputs.length = text.GetTextLength();
    // The stamp, unlike the change count, never comes back after an undo.
    inputs.textStamp = TeGetChangeStamp(text.GetEngineRef());
    inputs.elements = script.GetElements().GetChangeCount();
    return inputs;
}

void MCScriptWindowController::UpdateStatus(const MCStatusInputs& inputs)
{
    MCScriptWindow* window = GetScriptWindow();
    const MQScript* script = mSPWindow->GetScript();
    if (window == nullptr || script == nullptr)
        return;
    // A notice (characters left out of what was typed or pasted) stands
    // for a few seconds over anything else.
    if (const QString notice = MCUserLiason::CurrentNotice(); !notice.isEmpty()) {
        if (window->statusBar()->text() != notice)
            window->statusBar()->setText(notice);
        mShownHint.reset();
        return;
    }
    // With no modifier key held the caption is the key hint: the timer asks
    // eight times a second, and while what the hint reads stays as it was
    // the caption already shows it.
    const Qt::KeyboardModifiers modifierKeys =
        Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;
    std::optional<HintInputs> hint;
    if ((inputs.modifiers & modifierKeys) == Qt::NoModifier) {
        hint = CurrentHintInputs(*script);
        if (hint == mShownHint)
            return;
        // A character typed at the caret the hint was built for moves the
        // caret and the text on, not (mostly) what the hint reads.
        if (mShownHint && mHintKeptByTyping && hint->script == mShownHint->script
            && hint->elements == mShownHint->elements && hint->selection.start == hint->selection.end
            && hint->length == mShownHint->length + 1
            && script->GetText().LastTypedCharacter().Carries(mShownHint->textStamp, mShownHint->selection.start,
                                                               hint->textStamp, hint->selection.start)) {
            mShownHint = hint;
            return;
        }
    }
    mShownHint.reset();
    std::string caption = BuildStatusAreaCaption(inputs);
    bool keptByTyping = false;
    if (caption.size() < 2)
        caption = BuildKeyHint(script->GetText(), MQSmartTypeHintState(), &keptByTyping);
    const QString title = StringWithStdString(caption);
    // An unchanged caption costs no redraw.
    if (window->statusBar()->text() != title)
        window->statusBar()->setText(title);
    mShownHint = hint;
    mHintKeptByTyping = keptByTyping;
}

void MCScriptWindowController::AddTypingFacts(MCTypingFacts& facts)
{
    MQSPDocument* core = mDocument.GetSPDocument();
    if (core == nullptr || facts.known)
        return;
    facts.known = true;
    facts.document = core;
    facts.secure = core->IsSecure();
    facts.modified = core->IsModified();
    const MQSPText& text = core->GetScript().GetText();
    facts.textEmpty = text.GetTextLength() == 0;
    const auto selection = text.SelectionRange();
    facts.selectionEmpty = selection.start == selection.end;
    if (MQUndoMgr* undo = core->GetUndoMgr()) {
        facts.canUndo = undo->CanUndo();
        facts.canRedo = undo->CanRedo();
        facts.undoTitle = facts.canUndo ? undo->GetUndoTitle().str() : std::string();
        facts.redoTitle = facts.canRedo ? undo->GetRedoTitle().str() : std::string();
    }
}

namespace {

// The other pane of a split window keeps its own selection and scroll.
struct OtherPanePlace {
    int pane; // 1 first, 2 second
    MQRange selection;
    MQPoint origin;
};

struct ReadingPlace {
    MQRange selection;
    MQPoint origin;
    std::optional<OtherPanePlace> other;
};

MCTelaTextPP* PlatformPane(const MQView* view)
{
    return view != nullptr ? dynamic_cast<MCTelaTextPP*>(view->GetDisplayPane()) : nullptr;
}

} // namespace

std::any MCScriptWindowController::GetReadingPlace() const
{
    MQSPDocument* core = mDocument.GetSPDocument();
    if (core == nullptr)
        return {};
    const MQSPText& text = core->GetScript().GetText();
    ReadingPlace place{text.SelectionRange(), text.GetViewOrigin(), std::nullopt};
    const MQSplitView& split = mSPWindow->GetMCSplitView();
    if (const MCTelaTextPP* other = split.IsSplit() ? PlatformPane(split.GetInactivePane()) : nullptr) {
        const auto [start, end] = other->GetCachedSelection();
        place.other = OtherPanePlace{split.GetActivePaneNumber() == 1 ? 2 : 1, MQRange{start, end},
                                     other->GetScrollPosition()};
    }
    return place;
}

void MCScriptWindowController::TakeReadingPlace(const std::any& place)
{
    MQSPDocument* core = mDocument.GetSPDocument();
    const auto* kept = std::any_cast<ReadingPlace>(&place);
    if (core == nullptr || kept == nullptr)
        return;
    MQSPText& text = core->GetScript().GetText();
    const std::int32_t length = text.GetTextLength();
    const MQRangeSpec selection(std::min(kept->selection.start, length), std::min(kept->selection.end, length));
    text.SetSelection(selection, 1);
    // The pane keeps its own copy of the selection and gives it back to
    // the text when it is activated.
    const auto* window = dynamic_cast<const MCDocumentWindow*>(mDocument.GetMCWindow());
    if (MQTextDisplay* display = window != nullptr ? window->GetTextDisplay() : nullptr) {
        const MQRange now = text.SelectionRange();
        display->KeepCachedSelection(now.start, now.end);
    }
    const MQPoint now = text.GetViewOrigin();
    text.ScrollTo(kept->origin.x - now.x, kept->origin.y - now.y);
    // A window made split has no active pane until one takes the focus:
    // each pane is given its place, the text's to the pane it was.
    const MQSplitView& split = mSPWindow->GetMCSplitView();
    if (!kept->other || !split.IsSplit())
        return;
    const MQRange selected = text.SelectionRange();
    const auto give = [&](int number, MQRange range, const MQPoint& origin) {
        if (MCTelaTextPP* pane = PlatformPane(number == 1 ? split.GetFirstPane() : split.GetSecondPane())) {
            pane->KeepCachedSelection(std::min(range.start, length), std::min(range.end, length));
            pane->SetScrollPosition(origin);
        }
    };
    give(kept->other->pane == 1 ? 2 : 1, selected, text.GetScrollValues());
    give(kept->other->pane, kept->other->selection, kept->other->origin);
}

bool MCScriptWindowController::UpdateCommand(const MQCommandUIObject& item)
{
    if (mSPWindow->GetMCSplitView().UpdateCommand(item))
        return true;
    MQSPDocument* core = mDocument.GetSPDocument();
    if (core == nullptr)
        return false;
    // The document's file commands are answered here, so that a state
    // another window left does not stay: the script can always be closed,
    // saved or copied; Revert as the document allows it.
    switch (item.GetTag()) {
    case MCShellCommands::kClose:
    case MQCommandIDs::kSave:
    case MQCommandIDs::kSaveAs:
    case MCShellCommands::kExport:
    case MCShellCommands::kSaveAsPDF:
    case MCScriptCompareController::kCommand:
    case MCShellCommands::kTitlePage:
        item.SetEnabled(true);
        return true;
    case MCShellCommands::kToggleFullScreen: {
        const MCScriptWindow* window = GetScriptWindow();
        item.SetTitle(MQString(window != nullptr && window->isFullScreen() ? "Exit Full Screen" : "Enter Full Screen"));
        item.SetEnabled(window != nullptr);
        return true;
    }
    case MQCommandIDs::kRevert: {
        MCNSDocument* document = mDocument.GetNSDocument();
        item.SetEnabled(document != nullptr
                        && document->ValidateUserInterfaceItem({"revertDocumentToSaved:", MQCommandIDs::kRevert}));
        return true;
    }
    default:
        break;
    }
    // As the window runs them; one the document cannot make is off. None
    // shows a check, whatever another window left.
    if (ScriptWindowHandsToDocument(item.GetTag())) {
        item.SetChecked(false);
        const MQCommand command = core->CreateCommand(item.GetTag());
        if (command.IsEmpty())
            item.SetEnabled(false);
        else
            command.Update(item);
        return true;
    }
    // The script's own command handler answers first for its commands.
    if (core->MQSPCommandHndlr::UpdateCommand(item))
        return true;
    using MQDocumentCommandRules::Answer;
    MQDocumentCommandRules::ScriptFacts facts;
    facts.secure = core->IsSecure();
    facts.textLength = core->GetScript().GetText().GetTextLength();
    facts.hasLockedPages = core->GetScript().GetText().GetLockedPageMgr().HasLockedPages();
    facts.windowSplit = mSPWindow->GetMCSplitView().IsSplit();
    const Answer answer = MQDocumentCommandRules::ForScript(item.GetTag(), facts);
    if (MQDocumentCommandRules::SetEnabledByAnswer(answer, item))
        return true;
    if (answer == Answer::kByCommand) {
        // No command, nothing to run: off, whatever another window left.
        const MQCommand command = core->CreateCommand(item.GetTag());
        if (command.IsEmpty())
            item.SetEnabled(false);
        else
            command.Update(item);
        return true;
    }
    return false;
}
