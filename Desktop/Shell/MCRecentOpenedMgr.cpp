// The recent documents list and its submenus.
#include "Desktop/Shell/MCRecentOpenedMgr.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQPrefsDataStore.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Shell/MCShellGuard.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace {

// Load and Save must use the same key, or a stored limit would not come back.
constexpr const char* kPrefsKey = "RcnT";

MCRecentOpenedMgr* sInstance = nullptr;

} // namespace

MCRecentOpenedMgr::MCRecentOpenedMgr()
{
    sInstance = this;
    MQPrefsDataStore::GetInstance()->Load(*this, kPrefsKey);
    Sync();
}

MCRecentOpenedMgr::~MCRecentOpenedMgr()
{
    // A manager made later has taken over the pointer, so destroying an older one must leave it
    // alone.
    if (sInstance == this)
        sInstance = nullptr;
}

MCRecentOpenedMgr* MCRecentOpenedMgr::Instance() { return sInstance; }

void MCRecentOpenedMgr::Read(MQIStream& stream)
{
    // Starts from the present limit, so a read that leaves the value untouched changes nothing.
    int limit = mLimit;
    stream >> limit;
    // A stored 250 becomes 100 and -3 becomes 0; Trim relies on the limit not being negative.
    mLimit = std::clamp(limit, kMinimumLimit, kMaximumLimit);
}

void MCRecentOpenedMgr::Write(MQOStream& stream) const { stream << mLimit; }

void MCRecentOpenedMgr::SetLimit(int limit)
{
    mLimit = std::clamp(limit, kMinimumLimit, kMaximumLimit);
    // Lowering the limit drops the last entries at once; raising it brings none back until the
    // next Sync.
    Trim();
    MQPrefsDataStore::GetInstance()->Save(*this, kPrefsKey);
}

void MCRecentOpenedMgr::Sync()
{
    MCDocumentController& controller = MCDocumentController::sharedDocumentController();
    const QList<QUrl> system = controller.recentDocumentURLs();
    // A file that moved keeps its place under its new name.
    QList<QUrl> followed;
    for (const QUrl& url : std::as_const(mURLs)) {
        const QUrl now = controller.movedRecentDocumentURL(url);
        // Two entries may now lead to the same file: the first keeps its place and the second is
        // dropped.
        if (!followed.contains(now))
            followed << now;
    }
    mURLs = followed;
    // From the oldest: the most recent new entry ends up first; entries
    // already listed keep their places.
    for (auto url = system.rbegin(); url != system.rend(); ++url) {
        if (mAcceptsNew && !mURLs.contains(*url))
            mURLs.prepend(*url);
        // With limit 3, the list A, B, C and the controller's E, D, A: A is already listed, D
        // gives D, A, B and then E gives E, D, A.
        Trim();
    }
    // Done last, so it also catches missing files that were merged just now. A URL that is no
    // local file gives an empty path and leaves too.
    mURLs.removeIf([](const QUrl& url) { return !QFileInfo::exists(url.toLocalFile()); });
}

void MCRecentOpenedMgr::Trim()
{
    if (mURLs.size() > mLimit)
        mURLs.erase(mURLs.begin() + mLimit, mURLs.end());
}

void MCRecentOpenedMgr::Clear()
{
    // Were the controller's list kept, the next Sync would merge its entries back in.
    MCDocumentController::sharedDocumentController().clearRecentDocuments();
    mURLs.clear();
}

void MCRecentOpenedMgr::OpenURL(const QUrl& url)
{
    MCDocumentController::sharedDocumentController().openDocumentOrAlert(url);
}

void MCRecentOpenedMgr::BuildMenu(QMenu& menu)
{
    menu.clear();
    MCRecentOpenedMgr* manager = Instance();
    if (manager != nullptr)
        manager->Sync();
    if (manager == nullptr || manager->URLs().isEmpty()) {
        menu.addAction(QStringLiteral("None"))->setEnabled(false);
        return;
    }
    for (const QUrl& url : manager->URLs()) {
        QAction* item = menu.addAction(QFileInfo(url.toLocalFile()).fileName());
        MCSetTag(item, kRecentItemTag);
        // The URL is captured by value because the list may change before the click, and the
        // manager is looked up again because it may be gone by then.
        QObject::connect(item, &QAction::triggered, item, [url] {
            MCRunGuarded([&url] {
                SendUsageEvent("Open Recent");
                if (MCRecentOpenedMgr* current = Instance())
                    current->OpenURL(url);
            });
        });
    }
    menu.addSeparator();
    QAction* clear = menu.addAction(QStringLiteral("Clear Menu"));
    MCSetTag(clear, kClearItemTag);
    QObject::connect(clear, &QAction::triggered, clear, [] {
        MCRunGuarded([] {
            if (MCRecentOpenedMgr* current = Instance())
                current->Clear();
        });
    });
}

MCRecentOpenedMenuDelegate::MCRecentOpenedMenuDelegate(QMenu* menu) : QObject(menu)
{
    MCRunGuarded([menu] { MCRecentOpenedMgr::BuildMenu(*menu); });
    // The delegate is the menu's child and the connection's context, so the captured pointer is
    // not used after the menu is gone.
    connect(menu, &QMenu::aboutToShow, this, [menu] { MCRunGuarded([menu] { MCRecentOpenedMgr::BuildMenu(*menu); }); });
}
