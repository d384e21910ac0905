// The link field.
#include "Desktop/Framework/HyperLinkTextField.h"

#include <QMouseEvent>

HyperLinkTextField::HyperLinkTextField(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    setOpenExternalLinks(true);
    setCursor(Qt::PointingHandCursor);
}

HyperLinkTextField::~HyperLinkTextField() = default;

void HyperLinkTextField::SetAction(std::function<void()> action)
{
    // An empty function is allowed: it removes the action and lets links open again.
    mAction = std::move(action);
    // An action takes the click from the link.
    setOpenExternalLinks(!mAction);
}

void HyperLinkTextField::mousePressEvent(QMouseEvent* event)
{
    // The label handles the press first and the action comes last. It runs on the press, not the
    // release, wherever in the field the left button goes down.
    QLabel::mousePressEvent(event);
    if (mAction && event->button() == Qt::LeftButton)
        mAction();
}
