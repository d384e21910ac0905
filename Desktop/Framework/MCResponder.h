// One link of our responder chain: the focus widget, its parents, the
// window, the document, the application. Widgets join by deriving from it.
#pragma once

#include "Common/Framework/MQCommandID.h"

#include <string>

class MQUndoMgr;

// What a validating responder is shown: the command's action and the tag.
struct MCUserInterfaceItem {
    std::string action;
    MQCommandID tag = 0;
};

class MCResponder {
public:
    MCResponder() = default;
    MCResponder(const MCResponder&) = delete;
    MCResponder& operator=(const MCResponder&) = delete;
    // Leaves every chain it was registered in.
    virtual ~MCResponder();

    // "Can you do this action" (an action message such as "copy:").
    virtual bool RespondsToAction(const std::string& action) const;
    // Performs it; true when done. Called only after RespondsToAction.
    virtual bool PerformAction(const std::string& action, MQCommandID tag);
    // Whether this responder validates items; the first that does decides.
    virtual bool ValidatesItems() const { return false; }
    virtual bool ValidateUserInterfaceItem(const MCUserInterfaceItem& item);
    // The undo manager of this link (a document's), or null.
    virtual MQUndoMgr* GetUndoManager() { return nullptr; }
};
