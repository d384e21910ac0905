// The script window's own toolbar items.
#include "Desktop/Shell/MCDocumentToolbarItems.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQEditorNotificationNames.h"
#include "Common/Editor/MQFindDialog.h"
#include "Common/Editor/MQPaneCommands.h"
#include "Common/Editor/MQSplitView.h"
#include "Common/Editor/MQTextDisplay.h"
#include "Common/Editor/MQTextPaneCommandHandler.h"
#include "Common/Editor/MQView.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQColorMenus.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/ScriptDocuments/MQParDataFinder.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/Shell/MQMarrowquillApp.h"
#include "Desktop/Editor/MCTelaTextView.h"
#include "Desktop/Framework/MCColor.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Shell/MCSegmentedControl.h"
#include "Desktop/Shell/MCShellGuard.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

namespace {

// Without an application object nothing counts as blocked, so the answer is false and the items
// stay usable.
bool IsDisabledByApp(MQCommandID command)
{
    MQMarrowquillApp* app = MQMarrowquillApp::GetApp();
    return app != nullptr && app->IsCommandDisabled(command);
}

// The window's own focus widget is asked for, not the application's: Qt remembers it per window,
// so a toolbar still finds its text view while another window is active. The result is null when
// the control is null, when nothing in the window has had the focus, or when the focus is in
// something other than a text view.
MCTelaTextView* FocusedTextView(const QWidget* control)
{
    const QWidget* window = control != nullptr ? control->window() : nullptr;
    return window != nullptr ? dynamic_cast<MCTelaTextView*>(window->focusWidget()) : nullptr;
}

} // namespace

// ---- Segmented items.

MCSegmentedControlToolbarItem::MCSegmentedControlToolbarItem(MCSegmentedControl* control, MCItemUpdater updater,
                                                             Needs needs, MQCommandID probe,
                                                             std::vector<Command> commands, bool clearsWhenNoView)
    : mControl(control), mUpdater(std::move(updater)), mNeeds(needs), mProbe(probe), mCommands(std::move(commands)),
      mClearsWhenNoView(clearsWhenNoView)
{
}

// Defined here, where MCSegmentedControl is a complete type; the header only forward-declares it.
MCSegmentedControlToolbarItem::~MCSegmentedControlToolbarItem() = default;

// Null once the control has been destroyed, since mControl is a QPointer.
MCSegmentedControl* MCSegmentedControlToolbarItem::segmentedControl() const
{
    return mControl;
}

// Sets the control either way, not just when blocked: an unblocked probe turns the control and all
// its segment buttons back on. That undoes an earlier disabling and gives the updaters a fresh
// start. mControl is used unchecked, so the control must still exist; Validate makes sure of that
// before calling.
bool MCSegmentedControlToolbarItem::IsClipped(MQCommandID probe)
{
    const bool blocked = IsDisabledByApp(probe);
    if (blocked)
        mControl->setSelectedSegment(-1);
    mControl->setEnabled(!blocked);
    for (int i = 0; i < mControl->segmentCount(); ++i)
        mControl->segmentButton(i)->setEnabled(!blocked);
    return blocked;
}

// Runs in three stages: no text view in focus turns the control off, a blocked probe turns it off
// through IsClipped, and otherwise the commands are put to the updater one by one. Does nothing if
// the control is gone or no updater was given.
void MCSegmentedControlToolbarItem::Validate()
{
    if (!mControl || !mUpdater)
        return;
    // Every text view validates its items: the two preconditions are one.
    (void)mNeeds;
    if (FocusedTextView(mControl) == nullptr) {
        // Disabling the control greys its child buttons with it in Qt, so they need no call of
        // their own here. The next pass that finds a text view enables both again in IsClipped.
        mControl->setEnabled(false);
        if (mClearsWhenNoView)
            mControl->setSelectedSegment(-1);
        return;
    }
    // Has to come before the loop: IsClipped enables all the segments, so running it later would
    // overwrite what the updaters decided for single segments.
    if (IsClipped(mProbe))
        return;
    // The updater writes its answer into the control through the UI object, which knows the
    // command's tag and the segment to deselect. Its returned bool is not used, so a command that
    // nobody answers keeps the enabled state IsClipped has just given it.
    for (const Command& command : mCommands)
        mUpdater(MQCommandUIObject(new MCSegmentedControlCommandUIObject(mControl, command.tag, command.segment)));
}

