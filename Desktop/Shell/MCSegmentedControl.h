// A row of buttons of which one at most is selected, each carrying a command
// number as its tag (the toolbar's split, view, revision and bookmark
// controls), and the toolbar item that validates one: the split control.
#pragma once

#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandUIObjectImp.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class MCCommandUpdater;
class QToolButton;

class MCSegmentedControl : public QWidget {
    Q_OBJECT

public:
    explicit MCSegmentedControl(QWidget* parent = nullptr);
    ~MCSegmentedControl() override;

    void AddSegment(const QString& label, MQCommandID tag);
    int segmentCount() const { return static_cast<int>(mSegments.size()); }
    MQCommandID tagForSegment(int segment) const;
    QToolButton* segmentButton(int segment) const;
    // -1 when none is selected.
    int selectedSegment() const;
    // -1 selects none; an index out of range changes nothing.
    void setSelectedSegment(int segment);
    // False when no segment has the tag.
    bool selectSegmentWithTag(MQCommandID tag);

signals:
    // The user pressed the segment; it is selected by then.
    void segmentActivated(int segment);

private:
    struct Segment {
        QToolButton* button;
        MQCommandID tag;
    };
    std::vector<Segment> mSegments;
};

// One command of a segmented control as validation sees it: the enabled
// state is the whole control's, a checked command selects its segment.
class MCSegmentedControlCommandUIObject : public MQCommandUIObjectImp {
public:
    // The segment index clears the selection when unchecked; -1 never does.
    MCSegmentedControlCommandUIObject(MCSegmentedControl* control, MQCommandID command, int segment)
        : mControl(control), mCommand(command), mSegment(segment)
    {
    }
    ~MCSegmentedControlCommandUIObject() override;

    void SetTitle(const MQString&) override {}
    MQString GetTitle() const override;
    void SetEnabled(bool enabled) override;
    void SetChecked(bool checked) override;
    void SetSelected(bool) override {}
    MQCommandID GetTag() const override { return mCommand; }
    bool IsToolbarItem() const override { return false; }

private:
    QPointer<MCSegmentedControl> mControl;
    MQCommandID mCommand;
    int mSegment;
};

// The split control of a script window's toolbar: Remove Split, Split
// Vertically, Split Horizontally.
class MCSplitSegmentToolbarItem {
public:
    // Neither is owned; the validator answers the split commands.
    MCSplitSegmentToolbarItem(MCSegmentedControl* control, MCCommandUpdater* validator);

    // Makes the control's three segments.
    static void AddSegments(MCSegmentedControl& control);
    MCSegmentedControl* segmentedControl() const { return mControl; }
    // Nothing while the control is in no visible window; a blocked probe
    // command leaves the control disabled with no segment selected.
    void Validate();

private:
    // The collaboration block: true when the control was disabled for it.
    bool IsClipped(MQCommandID probe);

    QPointer<MCSegmentedControl> mControl;
    MCCommandUpdater* mValidator;
};
