// The command UI objects that validation wraps an item in: a menu item, a
// toolbar item, or anything else (only its enabled answer counts). Each
// writes its enabled answer into the caller's flag and lives for one call.
#pragma once

#include "Common/Framework/MQCommandUIObjectImp.h"

#include <QAction>
#include <QPointer>
#include <QString>


class MCMenuCommandUIObject : public MQCommandUIObjectImp {
public:
    // Neither is owned; the flag outlives the object. The tag is read once:
    // an object lives for one validation, and updaters ask it often.
    MCMenuCommandUIObject(QAction* item, bool* enabled);
    // With the tag the caller read already.
    MCMenuCommandUIObject(QAction* item, bool* enabled, MQCommandID tag);
    ~MCMenuCommandUIObject() override;

    // Every "&" goes: "Hide Story &Map" shows as "Hide Story Map".
    void SetTitle(const MQString& title) override;
    MQString GetTitle() const override;
    // Only the answer; the validation applies it.
    void SetEnabled(bool enabled) override { *mEnabled = enabled; }
    void SetChecked(bool checked) override;
    void SetSelected(bool selected) override { SetChecked(selected); }
    MQCommandID GetTag() const override;
    bool IsToolbarItem() const override { return false; }

private:
    QPointer<QAction> mItem;
    bool* mEnabled;
    MQCommandID mTag;
};

class MCToolbarCommandUIObject : public MQCommandUIObjectImp {
public:
    MCToolbarCommandUIObject(QAction* item, bool* enabled);
    MCToolbarCommandUIObject(QAction* item, bool* enabled, MQCommandID tag);
    ~MCToolbarCommandUIObject() override;

    // Kept here; the item keeps its label.
    void SetTitle(const MQString& title) override { mTitle = title; }
    MQString GetTitle() const override { return mTitle; }
    void SetEnabled(bool enabled) override { *mEnabled = enabled; }
    // An enabled item shows its image N as N"Selected" while checked and as
    // N while not; a disabled one keeps its image. SetEnabled comes first.
    void SetChecked(bool checked) override;
    void SetSelected(bool) override {}
    MQCommandID GetTag() const override;
    bool IsToolbarItem() const override { return true; }

private:
    QPointer<QAction> mItem;
    MQString mTitle;
    bool* mEnabled;
    MQCommandID mTag;
};

class MCEmptyCommandUIObject : public MQCommandUIObjectImp {
public:
    explicit MCEmptyCommandUIObject(bool* enabled) : mEnabled(enabled) {}
    ~MCEmptyCommandUIObject() override;

    void SetTitle(const MQString&) override {}
    MQString GetTitle() const override { return MQString(); }
    void SetEnabled(bool enabled) override { *mEnabled = enabled; }
    void SetChecked(bool) override {}
    void SetSelected(bool) override {}
    MQCommandID GetTag() const override { return 0; }
    bool IsToolbarItem() const override { return false; }

private:
    bool* mEnabled;
};

// A toolbar item's image by name: the name is kept on the action, the icon
// is the theme's icon of that name.
void MCSetToolbarImageName(QAction* item, const QString& name);
QString MCToolbarImageName(const QAction* item);