// The second number of each pair is the position of the command's segment, so the pairs must
// follow the order in which AddSegments adds them: Bold is 0, Italic 1, Underline 2, and so on.
// These styles can be on together, so each unchecked one has to release its own segment. Bold is
// also the probe: if the application disables it, the whole control goes off.
MCSegmentedControlStyleItem::MCSegmentedControlStyleItem(MCSegmentedControl* control, MCItemUpdater updater)
    : MCSegmentedControlToolbarItem(control, std::move(updater), Needs::kValidatingTextView, MQCommandIDs::kBold,
                                    {{MQCommandIDs::kBold, 0},
                                     {MQCommandIDs::kItalic, 1},
                                     {MQCommandIDs::kUnderline, 2},
                                     {1906, 3},
                                     {1903, 4}},
                                    true)
{
}

// A segment's position comes from the order of these calls. Inserting or moving one means
// renumbering the pairs in the constructor, or an unchecked style would deselect its neighbour.
void MCSegmentedControlStyleItem::AddSegments(MCSegmentedControl& control)
{
    control.setObjectName(QStringLiteral("styleControl"));
    control.AddSegment(QStringLiteral("B"), MQCommandIDs::kBold);
    control.AddSegment(QStringLiteral("I"), MQCommandIDs::kItalic);
    control.AddSegment(QStringLiteral("U"), MQCommandIDs::kUnderline);
    control.AddSegment(QStringLiteral("AA"), 1906);
    control.AddSegment(QStringLiteral("S"), 1903);
}

// Every pair carries -1, so an unchecked alignment deselects nothing. With centred text, the
// unchecked Left, Right and Justify therefore leave the Center segment alone, whatever order they
// are asked in. Align Left is the probe for all four.
MCAlignmentToolbarItem::MCAlignmentToolbarItem(MCSegmentedControl* control, MCItemUpdater updater)
    : MCSegmentedControlToolbarItem(control, std::move(updater), Needs::kValidatingTextView,
                                    MQCommandIDs::kAlignLeft,
                                    {{MQCommandIDs::kAlignLeft, -1},
                                     {MQCommandIDs::kAlignCenter, -1},
                                     {MQCommandIDs::kAlignRight, -1},
                                     {MQCommandIDs::kAlignFull, -1}},
                                    true)
{
}

// The tags must be those listed in the constructor, because the UI objects are built from a tag
// and here carry no segment position to fall back on. The order of the calls only decides how the
// control looks.
void MCAlignmentToolbarItem::AddSegments(MCSegmentedControl& control)
{
    control.setObjectName(QStringLiteral("alignmentControl"));
    control.AddSegment(QStringLiteral("L"), MQCommandIDs::kAlignLeft);
    control.AddSegment(QStringLiteral("C"), MQCommandIDs::kAlignCenter);
    control.AddSegment(QStringLiteral("R"), MQCommandIDs::kAlignRight);
    control.AddSegment(QStringLiteral("J"), MQCommandIDs::kAlignFull);
}

namespace {

// Each of these numbers serves both as the tag of a segment and as an entry in the command list of
// its item; sharing the constant keeps the two in step.
constexpr MQCommandID kMarkRevised = 2200;
constexpr MQCommandID kClearRevision = 2201;
constexpr MQCommandID kAddBookmark = 2303;
constexpr MQCommandID kNextBookmark = 2300;
constexpr MQCommandID kPreviousBookmark = 2302;

} // namespace

// The final false sets this control apart from the other three: when no text view has the focus it
// is disabled but its selected segment is left as it was. A blocked probe still clears the
// selection, as IsClipped does that for every control.
MCRevisionsCtrlToolbarItem::MCRevisionsCtrlToolbarItem(MCSegmentedControl* control, MCItemUpdater updater)
    : MCSegmentedControlToolbarItem(control, std::move(updater), Needs::kTextView, kMarkRevised,
                                    {{kMarkRevised, -1}, {kClearRevision, -1}, {MQCommandIDs::kNextRevision, -1},
                                     {MQCommandIDs::kPreviousRevision, -1}},
                                    false)
{
}

void MCRevisionsCtrlToolbarItem::AddSegments(MCSegmentedControl& control)
{
    control.setObjectName(QStringLiteral("revisionsControl"));
    control.AddSegment(QStringLiteral("M"), kMarkRevised);
    control.AddSegment(QStringLiteral("X"), kClearRevision);
    control.AddSegment(QStringLiteral(">"), MQCommandIDs::kNextRevision);
    control.AddSegment(QStringLiteral("<"), MQCommandIDs::kPreviousRevision);
}

