// The ruler above a text: it hosts the ruler model (MCRuler), which shows
// the selection's indent markers and, with tabs enabled, its tab stops and
// the tab well, and edits them through its client, the text pane. The view
// draws the model and turns Qt mouse events into core ones for it.
// Hidden, it draws nothing and takes no mouse event; while its client is
// locked (a secure document) the model starts no drag.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

class MCRuler;
class MQRulerClient;

class MCRulerView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 22;

    explicit MCRulerView(QWidget* parent = nullptr);
    ~MCRulerView() override;

    // Makes the ruler on first use. The client is not owned; null takes the
    // ruler off its text.
    void SetupWithClient(MQRulerClient* client, bool tabsEnabled = true);
    MQRulerClient* GetClient() const;
    bool AreTabsEnabled() const { return mTabsEnabled; }
    // Null until set up.
    MCRuler* GetRuler() const { return mRuler.get(); }

    QSize sizeHint() const override { return {200, kHeight}; }

    // A point of the view as the ruler takes it: one leaving over the top
    // or bottom edge lands just outside the ruler (top - 1, bottom + 1).
    static QPoint RulerPoint(const QPoint& point, int height, bool leaving);
    // Points from the page's left edge under a view x, and back.
    std::int32_t PositionAt(int x) const;
    int XOf(std::int32_t position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Hidden, it gets no release: a drag in progress ends here.
    void hideEvent(QHideEvent* event) override;

private:
    bool TakesMouse() const;

    std::unique_ptr<MCRuler> mRuler;
    bool mTabsEnabled = true;
    QPoint mLastPoint;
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
