// The ruler above a text: it draws the page's inch marks and the tab stops
// of the selection's paragraph that its client (the text pane) reports.
// Hidden, it draws nothing and takes no mouse event.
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MQRulerClient* mClient = nullptr;
    bool mTabsEnabled = true;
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