// Add Bookmark is the probe, so when the application disables adding, the next and previous
// segments go off with it.
MCBookmarkCtrlToolbarItem::MCBookmarkCtrlToolbarItem(MCSegmentedControl* control, MCItemUpdater updater)
    : MCSegmentedControlToolbarItem(control, std::move(updater), Needs::kTextView, kAddBookmark,
                                    {{kAddBookmark, -1}, {kNextBookmark, -1}, {kPreviousBookmark, -1}}, true)
{
}

void MCBookmarkCtrlToolbarItem::AddSegments(MCSegmentedControl& control)
{
    control.setObjectName(QStringLiteral("bookmarkControl"));
    control.AddSegment(QStringLiteral("+"), kAddBookmark);
    control.AddSegment(QStringLiteral(">"), kNextBookmark);
    control.AddSegment(QStringLiteral("<"), kPreviousBookmark);
}

// False without a split view or an active pane, so callers can pass on a null pointer unchecked.
bool MCShowsScriptText(const MQSplitView* splitView)
{
    const MQView* pane = splitView != nullptr ? splitView->GetActivePane() : nullptr;
    return pane != nullptr && pane->GetPaneType() == 1;
}

// ---- Bookmarks menu.

MCBookmarksToolbarItemMenuDelegate::MCBookmarksToolbarItemMenuDelegate(QMenu* menu,
                                                                       std::function<MQSplitView*()> splitView)
    : QObject(menu), mSplitView(std::move(splitView))
{
    // The delegate is the menu's child, so the menu pointer held by the lambda stays valid for as
    // long as the connection exists.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { MCRunGuarded([this, menu] { updateMenu(*menu); }); });
}

// Rebuilds the part of the menu between its fixed items. The menu has to arrive with its three
// fixed items, one at the top and two at the bottom, because the old bookmarks are told from them
// by position alone. Without an active text display it returns early and leaves the menu as it was
// last built.
void MCBookmarksToolbarItemMenuDelegate::updateMenu(QMenu& menu)
{
    MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    MQTextDisplay* display = displays != nullptr ? displays->GetActiveTextDisplay() : nullptr;
    if (display == nullptr)
        return;
    MQTelaText* text = display->GetTelaText();
    const MQSplitView* splitView = mSplitView ? mSplitView() : nullptr;
    const MQView* pane = splitView != nullptr ? splitView->GetActivePane() : nullptr;
    // Scene panes (index cards, outline) have no text to jump in.
    const bool scenePane = pane != nullptr && (pane->GetPaneType() == 3 || pane->GetPaneType() == 5);
    // One condition covers all the bookmark items and the menu's last item: the edit command is
    // not blocked, no scene pane is active and the text is not read-only. A missing text does not
    // count as read-only.
    const bool enabled = !IsDisabledByApp(MQCommandIDs::kEditBookmarks) && !scenePane
                         && !(text != nullptr && text->IsReadOnly());
    // Filled only when the text is an MQSPText. The cast gives null for another kind of text and
    // for no text at all, and the menu then goes by the finder's untouched count.
    MQParDataFinder bookmarks;
    if (auto* script = dynamic_cast<MQSPText*>(text))
        bookmarks.Find(2, *script);
    // Three items are fixed, so anything from four up means an old entry still sits at index 1.
    // With five old bookmarks the menu has eight items, and five removals at index 1 bring it back
    // to three.
    while (menu.actions().size() >= 4)
        menu.removeAction(menu.actions().at(1));
    // Looked up afresh for every insertion, because each new item becomes the one at index 1.
    // Null, when the menu has fewer than two items, makes insertAction append.
    const auto before = [&menu]() -> QAction* { return menu.actions().size() > 1 ? menu.actions().at(1) : nullptr; };
    if (bookmarks.GetCount() == 0) {
        auto* none = new QAction(QString::fromLatin1(kNoBookmarks), &menu);
        none->setEnabled(false);
        menu.insertAction(before(), none);
    }
    // Runs backwards because each item goes in at index 1, ahead of those already placed. For
    // bookmarks A and B, B goes in first and A then lands before it, which gives text order.
    for (std::int32_t i = bookmarks.GetCount() - 1; i >= 0; --i) {
        const MQParDataObject& bookmark = bookmarks.GetItem(i);
        auto* item = new QAction(QString::fromStdString(bookmark.GetName()), &menu);
        // Copied out because the bookmark belongs to the local finder, which is gone by the time
        // the item is chosen.
        const std::int32_t offset = bookmark.GetOffset();
        MCSetTag(item, offset);
        item->setEnabled(enabled);
        connect(item, &QAction::triggered, this, [offset] { MCRunGuarded([offset] { menuItemSelected(offset); }); });
        menu.insertAction(before(), item);
    }
    // The last fixed item follows the same condition as the bookmarks, even when there are none.
    if (!menu.actions().isEmpty())
        menu.actions().back()->setEnabled(enabled);
}

