// The window of a plain text document (treatment, outline, report): one
// text panel under a toolbar, no split view; and the value transformer the
// collaboration chat's bindings use to show the pencil of the active user.
#pragma once

#include "Desktop/Editor/MCDocumentWindow.h"
#include "Desktop/Framework/MCDocumentWindowController.h"

#include <QMainWindow>
#include <QVariant>

class MCRTDocument;
class MCTelaTextViewController;
class QImage;
class QToolBar;

// "TextWindow".
class MCTextDocumentWindow : public QMainWindow {
    Q_OBJECT

public:
    MCTextDocumentWindow();
    ~MCTextDocumentWindow() override;

    QToolBar* toolbar() const { return mToolbar; }
    MCTelaTextViewController* GetViewController() const { return mViewController; }
    void SetViewController(MCTelaTextViewController* controller);

    // Each sends its usage event, runs the toolbar's change, and redraws
    // the window (the script window does not after the palette).
    void toggleToolbarShown();
    void runToolbarCustomizationPalette();
    int displayCount() const { return mDisplays; }

private:
    void display();

    QToolBar* mToolbar;
    MCTelaTextViewController* mViewController = nullptr;
    int mDisplays = 0;
};

// The document window the display manager asks of a text window: its text
// display is the panel's.
class MCRTDocumentWindow : public MCDocumentWindow {
public:
    using MCDocumentWindow::MCDocumentWindow;
    MQTextDisplay* GetTextDisplay() const override;
    MQDisplayPane* GetActiveDisplayPane() const override;
};

class MCRTWindowController : public MCDocumentWindowController {
public:
    // The window over the document's text, its state applied.
    explicit MCRTWindowController(MCRTDocument& document);
    ~MCRTWindowController() override;

    MCTextDocumentWindow* GetTextWindow() const;
};

// "yes" shows the pencil ("Pencil.png"); anything else shows nothing.
class MCUserTransformer {
public:
    static const char* transformedValueClass() { return "QImage"; }
    static bool allowsReverseTransformation() { return false; }
    // A QImage for "yes", else an empty value.
    static QVariant transformedValue(const QVariant& value);
    // The image "Pencil.png" of the resources' images.
    static const QImage& PencilImage();
};
