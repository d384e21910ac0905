// Reading aloud on the desktop: the audio device as the speech engine's
// sink, and the speech control window with its transport buttons over the
// one player of the program.
#pragma once

#include "Common/WritingTools/MQTextToSpeechEngine.h"

#include "Common/Foundation/MQObserver.h"

#include <QPointer>
#include <QWidget>

#include <deque>
#include <memory>
#include <mutex>

class MQTextToSpeechPlayer;
class QAudioSink;
class QCheckBox;
class QLabel;
class QPushButton;
class MCPcmSource;

// The PCM goes to the default output device (pull mode); suspend and
// resume pause it in place.
class MCAudioDeviceSink : public MQAudioSink {
public:
    MCAudioDeviceSink();
    ~MCAudioDeviceSink() override;

    void Begin(int sampleRate) override;
    void Write(const std::int16_t* samples, std::size_t count) override;
    void End() override;
    bool IsIdle() const override;
    void Suspend() override;
    void Resume() override;
    bool IsSuspended() const override;
    void Stop() override;

private:
    std::unique_ptr<MCPcmSource> mSource;
    QPointer<QAudioSink> mDevice;
    int mRate = 0;
};

// Installs the device sink as the one the speech engine speaks into.
void MCInstallAudioSink();

class MCSpeechControlDialog : public QWidget, public MQObserver {
    Q_OBJECT

public:
    // Made when there is none, then shown in front.
    static MCSpeechControlDialog& ShowSpeechControlDialog();
    static void DeleteSpeechControlDialog();
    static MCSpeechControlDialog* GetInstance();

    MCSpeechControlDialog();
    ~MCSpeechControlDialog() override;

    void Notify(const MQNotification& notification) override;

    // The buttons' actions.
    void DoPlaySpeech();
    void DoStopSpeech();
    void DoSkipParagraph();
    void DoPreviousParagraph();
    void DoToggleReadAlong();
    void UpdateButtons();

    const std::shared_ptr<MQTextToSpeechPlayer>& GetPlayer() const { return mPlayer; }
    QPushButton* GetPlayButton() const { return mPlay; }
    QPushButton* GetStopButton() const { return mStop; }
    QPushButton* GetSkipButton() const { return mForward; }
    QPushButton* GetBackButton() const { return mBack; }
    QCheckBox* GetReadAlongButton() const { return mReadAlong; }
    QString GetStatus() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::shared_ptr<MQTextToSpeechPlayer> mPlayer;
    std::int32_t mPausedPosition = 0;
    QPushButton* mPlay = nullptr;
    QPushButton* mStop = nullptr;
    QPushButton* mForward = nullptr;
    QPushButton* mBack = nullptr;
    QCheckBox* mReadAlong = nullptr;
    QLabel* mStatus = nullptr;
};
