// The active document as the user interface binds to it: whether there is
// one, its title, its elements (name and whether find searches them) and
// whether a text panel of its window is active. Each property announces its
// changes.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

class MCDocument;

class MCDocumentProxyObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool available READ available NOTIFY documentChanged)
    Q_PROPERTY(QString title READ title NOTIFY documentChanged)
    Q_PROPERTY(QVariantList elements READ elements NOTIFY elementsChanged)
    Q_PROPERTY(bool textPanelActive READ textPanelActive NOTIFY textPanelActiveChanged)

public:
    explicit MCDocumentProxyObject(MCDocument* document, QObject* parent = nullptr);

    MCDocument* document() const { return mDocument; }
    bool available() const { return mDocument != nullptr; }
    QString title() const;
    // Entries {"description": name, "find": bool}; empty for any document
    // that is not a script shown in a window.
    QVariantList elements() const { return mElements; }
    bool textPanelActive() const;

    // The document is going: the proxy lets go of it.
    void clearDocument();
    void updateElements();
    void announceTextPanelActive() { emit textPanelActiveChanged(); }

signals:
    void documentChanged();
    void elementsChanged();
    void textPanelActiveChanged();

private:
    MCDocument* mDocument;
    QVariantList mElements;
};
