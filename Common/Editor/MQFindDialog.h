// The one find window of the application as the core sees it, the Find
// and Go To commands that open it, and the finders' view of a text display.
#pragma once

#include "Common/ScriptDocuments/MQFinder.h"

#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandImp.h"

#include "Common/Foundation/MQString.h"

#include <memory>

class MQTextDisplay;

namespace MQCommandIDs {
inline constexpr MQCommandID kFind = 1400;
inline constexpr MQCommandID kGoTo = 1406;
inline constexpr MQCommandID kNextRevision = 2205;
inline constexpr MQCommandID kPreviousRevision = 2206;
} // namespace MQCommandIDs

class MQFindDialog {
public:
    // What Show opens: the find page, the go-to page, or the go-to page at
    // a kind (page, scene, paragraph, bookmark, ScriptNote, revision, label).
    enum ShowType : int {
        kShowFind = 0,
        kShowGoTo = 1,
        kShowPage = 2,
        kShowScene = 3,
        kShowParagraph = 4,
        kShowBookmark = 5,
        kShowScriptNote = 6,
        kShowRevision = 7,
        kShowLabel = 8,
    };

    virtual ~MQFindDialog();
    virtual MQString GetFindText() const = 0;
    virtual void Show(int type) = 0;
    virtual void Hide() = 0;
    // The front text's selection becomes the find text, and is found.
    virtual void UseSelectionForFind() {}

    // The application's window, registered by its owner; null while there
    // is none.
    static MQFindDialog* GetShared();
    static void SetShared(MQFindDialog* dialog);
};

// Find (1400) and Go To (1406); any other number does nothing.
class MQFindReplaceCommand : public MQCommandImp {
public:
    explicit MQFindReplaceCommand(MQCommandID command) : mCommand(command) {}
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;

private:
    MQCommandID mCommand;
};

// Next (direction 0) or previous (1) through a finder of its own, on one
// text display; on only while the display shows a script.
class MQFindCommand : public MQCommandImp {
public:
    MQFindCommand(MQTextDisplay& display, int direction, std::unique_ptr<MQFinder> finder);
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;

private:
    MQTextDisplay& mDisplay;
    int mDirection;
    std::unique_ptr<MQFinder> mFinder;
};

// A text display as the finders move it.
class MQTextFinderDisplay : public MQFinderDisplay {
public:
    explicit MQTextFinderDisplay(MQTextDisplay& display) : mDisplay(display) {}
    MQTextInterface* GetTextInterface() const override;
    void PrepareForSelectionChange() override {}
    void SetSelection(const MQRangeSpec& range, bool redraw) override;
    void ScrollToRange(int mode, const MQRangeSpec& range) override;
    void Activate() override;

private:
    MQTextDisplay& mDisplay;
};
