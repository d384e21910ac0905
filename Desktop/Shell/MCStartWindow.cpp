// The start window.
#include "Desktop/Shell/MCStartWindow.h"

#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCDocumentFactory.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Shell/MCAppDelegate.h"
#include "Desktop/Shell/MCMarrowquillAboutDialog.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCRecentOpenedMgr.h"
#include "Desktop/Shell/MCShellGuard.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// New, From Template and Open need the product's document factory;
// Preferences and From Template their dialogs. Until they land the items
// stay off.
bool CanMakeDocuments() { return MCDocumentFactory::GetInstance() != nullptr; }

// Holds the one runner shared by all start windows. Being a function-local static, it is ready
// whenever a setter first calls, and the returned reference lets the setter assign to it. While it
// is empty, the menu item is off.
std::function<void()>& StartWindowPreferencesRunner()
{
    static std::function<void()> runner;
    return runner;
}

std::function<void()>& StartWindowFromTemplateRunner()
{
    static std::function<void()> runner;
    return runner;
}

} // namespace

MCStartWindow::MCStartWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MCStartWindow"));
    setWindowTitle(QStringLiteral("Marrowquill"));

    QMenu* file = addValidatedMenu(QStringLiteral("&File"));
    mNew = addCommand(file, QStringLiteral("&New"), MCShellCommands::kNew, QKeySequence::New);
    mFromTemplate = file->addAction(QStringLiteral("New From &Template\u2026"));
    connect(mFromTemplate, &QAction::triggered, this, [] {
        // The runner is looked up at each click, so one installed after the window was built is
        // used.
        if (const std::function<void()>& runner = StartWindowFromTemplateRunner())
            MCRunGuarded(runner);
    });
    mOpen = addCommand(file, QStringLiteral("&Open\u2026"), MCShellCommands::kOpen, QKeySequence::Open);
    mOpenRecent = file->addMenu(QStringLiteral("Open &Recent"));
    new MCRecentOpenedMenuDelegate(mOpenRecent);
    file->addSeparator();
    mQuit = addCommand(file, QStringLiteral("&Quit"), MCShellCommands::kQuit, QKeySequence::Quit);
    // On macOS, Qt uses the role to move the item into the application menu; elsewhere it stays in
    // File.
    mQuit->setMenuRole(QAction::QuitRole);

    QMenu* edit = addValidatedMenu(QStringLiteral("&Edit"));
    mPreferences = edit->addAction(QStringLiteral("&Preferences\u2026"));
    mPreferences->setMenuRole(QAction::PreferencesRole);
    connect(mPreferences, &QAction::triggered, this, [] {
        if (const std::function<void()>& runner = StartWindowPreferencesRunner())
            MCRunGuarded(runner);
    });

    QMenu* help = addValidatedMenu(QStringLiteral("&Help"));
    mAbout = addCommand(help, QStringLiteral("&About Marrowquill"), MCShellCommands::kAbout, QKeySequence());
    mAbout->setMenuRole(QAction::AboutRole);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    // The stretches of 1 and 2 share the spare height, so the text sits above the middle: of 90
    // spare pixels, 30 go above and 60 below.
    layout->addStretch(1);
    layout->addWidget(MCMakeTitleLabel(2.4, central));
    auto* version = new QLabel(QString::fromLatin1(kAboutVersionText), central);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto* hint = new QLabel(QStringLiteral("Scripts given to Marrowquill open in their own windows."), central);
    hint->setObjectName(QStringLiteral("hint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addStretch(2);
    setCentralWidget(central);
    resize(560, 360);
    // This must come after all the items are made, since it uses their pointers unchecked. It sets
    // the state shown before any menu has been opened, which also decides whether the shortcuts
    // work.
    validateMenus();
}

QAction* MCStartWindow::addCommand(QMenu* menu, const QString& title, int command, const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(title);
    action->setShortcut(shortcut);
    MCSetTag(action, command);
    // The number is captured by value because the action fires long after this call has returned.
    // With this window as context, Qt drops the connection when the window goes.
    connect(action, &QAction::triggered, this,
            [command] { MCRunGuarded([command] { MCMarrowquillApplication::RunApplicationCommand(command); }); });
    return action;
}

QMenu* MCStartWindow::addValidatedMenu(const QString& title)
{
    QMenu* menu = menuBar()->addMenu(title);
    // Opening one menu refreshes the items of all three, so a runner installed meanwhile takes
    // effect then.
    connect(menu, &QMenu::aboutToShow, this, &MCStartWindow::validateMenus);
    return menu;
}

void MCStartWindow::validateMenus()
{
    const bool documents = CanMakeDocuments();
    mNew->setEnabled(documents);
    mOpen->setEnabled(documents);
    // This item needs both the document factory and its dialog, whereas Preferences needs only the
    // dialog.
    mFromTemplate->setEnabled(documents && StartWindowFromTemplateRunner() != nullptr);
    mPreferences->setEnabled(StartWindowPreferencesRunner() != nullptr);
    if (MCMarrowquillApplication* application = MCMarrowquillApplication::Instance()) {
        for (QAction* action : {mQuit, mAbout})
            application->validateUserInterfaceItem(action);
    }
    // Set after the loop, so About stays on whatever the application's validation decided.
    mAbout->setEnabled(true);
}

void MCStartWindow::FollowDocuments(std::unique_ptr<MCStartWindow>& window)
{
    // While quitting, closing the last document must not bring the start window back.
    if (const MCAppDelegate* delegate = MCAppDelegate::Instance(); delegate != nullptr && delegate->isTerminating())
        return;
    if (!MCDocumentController::sharedDocumentController().documents().empty()) {
        // Hidden rather than destroyed, so the same window returns later. If none was made yet,
        // none is made here.
        if (window)
            window->hide();
        return;
    }
    if (!window)
        window = std::make_unique<MCStartWindow>();
    window->show();
    window->raise();
    window->activateWindow();
}

void MCStartWindow::SetPreferencesRunner(std::function<void()> runner)
{
    // Passing an empty function turns the item off again at the next validation.
    StartWindowPreferencesRunner() = std::move(runner);
}

void MCStartWindow::SetFromTemplateRunner(std::function<void()> runner)
{
    StartWindowFromTemplateRunner() = std::move(runner);
}

void MCStartWindow::KeepFollowingDocuments(std::unique_ptr<MCStartWindow>& window)
{
    // Later: a document closing is still being taken apart.
    MCDocumentController::sharedDocumentController().SetDocumentsChangedHandler([&window] {
        // Each change queues its own call, which reads the document list only when it runs: if one
        // document closes and another opens before that, both calls find a document and keep the
        // window hidden. With the application object as context, a pending call is dropped once
        // that object is gone.
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [&window] { MCRunGuarded([&window] { FollowDocuments(window); }); });
    });
}

// Closing the start window asks to quit; the window stays until the
// application really ends.
void MCStartWindow::closeEvent(QCloseEvent* event)
{
    MCAppDelegate* delegate = MCAppDelegate::Instance();
    // A quit already under way must be able to close the window, and without a delegate there is
    // nothing to ask.
    if (delegate == nullptr || delegate->isTerminating()) {
        event->accept();
        return;
    }
    // Close events start out accepted, so without this the window would close even if the quit did
    // not go through.
    event->ignore();
    MCRunGuarded([delegate] { delegate->terminate(); });
}
