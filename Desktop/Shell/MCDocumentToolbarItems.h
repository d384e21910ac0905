// The script window's own toolbar items beside the split control: the
// style, alignment, revision and bookmark segmented controls, the
// bookmarks pop-up with its menu of the text's bookmarks, and the
// highlighter (a button that applies the current highlight colour, drawn in
// it, next to a pop-up of the colours). Each validates itself from the
// command system: a segment is pressed exactly when its command is checked.
#pragma once

#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQColor.h"
#include "Common/Foundation/MQObserver.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class MCSegmentedControl;
class MQCommandUIObject;
class MQSplitView;
class QMenu;
class QToolButton;
class QWidget;

// Who answers a command's item: the updaters of the window's chain.
using MCItemUpdater = std::function<bool(const MQCommandUIObject& item)>;

class MCSegmentedControlToolbarItem {
public:
    struct Command {
        MQCommandID tag;
        // The segment an unchecked command deselects; -1 for none.
        int segment;
    };
    // What the window's focus widget must be for the commands to be asked.
    enum class Needs { kTextView, kValidatingTextView };

    MCSegmentedControlToolbarItem(MCSegmentedControl* control, MCItemUpdater updater, Needs needs,
                                  MQCommandID probe, std::vector<Command> commands, bool clearsWhenNoView);
    virtual ~MCSegmentedControlToolbarItem();

    MCSegmentedControl* segmentedControl() const;
    void Validate();
    // The collaboration block of the probe: the control off, no segment.
    bool IsClipped(MQCommandID probe);

private:
    QPointer<MCSegmentedControl> mControl;
    MCItemUpdater mUpdater;
    Needs mNeeds;
    MQCommandID mProbe;
    std::vector<Command> mCommands;
    bool mClearsWhenNoView;
};

// Bold, Italic, Underline, All Caps, Strike Out.
class MCSegmentedControlStyleItem : public MCSegmentedControlToolbarItem {
public:
    MCSegmentedControlStyleItem(MCSegmentedControl* control, MCItemUpdater updater);
    static void AddSegments(MCSegmentedControl& control);
};

class MCAlignmentToolbarItem : public MCSegmentedControlToolbarItem {
public:
    MCAlignmentToolbarItem(MCSegmentedControl* control, MCItemUpdater updater);
    static void AddSegments(MCSegmentedControl& control);
};

// Mark Revised, Clear Revision, next and previous revision.
class MCRevisionsCtrlToolbarItem : public MCSegmentedControlToolbarItem {
public:
    MCRevisionsCtrlToolbarItem(MCSegmentedControl* control, MCItemUpdater updater);
    static void AddSegments(MCSegmentedControl& control);
};

// Add, next and previous bookmark.
class MCBookmarkCtrlToolbarItem : public MCSegmentedControlToolbarItem {
public:
    MCBookmarkCtrlToolbarItem(MCSegmentedControl* control, MCItemUpdater updater);
    static void AddSegments(MCSegmentedControl& control);
};

// Whether the window's active pane shows the script text (pane type 1).
bool MCShowsScriptText(const MQSplitView* splitView);

// The bookmarks pop-up's menu: its first item and its last two stay; the
// text's bookmarks go between them, in text order, tagged by the offset of
// their paragraph; "No Bookmarks" when there are none.
class MCBookmarksToolbarItemMenuDelegate : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kNoBookmarks = "No Bookmarks";

    // Rebuilt whenever the menu is about to show; the split view tells
    // which pane is active (null: none to ask).
    MCBookmarksToolbarItemMenuDelegate(QMenu* menu, std::function<MQSplitView*()> splitView);
    void updateMenu(QMenu& menu);
    // Selects the bookmark's paragraph without its return in the active
    // text display and shows it.
    static void menuItemSelected(std::int32_t offset);

private:
    std::function<MQSplitView*()> mSplitView;
};

// The highlighter: the button applies the current colour (the default
// highlight command), the pop-up picks one from the highlight colours.
class MCHighlighterToolbarItem : public QObject, public MQObserver {
    Q_OBJECT

public:
    MCHighlighterToolbarItem(QToolButton* highlightAction, QToolButton* highlightColorOptions,
                             std::function<MQSplitView*()> splitView);
    ~MCHighlighterToolbarItem() override;

    // Out of line: QPointer needs the whole class to answer them.
    QToolButton* highlightAction() const;
    QToolButton* highlightColorOptions() const;
    // The button's image: the current colour in the marker's shape, 50
    // points square at the screen's pixel ratio.
    void updateHighlightButtonColor();
    static QImage MakeHighlighterImage(const MQColor& color, double pixelRatio);
    // The button on only while the active pane shows the script text.
    void Validate();
    // Stops following the colour.
    void shutdown();
    void Notify(const MQNotification& notification) override;

private:
    QPointer<QToolButton> mAction;
    QPointer<QToolButton> mOptions;
    std::function<MQSplitView*()> mSplitView;
    bool mObserving = false;
};
