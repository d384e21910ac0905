// Which document window is in front, and what it shows: its document, its
// text display and its display pane. Commands, palettes and dialogs act on
// that window. The platform layer installs the implementation; every query
// answers null while there is none, no front window, or the front window
// is closing.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <memory>

class MQDisplayPane;
class MQNotificationCenter;
class MQTelaDocument;
class MQTextDisplay;

class MQDisplayMgr : public MQAbstractSingleton<MQDisplayMgr> {
public:
    MQDisplayMgr();
    ~MQDisplayMgr() override;

    virtual MQDisplayPane* GetActiveDisplayPane() const = 0;
    virtual MQTextDisplay* GetActiveTextDisplay() const = 0;
    virtual MQTelaDocument* GetFrontDocument() const = 0;
    virtual std::shared_ptr<MQTelaDocument> GetFrontDocumentShared() const = 0;
    virtual bool IsScriptWindowActive() const = 0;
    // The text display of the window that shows the document, null when the
    // document has no window or its window is closing.
    virtual MQTextDisplay* GetTextDisplayForDocument(const MQTelaDocument* document) const = 0;
    // Follows the window notifications of the centre from now on.
    virtual void Subscribe(MQNotificationCenter& center) = 0;

    // The installed manager's active text display; null without one.
    static MQTextDisplay* ActiveTextDisplay();
};
