// Go-to finders: they move a pane's selection to a named target or to the
// next or previous one. The pane is reached through MQFinderDisplay, which
// the editor's text displays answer.
#pragma once

#include <string>

class MQRangeSpec;
class MQTextInterface;

class MQFinderDisplay {
public:
    virtual ~MQFinderDisplay();
    // The text the pane shows; may be null.
    virtual MQTextInterface* GetTextInterface() const = 0;
    // Before the selection is changed from outside the typing code.
    virtual void PrepareForSelectionChange() = 0;
    virtual void SetSelection(const MQRangeSpec& range, bool redraw) = 0;
    virtual void ScrollToRange(int mode, const MQRangeSpec& range) = 0;
    // Makes the pane the active one before a jump shows its target.
    virtual void Activate() {}
};

class MQFinder {
public:
    MQFinder() = default;
    MQFinder(const MQFinder&) = delete;
    MQFinder& operator=(const MQFinder&) = delete;
    virtual ~MQFinder();

    // Go: the item the typed text names.
    virtual void FindByName(const std::string& name, MQFinderDisplay* display) = 0;
    // Next or previous; what the text means (an element, a revision set)
    // is the finder's own, most ignore it.
    virtual void GoToNextItem(bool previous, MQFinderDisplay* display, const std::string& text = std::string()) = 0;
};
