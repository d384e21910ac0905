// The window shown whenever no document window is open: the application's
// name and the File, Edit and Help menus. Closing it quits.
#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QKeySequence;
class QMenu;

class MCStartWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MCStartWindow(QWidget* parent = nullptr);

    QAction* newAction() const { return mNew; }
    QAction* fromTemplateAction() const { return mFromTemplate; }
    QAction* openAction() const { return mOpen; }
    QMenu* openRecentMenu() const { return mOpenRecent; }
    QAction* quitAction() const { return mQuit; }
    QAction* preferencesAction() const { return mPreferences; }
    QAction* aboutAction() const { return mAbout; }

    // Brings every item up to date, as opening a menu does.
    void validateMenus();

    // The start window is up exactly while no document is open (and the
    // application is not quitting): made on first need, brought to the
    // front when none is open, hidden once one is.
    static void FollowDocuments(std::unique_ptr<MCStartWindow>& window);
    // From now on each document opened or closed does the same, from the
    // event loop; the window's holder outlives the document controller's
    // handler or clears it.
    static void KeepFollowingDocuments(std::unique_ptr<MCStartWindow>& window);

    // The dialogs behind Preferences and New From Template; each item is on
    // once its dialog is installed.
    static void SetPreferencesRunner(std::function<void()> runner);
    static void SetFromTemplateRunner(std::function<void()> runner);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMenu* addValidatedMenu(const QString& title);
    // An item carrying one of the application's commands, run guarded.
    QAction* addCommand(QMenu* menu, const QString& title, int command, const QKeySequence& shortcut);

    QAction* mNew = nullptr;
    QAction* mFromTemplate = nullptr;
    QAction* mOpen = nullptr;
    QMenu* mOpenRecent = nullptr;
    QAction* mQuit = nullptr;
    QAction* mPreferences = nullptr;
    QAction* mAbout = nullptr;
};
