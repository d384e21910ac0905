// A window of a document: owns the window widget, turns a request to
// close the window into the document's close with its save prompt, and has
// the document look at its file when the window comes to the front.
#pragma once

#include <QObject>
#include <QPointer>

#include <any>
#include <memory>

class MCNSDocument;
class QWidget;

class MCDocumentWindowController : public QObject {
    Q_OBJECT
public:
    // Takes the window.
    explicit MCDocumentWindowController(std::unique_ptr<QWidget> window);
    ~MCDocumentWindowController() override;

    // Out of line: QPointer needs the whole QWidget class to answer it.
    QWidget* GetWindow() const;
    MCNSDocument* GetDocument() const { return mDocument; }
    // Set when the document adds the controller.
    void SetDocument(MCNSDocument* document) { mDocument = document; }

    // From the moment its document closes (or replaces it on a read of the
    // file): the window is then never the front one, while it still exists.
    bool IsClosing() const { return mClosing; }
    void WindowWillClose() { mClosing = true; }
    // The live controller of a window, null when there is none.
    static MCDocumentWindowController* ForWindow(const QWidget* window);

    // Shows the window, raised and active.
    void ShowWindow();
    // What the window's close box does (once the event is handled): the
    // document closes after its prompt allows it; the window stays
    // otherwise. May delete this controller.
    void PerformClose();
    // Where the window stands in its document (a selection, a scroll), taken
    // from the window a read of the file replaces (Revert, or a change by
    // another program) and given to the new one; nothing by default.
    virtual std::any GetReadingPlace() const { return {}; }
    virtual void TakeReadingPlace(const std::any&) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> mWindow;
    MCNSDocument* mDocument = nullptr;
    bool mClosing = false;
};