// Asks for the active display again instead of keeping the one the menu was built from, as the
// item is chosen later. Nothing happens if there is no display or it has no text.
void MCBookmarksToolbarItemMenuDelegate::menuItemSelected(std::int32_t offset)
{
    MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    MQTextDisplay* display = displays != nullptr ? displays->GetActiveTextDisplay() : nullptr;
    if (display == nullptr || display->GetTelaText() == nullptr)
        return;
    const MQParagraphRangeSpec paragraph(1, MQRangeSpec(offset));
    // The selection is set before scrolling: the scroll is given a selection range and not the
    // offset, so the other order would go by the old selection.
    display->SetSelection(paragraph, true);
    display->ScrollToRange(1, MQSelectionRangeSpec());
}

// ---- Highlighter.

MCHighlighterToolbarItem::MCHighlighterToolbarItem(QToolButton* highlightAction, QToolButton* highlightColorOptions,
                                                   std::function<MQSplitView*()> splitView)
    : QObject(highlightAction), mAction(highlightAction), mOptions(highlightColorOptions),
      mSplitView(std::move(splitView))
{
    // Drawn once here because the notification comes only with a change of colour; the button
    // would otherwise have no picture until then.
    updateHighlightButtonColor();
    MQNotificationCenter::GetInstance().AddObserver(this, MQNotificationNames::kHighlighterColorChanged);
    mObserving = true;
}

QToolButton* MCHighlighterToolbarItem::highlightAction() const
{
    return mAction;
}

QToolButton* MCHighlighterToolbarItem::highlightColorOptions() const
{
    return mOptions;
}

// The notification centre holds this object as an observer, so it must be taken off the list
// before it is destroyed.
MCHighlighterToolbarItem::~MCHighlighterToolbarItem()
{
    shutdown();
}

// May be called more than once, for instance by the window and again by the destructor: mObserving
// lets only the first call remove the observer. After that, colour changes no longer reach the
// button.
void MCHighlighterToolbarItem::shutdown()
{
    if (!mObserving)
        return;
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQNotificationNames::kHighlighterColorChanged);
    mObserving = false;
}

void MCHighlighterToolbarItem::Notify(const MQNotification& notification)
{
    if (notification.GetName() == MQNotificationNames::kHighlighterColorChanged)
        updateHighlightButtonColor();
}

// Coordinates are in points and the image in pixels. A ratio of 2 gives 100 by 100 pixels, and
// 1.25 gives 62, since 62.5 is cut off. A ratio of zero or less is taken as 1.
QImage MCHighlighterToolbarItem::MakeHighlighterImage(const MQColor& color, double pixelRatio)
{
    const double ratio = pixelRatio > 0 ? pixelRatio : 1.0;
    const int side = static_cast<int>(50 * ratio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is cleared before anything is drawn on it.
    image.fill(Qt::transparent);
    // Set before the painter is opened, so that the painter scales the 50-point drawing to the
    // pixel size.
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The marker, drawn in points: a slanted body and its chisel tip.
    QPainterPath marker;
    marker.moveTo(14, 40);
    marker.lineTo(8, 46);
    marker.lineTo(4, 46);
    marker.lineTo(10, 36);
    marker.lineTo(34, 6);
    marker.lineTo(44, 16);
    marker.closeSubpath();
    painter.fillPath(marker, ToQColor(color));
    painter.setPen(QPen(QColor(60, 60, 60), 1.5));
    painter.drawPath(marker);
    return image;
}

// Does nothing once the button is gone. Without a screen the picture is made at a ratio of 1.
void MCHighlighterToolbarItem::updateHighlightButtonColor()
{
    if (!mAction)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    const QImage image = MakeHighlighterImage(GetCurrentHighlightColor(), ratio);
    mAction->setIcon(QIcon(QPixmap::fromImage(image)));
}

// Skipped while the window is hidden, which leaves the button's last state in place. Only the
// button is switched; the colour pop-up beside it is not touched. Without a split view
// MCShowsScriptText answers false and the button goes off.
void MCHighlighterToolbarItem::Validate()
{
    if (!mAction || mAction->window() == nullptr || !mAction->window()->isVisible())
        return;
    mAction->setEnabled(MCShowsScriptText(mSplitView ? mSplitView() : nullptr));
}
