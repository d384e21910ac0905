// The ruler above a text: it draws the page's inch marks and the tab stops
// of the selection's paragraph that its client (the text pane) reports, and
// edits them: a press on an empty place sets a left tab, a tab dragged
// moves with the text's guide line, and one dragged off the ruler goes.
// Hidden, it draws nothing and takes no mouse event; while its client is
// locked (a secure document) it takes none either.
#pragma once

#include <QWidget>

class MQRulerClient;

class MCRulerView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 22;

    explicit MCRulerView(QWidget* parent = nullptr);
    ~MCRulerView() override;

    // The client is not owned; null takes the ruler off its text.
    void SetupWithClient(MQRulerClient* client, bool tabsEnabled = true);
    MQRulerClient* GetClient() const { return mClient; }
    bool AreTabsEnabled() const { return mTabsEnabled; }

    QSize sizeHint() const override { return {200, kHeight}; }

    // A point of the view as the ruler takes it: one leaving over the top
    // or bottom edge lands just outside the ruler (top - 1, bottom + 1).
    static QPoint RulerPoint(const QPoint& point, int height, bool leaving);
    // Points from the text's left edge under a view x, and back.
    std::int32_t PositionAt(int x) const;
    int XOf(std::int32_t position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // How far from a tab a press still takes it.
    static constexpr int kHitSlop = 4;
    // How far above or below the ruler a dragged tab is dropped off it.
    static constexpr int kRemoveDistance = 10;

    MQRulerClient* mClient = nullptr;
    bool mTabsEnabled = true;
    // The tab being dragged; kind 0 while none is.
    std::int32_t mTrackedPosition = 0;
    std::int32_t mTrackedKind = 0;
};

// The drop caret: a black bar the text view shows while something is
// dragged over it. Modes: 0 blinking (hidden, then shown at once with the
// next blink 0.7 s later), 1 steady, 2 hidden; other modes do nothing.
class MCTelaCaretView : public QWidget {
    Q_OBJECT

public:
    explicit MCTelaCaretView(QWidget* parent = nullptr);
    ~MCTelaCaretView() override;

    void SetDisplayMode(int mode);
    bool IsBlinking() const { return mTimer != nullptr; }
    // The blink timer's interval while it blinks, 0 otherwise (tests).
    int GetBlinkInterval() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void StartCaretTimer();
    void StopCaretTimer();
    void Blink();
    void DelayBlink();

    QTimer* mTimer = nullptr;
};
