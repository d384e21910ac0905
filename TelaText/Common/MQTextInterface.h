// The interface through which code outside the text objects reads and
// changes a text; the framework uses the read-only test and change batches.
#pragma once

#include "Common/Foundation/MQSubject.h"

class MQTextInterface : public MQSubject {
public:
    ~MQTextInterface() override = default;

    // True when the text may not be changed (its document is secure).
    virtual bool IsReadOnly() const = 0;

    // Opens one level of a batch of changes.
    virtual void BeginChanges() = 0;
    // Closes one level; redraw 1 redraws the text once no batch is open
    // and the text is shown in a display.
    virtual void EndChanges(int redraw) = 0;
};
