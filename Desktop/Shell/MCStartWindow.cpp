// The start window.
#include "Desktop/Shell/MCStartWindow.h"

#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCDocumentFactory.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Shell/MCAppDelegate.h"
#include "Desktop/Shell/MCMarrowquillAboutDialog.h"
#include "Desktop/Shell/MCMarrowquillApp.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCShellGuard.h"

#include <QAction>
#include <QCloseEvent>
#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

// New, From Template and Open need the product's document factory;
// Preferences its dialog. Until they land the items stay off.
bool CanMakeDocuments() { return MCDocumentFactory::GetInstance() != nullptr; }

} // namespace

MCStartWindow::MCStartWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MCStartWindow"));
    setWindowTitle(QStringLiteral("Marrowquill"));

    QMenu* file = addValidatedMenu(QStringLiteral("&File"));
    mNew = file->addAction(QStringLiteral("&New"));
    mNew->setShortcut(QKeySequence::New);
    MCSetTag(mNew, MCShellCommands::kNew);
    connect(mNew, &QAction::triggered, this, [] {
        MCRunGuarded([] {
            if (MCMarrowquillApp* app = MCMarrowquillApp::GetApp())
                app->OpenDefaultDocument();
        });
    });
    mFromTemplate = file->addAction(QStringLiteral("New From &Template\u2026"));
    mOpen = file->addAction(QStringLiteral("&Open\u2026"));
    mOpen->setShortcut(QKeySequence::Open);
    MCSetTag(mOpen, MCShellCommands::kOpen);
    connect(mOpen, &QAction::triggered, this, [] {
        MCRunGuarded([] { MCDocumentController::sharedDocumentController().openDocument(); });
    });
    mOpenRecent = file->addMenu(QStringLiteral("Open &Recent"));
    file->addSeparator();
    mQuit = file->addAction(QStringLiteral("&Quit"));
    mQuit->setShortcut(QKeySequence::Quit);
    mQuit->setMenuRole(QAction::QuitRole);
    MCSetTag(mQuit, MCShellCommands::kQuit);
    connect(mQuit, &QAction::triggered, this, [] {
        MCRunGuarded([] {
            if (MCAppDelegate* delegate = MCAppDelegate::Instance())
                delegate->terminate();
        });
    });

    QMenu* edit = addValidatedMenu(QStringLiteral("&Edit"));
    mPreferences = edit->addAction(QStringLiteral("&Preferences\u2026"));
    mPreferences->setMenuRole(QAction::PreferencesRole);

    QMenu* help = addValidatedMenu(QStringLiteral("&Help"));
    mAbout = help->addAction(QStringLiteral("&About Marrowquill"));
    mAbout->setMenuRole(QAction::AboutRole);
    MCSetTag(mAbout, MCShellCommands::kAbout);
    connect(mAbout, &QAction::triggered, this, [] {
        MCRunGuarded([] {
            if (MCMarrowquillApplication* application = MCMarrowquillApplication::Instance())
                application->about();
        });
    });

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addStretch(1);
    auto* name = new QLabel(QStringLiteral("Marrowquill"), central);
    QFont large = name->font();
    large.setPointSizeF(large.pointSizeF() * 2.4);
    large.setBold(true);
    name->setFont(large);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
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
    validateMenus();
}

QMenu* MCStartWindow::addValidatedMenu(const QString& title)
{
    QMenu* menu = menuBar()->addMenu(title);
    connect(menu, &QMenu::aboutToShow, this, &MCStartWindow::validateMenus);
    return menu;
}

void MCStartWindow::validateMenus()
{
    const bool documents = CanMakeDocuments();
    mNew->setEnabled(documents);
    mOpen->setEnabled(documents);
    mFromTemplate->setEnabled(false);
    mPreferences->setEnabled(false);
    // The recent documents list comes with its manager; until then it is empty.
    mOpenRecent->setEnabled(!mOpenRecent->isEmpty());
    if (MCMarrowquillApplication* application = MCMarrowquillApplication::Instance()) {
        for (QAction* action : {mQuit, mAbout})
            application->validateUserInterfaceItem(action);
    }
    mAbout->setEnabled(true);
}

// Closing the start window asks to quit; the window stays until the
// application really ends.
void MCStartWindow::closeEvent(QCloseEvent* event)
{
    MCAppDelegate* delegate = MCAppDelegate::Instance();
    if (delegate == nullptr || delegate->isTerminating()) {
        event->accept();
        return;
    }
    event->ignore();
    MCRunGuarded([delegate] { delegate->terminate(); });
}
