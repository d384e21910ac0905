// The SmartType suggestion on the desktop: the rest of the offered name in
// the suggestion colour after the caret, painted over the text view by a
// child that takes no mouse and no focus.
#pragma once

#include <QWidget>

#include <string>

struct MQSmartTypeSuggestion;
class MCTelaTextView;
class MQTelaText;

class MCSmartTypeSuggestion : public QWidget {
    Q_OBJECT

public:
    explicit MCSmartTypeSuggestion(MCTelaTextView* view);

    const std::string& GetText() const { return mText; }

    // Shows the suggestion in the view that shows its text, or hides it.
    static void Paint(const MQSmartTypeSuggestion& suggestion);
    // The view's suggestion; null when it never had one.
    static MCSmartTypeSuggestion* Of(const MCTelaTextView* view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static MCTelaTextView* ViewOf(const MQTelaText* text);

    std::string mText;
    QFont mFont;
    QColor mColor;
    QColor mBackground;
};
