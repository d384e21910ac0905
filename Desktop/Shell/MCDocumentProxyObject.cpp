// The active document's proxy.
#include "Desktop/Shell/MCDocumentProxyObject.h"

#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Foundation/MCStringConversions.h"

MCDocumentProxyObject::MCDocumentProxyObject(MCDocument* document, QObject* parent)
    : QObject(parent), mDocument(document)
{
    updateElements();
}

QString MCDocumentProxyObject::title() const
{
    return mDocument ? StringWithMQString(mDocument->GetDisplayName()) : QString();
}

bool MCDocumentProxyObject::textPanelActive() const
{
    // Script and text windows with their panes come with the script editor views.
    return false;
}

void MCDocumentProxyObject::clearDocument()
{
    if (mDocument == nullptr)
        return;
    mDocument = nullptr;
    emit documentChanged();
    updateElements();
}

void MCDocumentProxyObject::updateElements()
{
    // Only script documents in a window list elements; none exists yet.
    mElements.clear();
    emit elementsChanged();
}
