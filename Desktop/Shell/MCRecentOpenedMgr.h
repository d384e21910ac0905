// The Open Recent submenus: the scripts opened or saved lately, most recent
// first, up to a limit the writer sets, merged from the document
// controller's list; files gone since are dropped. Only the limit is kept
// in the preferences ("RcnT"); the list is the controller's.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <QList>
#include <QObject>
#include <QUrl>

class QMenu;

class MCRecentOpenedMgr : public MQStreamObject {
public:
    static constexpr int kDefaultLimit = 15;
    // A limit read or set is kept within these: a damaged preference must
    // neither empty the list for good nor grow it without end.
    static constexpr int kMinimumLimit = 0;
    static constexpr int kMaximumLimit = 100;
    // The item of the File menu that holds the submenu.
    static constexpr int kOpenRecentCommand = 1001;
    static constexpr int kRecentItemTag = 0x52634E54;
    static constexpr int kClearItemTag = 0x434C5221;

    // Reads the stored limit and merges the controller's list; registers as
    // the one manager.
    MCRecentOpenedMgr();
    MCRecentOpenedMgr(const MCRecentOpenedMgr&) = delete;
    MCRecentOpenedMgr& operator=(const MCRecentOpenedMgr&) = delete;
    ~MCRecentOpenedMgr() override;

    // Null before launching has finished.
    static MCRecentOpenedMgr* Instance();

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    const QList<QUrl>& URLs() const { return mURLs; }
    int GetLimit() const { return mLimit; }
    // Trims the list and stores the limit, kept within the bounds.
    void SetLimit(int limit);
    // New entries of the controller's list go in front; the files that are
    // gone leave.
    void Sync();
    // Empties this list and the controller's.
    void Clear();
    // A file gone meanwhile is told as any open failure.
    void OpenURL(const QUrl& url);

    // Empties the menu and fills it from the manager (a disabled "None"
    // without one or without entries).
    static void BuildMenu(QMenu& menu);

private:
    void Trim();

    QList<QUrl> mURLs;
    int mLimit = kDefaultLimit;
    bool mAcceptsNew = true;
};

class MCRecentOpenedMenuDelegate : public QObject {
    Q_OBJECT

public:
    // Becomes the menu's child, fills it at once and again whenever it is
    // about to show.
    explicit MCRecentOpenedMenuDelegate(QMenu* menu);
};
