// The document controller: the open documents, new and opened documents,
// the open panel, the types it reads, and the application's close-all.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class MCDocument;
class MCNSDocument;
class MCRecoveryCopy;

class MCDocumentController {
public:
    MCDocumentController();
    MCDocumentController(const MCDocumentController&) = delete;
    MCDocumentController& operator=(const MCDocumentController&) = delete;
    virtual ~MCDocumentController();

    // The application's controller, made on first use; the product may
    // install its own. DeleteShared must run while the Qt application
    // still exists: the documents own widgets.
    static MCDocumentController& sharedDocumentController();
    static void SetShared(std::unique_ptr<MCDocumentController> controller);
    static void DeleteShared();

    const std::vector<std::shared_ptr<MCNSDocument>>& documents() const { return mDocuments; }
    void addDocument(std::shared_ptr<MCNSDocument> document);
    void removeDocument(MCNSDocument* document);
    // Run after a document joined or left the list (not while the
    // controller itself goes).
    void SetDocumentsChangedHandler(std::function<void()> handler) { mDocumentsChanged = std::move(handler); }
    // The open document of that file, however the path reaches it (links
    // followed); null when none.
    MCNSDocument* documentForURL(const QUrl& url) const;
    // The document of the active window; else the one added last; null
    // without documents.
    MCNSDocument* currentDocument() const;
    QStringList displayNamesOfDocuments() const;
    // The untouched untitled document of the launch that a document opened
    // now replaces: the active one, else the only one open; null for none.
    MCDocument* documentGivingWay() const;

    // The type of a file by its extension; empty (and the reason in error)
    // for a file of no document type.
    QString typeForContentsOfURL(const QUrl& url, QString* error) const;
    QString defaultType() const;

    // Our document object for the product (the base makes the plain one).
    virtual std::shared_ptr<MCNSDocument> makeDocumentObject();
    // told, when given, says whether a failure was told to the user already.
    std::shared_ptr<MCNSDocument> makeDocumentWithContentsOfURL(const QUrl& url, const QString& type, QString* error,
                                                                bool* told = nullptr);
    std::shared_ptr<MCNSDocument> makeUntitledDocumentOfType(const QString& type, QString* error,
                                                             bool* told = nullptr);
    // The recovery copy's work in a new document, shown; it keeps the copy
    // (MCNSDocument::initWithRecoveryCopy). Null when it cannot be read.
    MCNSDocument* openRecoveryCopy(MCRecoveryCopy& copy, QString* error, bool* told = nullptr);

    // The document of a file already open is brought forward instead.
    MCNSDocument* openDocumentWithContentsOfURL(const QUrl& url, bool display, QString* error,
                                                bool* told = nullptr);
    // The same, shown; a failure is told to the user (a modal alert) once:
    // not again after the document factory's own alert.
    MCNSDocument* openDocumentOrAlert(const QUrl& url);
    MCNSDocument* openUntitledDocumentAndDisplay(bool display, QString* error, bool* told = nullptr);
    // A new document from the default template, shown; a failure (the
    // template gone or unreadable) is told as above.
    MCNSDocument* openUntitledDocumentOrAlert();
    // The open panel (a modal loop), then each chosen file; failures are
    // reported to the user. The documents opened.
    std::vector<MCNSDocument*> openDocument();
    // Each file of the panel opens behind a progress panel named after it;
    // the hook (tests) is told each name while its panel is up.
    using OpeningHook = std::function<void(const QString& fileName)>;
    static void SetOpeningHook(OpeningHook hook);
    // Asks each edited document in turn; stops at the first that stays.
    bool closeAllDocuments();

    // Where the open and save panels start: the folder last saved or
    // opened into while it exists; else the Documents folder, else home.
    QString panelFolder() const;
    void noteFolderOf(const QUrl& url);

    // The files opened or saved lately, most recent first, kept in the
    // preferences across launches (at most kMaximumRecentDocuments).
    QList<QUrl> recentDocumentURLs() const;
    void noteNewRecentDocumentURL(const QUrl& url);
    // A document's file moved from one place to the other: its entry names
    // the new place where the old one stood.
    void noteMovedRecentDocumentURL(const QUrl& from, const QUrl& to);
    // Where a file of the list moved to since launching, as far as the
    // documents followed it; the url itself when it did not move.
    QUrl movedRecentDocumentURL(const QUrl& url) const;
    void clearRecentDocuments();
    static constexpr int kMaximumRecentDocuments = 60;

    // The number of the next untitled document ("Untitled", "Untitled 2", ...).
    int NextUntitledNumber() { return ++mUntitledCount; }

    // The file types the open panel shows.
    static QStringList readableTypes();

private:
    static OpeningHook& OpeningHookSlot();
    MCNSDocument* AddWithWindows(const std::shared_ptr<MCNSDocument>& document, bool display);
    // The document giving way goes for the document just read from a
    // file (not yet added), whose window is to take its window's place and
    // size.
    void CloseDocumentGivingWayTo(const MCNSDocument& opened);

    std::vector<std::shared_ptr<MCNSDocument>> mDocuments;
    std::function<void()> mDocumentsChanged;
    int mUntitledCount = 0;
    QString mLastFolder;
    // Each moved file's old path and the url it moved to.
    QHash<QString, QUrl> mRecentMoves;
};
