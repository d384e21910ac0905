// Text document windows.
#include "Desktop/Shell/MCTextWindow.h"

#include "Common/Foundation/MCCBundle.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/MCTelaTextView.h"
#include "Desktop/Editor/MCTelaTextViewController.h"
#include "Desktop/Framework/MCResponderChain.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCTelaDocument.h"

#include <QAction>
#include <QImage>
#include <QMenuBar>
#include <QToolBar>

// ---- MCTextDocumentWindow

MCTextDocumentWindow::MCTextDocumentWindow()
{
    setObjectName(QStringLiteral("TextWindow"));
    setAnimated(false);
    MCMainMenu::Instance().FillMenuBar(menuBar());
    MCResponderChain::FollowMenuBar(menuBar());
    mToolbar = addToolBar(QStringLiteral("Toolbar"));
    mToolbar->setObjectName(QStringLiteral("toolbar"));
    // The toolbar shares the menu's own QAction objects, so a button is enabled, disabled and
    // triggered together with its menu item. A command without an action simply gets no button.
    for (MQCommandID command : {MQCommandIDs::kSave, MQCommandIDs::kPrint})
        if (QAction* action = MCMainMenu::Instance().Action(command))
            mToolbar->addAction(action);
    resize(800, 600);
}

MCTextDocumentWindow::~MCTextDocumentWindow() = default;

void MCTextDocumentWindow::SetViewController(MCTelaTextViewController* controller)
{
    // QMainWindow takes ownership of the central widget and deletes the one it replaces, so the
    // stored pointer changes along with it. The focus proxy passes focus given to the window on to
    // the text.
    mViewController = controller;
    setCentralWidget(controller);
    if (controller && controller->GetTextView())
        setFocusProxy(controller->GetTextView());
}

void MCTextDocumentWindow::display()
{
    ++mDisplays;
    repaint();
}

void MCTextDocumentWindow::toggleToolbarShown()
{
    SendUsageEvent("ShowHide Toolbar");
    mToolbar->setVisible(!mToolbar->isVisible());
    display();
}

void MCTextDocumentWindow::runToolbarCustomizationPalette()
{
    SendUsageEvent("Customize Toolbar");
    // The desktop's toolbars have no palette: what is shown is the menu
    // bar's choice of items.
    display();
}

// ---- MCRTDocumentWindow

MQTextDisplay* MCRTDocumentWindow::GetTextDisplay() const
{
    // The cast gives null for another kind of window, and a window without a panel gives null too,
    // so callers must be ready for no display.
    const auto* window = qobject_cast<const MCTextDocumentWindow*>(GetNSWindow());
    MCTelaTextViewController* controller = window ? window->GetViewController() : nullptr;
    return controller ? controller->GetPane() : nullptr;
}

MQDisplayPane* MCRTDocumentWindow::GetActiveDisplayPane() const
{
    return GetTextDisplay();
}

// ---- MCRTWindowController

MCRTWindowController::MCRTWindowController(MCRTDocument& document)
    : MCDocumentWindowController(std::make_unique<MCTextDocumentWindow>())
{
    MCTextDocumentWindow* window = GetTextWindow();
    // The panel gets its text before the window takes it over, and the document is attached last,
    // when the window it gives its state to is complete.
    auto* panel = new MCTelaTextViewController(window);
    if (MQRTDocument* core = document.GetRTDocument())
        panel->InitWithText(core->GetTextInterfacePtr());
    window->SetViewController(panel);
    document.AttachWindow(window);
}

MCRTWindowController::~MCRTWindowController() = default;

MCTextDocumentWindow* MCRTWindowController::GetTextWindow() const
{
    // The static cast relies on the constructor having handed an MCTextDocumentWindow to the base
    // class.
    return static_cast<MCTextDocumentWindow*>(GetWindow());
}

// ---- MCUserTransformer

QVariant MCUserTransformer::transformedValue(const QVariant& value)
{
    // The type is checked before the text, and the comparison is case-sensitive: "Yes" or a
    // boolean true gives an empty value.
    if (value.typeId() != QMetaType::QString || value.toString() != QLatin1String("yes"))
        return {};
    return PencilImage();
}

const QImage& MCUserTransformer::PencilImage()
{
    // Loaded on the first call and kept. If the resource isn't found, the null image is kept as
    // well and isn't looked for again.
    static const QImage pencil = [] {
        const MCCURL url = MCCBundle().CopyResourceURL("Pencil", "png", "Images");
        return url.IsNull() ? QImage() : QImage(QString::fromStdString(url.GetNativePath().native()));
    }();
    return pencil;
}
