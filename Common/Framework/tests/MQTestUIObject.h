// A command UI object for core tests that keeps the state it is given.
#pragma once

#include "Common/Framework/MQCommandUIObjectImp.h"

// Stores what a command handler sets on a menu or toolbar item in public fields, where a test
// reads it back.
class MQTestUIObject : public MQCommandUIObjectImp {
public:
    explicit MQTestUIObject(MQCommandID tag, bool toolbar = false) : tag(tag), toolbar(toolbar) {}

    void SetTitle(const MQString& t) override { title = t; ++changes; }
    MQString GetTitle() const override { return title; }
    void SetEnabled(bool e) override { enabled = e; ++changes; }
    void SetChecked(bool c) override { checked = c; ++changes; }
    void SetSelected(bool s) override { selected = s; ++changes; }
    MQCommandID GetTag() const override { return tag; }
    bool IsToolbarItem() const override { return toolbar; }

    MQCommandID tag;
    bool toolbar;
    // A title no handler is expected to give, so a test can tell that SetTitle was not called.
    MQString title = "unset";
    bool enabled = true;
    bool checked = false;
    bool selected = false;
    // Counts setter calls, including those that set the same value again.
    int changes = 0;
};
