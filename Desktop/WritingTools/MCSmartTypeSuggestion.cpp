/*
 * Draws the rest of an offered name as a small overlay on top of the text view. Paint does the
 * work: it finds the view that shows the text, makes an overlay for it if it has none, copies the
 * text, font, colours and rectangle into it and shows it. paintEvent then draws from those copies
 * alone. An overlay is hidden rather than deleted when the offer ends, and its view owns it.
 */
#include "Desktop/WritingTools/MCSmartTypeSuggestion.h"

#include "Common/WritingTools/MQSmartTypeMgrImp.h"

#include "Desktop/Editor/MCTelaTextView.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCColor.h"
#include "Desktop/Framework/MCFont.h"

#include "Common/ScriptDocuments/MQSPText.h"

#include <QApplication>
#include <QPainter>

MCSmartTypeSuggestion::MCSmartTypeSuggestion(MCTelaTextView* view) : QWidget(view)
{
    // Of finds the overlay by this name, so the two strings must stay the same.
    setObjectName("SmartTypeSuggestion");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

MCSmartTypeSuggestion* MCSmartTypeSuggestion::Of(const MCTelaTextView* view)
{
    return view != nullptr ? view->findChild<MCSmartTypeSuggestion*>("SmartTypeSuggestion", Qt::FindDirectChildrenOnly)
                           : nullptr;
}

MCTelaTextView* MCSmartTypeSuggestion::ViewOf(const MQTelaText* text)
{
    // The focused view first: a split window shows the text twice.
    if (auto* focused = qobject_cast<MCTelaTextView*>(QApplication::focusWidget());
        focused != nullptr && focused->GetTelaText() == text)
        return focused;
    // No focused view shows the text, so the first visible one found will do.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* view = qobject_cast<MCTelaTextView*>(widget);
            view != nullptr && view->isVisible() && view->GetTelaText() == text)
            return view;
    return nullptr;
}

void MCSmartTypeSuggestion::Paint(const MQSmartTypeSuggestion& suggestion)
{
    if (!suggestion.shown) {
        // Wherever one shows.
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* shown = qobject_cast<MCSmartTypeSuggestion*>(widget); shown != nullptr && shown->isVisible())
                shown->hide();
        return;
    }
    MCTelaTextView* view = ViewOf(suggestion.text);
    if (view == nullptr)
        return;
    MCSmartTypeSuggestion* overlay = Of(view);
    if (overlay == nullptr)
        overlay = new MCSmartTypeSuggestion(view);
    // The scale counts in thousandths: 1500 gives a font scale of 1.5.
    const double scale = suggestion.text != nullptr ? suggestion.text->GetScale() / 1000.0 : 1.0;
    overlay->mText = suggestion.ghost;
    overlay->mFont = MCFont::FontWithFontSpec(suggestion.font, scale);
    overlay->mColor = ToQColor(suggestion.font.GetTextColor());
    overlay->mBackground = ToQColor(suggestion.background);
    const MQRect& r = suggestion.rect;
    // A rectangle without width or height still gets one pixel each way.
    overlay->setGeometry(r.origin.x, r.origin.y, std::max(r.size.width, 1), std::max(r.size.height, 1));
    overlay->show();
    overlay->raise();
    // show does nothing on an overlay that is already visible, so new text in an unchanged
    // rectangle needs its own repaint.
    overlay->update();
}

void MCSmartTypeSuggestion::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), mBackground);
    painter.setFont(mFont);
    painter.setPen(mColor);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, StringWithStdString(mText));
}
