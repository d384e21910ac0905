/*
 * Plays synthesized speech through a Qt audio device and drives it from a small control window.
 * Samples pushed into MCAudioDeviceSink land in a mutex-guarded queue, from which the QAudioSink
 * pulls them at its own pace. The device is created on the main thread by a queued call, hence it
 * may not exist yet when samples arrive. The window is a shared instance whose transport buttons
 * act on its MQTextToSpeechPlayer and then refresh themselves from the player's state; the
 * finished-speaking notification triggers the same refresh.
 */
#include "Desktop/Shell/MCSpeech.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQTextToSpeechPlayer.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQString.h"
#include "Desktop/Editor/MCScriptDisplay.h"
#include "Desktop/Shell/MCShellGuard.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIODevice>
#include <QLabel>
#include <QMediaDevices>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

// The synthesized samples, written by the synthesis worker and read by the
// device on the main thread.
class MCPcmSource : public QIODevice {
public:
    // The lock ends with the inner block, before the wake-up is posted. The queued call emits
    // readyRead on the thread this object belongs to, not on the writer's.
    void Append(const std::int16_t* samples, std::size_t count)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mSamples.insert(mSamples.end(), samples, samples + count);
        }
        // Wakes a device that went idle on an empty buffer.
        QMetaObject::invokeMethod(this, [this] { emit readyRead(); }, Qt::QueuedConnection);
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSamples.clear();
    }
    bool IsEmpty() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mSamples.empty();
    }
    bool isSequential() const override { return true; }
    // Counts bytes, two per sample, plus what QIODevice has buffered itself: 480 queued samples
    // and an empty base buffer give 960.
    qint64 bytesAvailable() const override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return static_cast<qint64>(mSamples.size() * 2) + QIODevice::bytesAvailable();
    }

protected:
    // Hands out whole samples, so an odd request is rounded down: maxSize 5 with ten samples
    // queued yields 2 samples and returns 4. An empty queue returns 0, meaning nothing for now,
    // where -1 would signal an error or the end.
    qint64 readData(char* data, qint64 maxSize) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const std::size_t count = std::min(mSamples.size(), static_cast<std::size_t>(maxSize / 2));
        for (std::size_t i = 0; i < count; ++i) {
            const std::int16_t sample = mSamples.front();
            mSamples.pop_front();
            // memcpy because the caller's buffer need not be aligned for 16-bit values.
            std::memcpy(data + 2 * i, &sample, 2);
        }
        return static_cast<qint64>(count * 2);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    mutable std::mutex mMutex;
    std::deque<std::int16_t> mSamples;
};

MCAudioDeviceSink::MCAudioDeviceSink() : mSource(std::make_unique<MCPcmSource>())
{
    mSource->open(QIODevice::ReadOnly);
}

// The device reads from mSource, so it is stopped and deleted here in the body, before the members
// are destroyed. QPointer does not own what it points to.
MCAudioDeviceSink::~MCAudioDeviceSink()
{
    if (mDevice) {
        mDevice->stop();
        delete mDevice.data();
    }
}

// Leftover samples of the previous speech are dropped in any case. An unchanged rate keeps the
// running device; mRate starts at 0, so the first real rate creates one. Samples written before
// the queued call runs wait in mSource.
void MCAudioDeviceSink::Begin(int sampleRate)
{
    mSource->Clear();
    if (sampleRate == mRate)
        return;
    mRate = sampleRate;
    // The device belongs to the main thread.
    QMetaObject::invokeMethod(qApp, [this, sampleRate] {
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (mDevice) {
            mDevice->stop();
            delete mDevice.data();
        }
        mDevice = new QAudioSink(QMediaDevices::defaultAudioOutput(), format);
        mDevice->start(mSource.get());
    }, Qt::QueuedConnection);
}

void MCAudioDeviceSink::Write(const std::int16_t* samples, std::size_t count)
{
    mSource->Append(samples, count);
}

// Queued samples still play out after the last Write; IsIdle tells when they are through.
void MCAudioDeviceSink::End() {}

// An empty queue is not enough: the device may still be sounding what it has already pulled.
// Before a device exists, the queue alone decides.
bool MCAudioDeviceSink::IsIdle() const
{
    return mSource->IsEmpty() && (!mDevice || mDevice->state() != QAudio::ActiveState);
}

void MCAudioDeviceSink::Suspend()
{
    if (mDevice)
        mDevice->suspend();
}

void MCAudioDeviceSink::Resume()
{
    if (mDevice)
        mDevice->resume();
}

bool MCAudioDeviceSink::IsSuspended() const
{
    return mDevice && mDevice->state() == QAudio::SuspendedState;
}

// A suspended device is resumed once the queue is emptied. Begin reuses the device at the same
// rate, so one left suspended would keep the next speech silent.
void MCAudioDeviceSink::Stop()
{
    mSource->Clear();
    if (mDevice && mDevice->state() == QAudio::SuspendedState)
        mDevice->resume();
}

void MCInstallAudioSink()
{
    MQSetAudioSinkMaker([] { return std::make_shared<MCAudioDeviceSink>(); });
}

namespace {

MCSpeechControlDialog* gSpeechDialog = nullptr;

MQTextDisplay* FrontTextDisplay()
{
    MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    return displays ? displays->GetActiveTextDisplay() : nullptr;
}

} // namespace

MCSpeechControlDialog& MCSpeechControlDialog::ShowSpeechControlDialog()
{
    if (gSpeechDialog == nullptr)
        gSpeechDialog = new MCSpeechControlDialog();
    gSpeechDialog->show();
    gSpeechDialog->raise();
    gSpeechDialog->activateWindow();
    gSpeechDialog->UpdateButtons();
    return *gSpeechDialog;
}

void MCSpeechControlDialog::DeleteSpeechControlDialog()
{
    delete gSpeechDialog;
}

MCSpeechControlDialog* MCSpeechControlDialog::GetInstance()
{
    return gSpeechDialog;
}

// Without a speech engine mPlayer stays null; the actions test for that, and UpdateButtons
// disables the controls.
MCSpeechControlDialog::MCSpeechControlDialog() : QWidget(nullptr, Qt::Tool)
{
    setObjectName("SpeechControlDialog");
    setWindowTitle(tr("Speech"));
    if (MQTextToSpeechEngine::GetInstance() != nullptr)
        mPlayer = std::make_shared<MQTextToSpeechPlayer>();
    mBack = new QPushButton(tr("Back"), this);
    mPlay = new QPushButton(tr("Play"), this);
    mStop = new QPushButton(tr("Stop"), this);
    mForward = new QPushButton(tr("Skip"), this);
    mReadAlong = new QCheckBox(tr("Read Along"), this);
    mReadAlong->setChecked(true);
    mStatus = new QLabel(this);
    auto* buttons = new QHBoxLayout();
    for (QWidget* widget : std::initializer_list<QWidget*>{mBack, mPlay, mStop, mForward, mReadAlong})
        buttons->addWidget(widget);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(mStatus);
    connect(mPlay, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { DoPlaySpeech(); }); });
    connect(mStop, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { DoStopSpeech(); }); });
    connect(mForward, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { DoSkipParagraph(); }); });
    connect(mBack, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { DoPreviousParagraph(); }); });
    connect(mReadAlong, &QCheckBox::toggled, this, [this] { DoToggleReadAlong(); });
    MQNotificationCenter::GetInstance().AddObserver(this, MQString(kFinishedSpeaking));
    UpdateButtons();
}

MCSpeechControlDialog::~MCSpeechControlDialog()
{
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString(kFinishedSpeaking));
    // Clearing the global here also covers a deletion that does not go through
    // DeleteSpeechControlDialog, and lets the next show build a new window.
    if (gSpeechDialog == this)
        gSpeechDialog = nullptr;
    mPlayer.reset();
}

void MCSpeechControlDialog::Notify(const MQNotification&)
{
    UpdateButtons();
}

void MCSpeechControlDialog::DoPlaySpeech()
{
    if (mPlayer) {
        if (mPlayer->GetState() == MQTextToSpeechPlayer::kPlaying) {
            mPlayer->Pause();
            mPausedPosition = mPlayer->GetCurrentPosition();
        } else if (mPlayer->IsPaused()) {
            mPlayer->Resume();
        } else {
            DoStopSpeech();
            mPlayer->Start(MQSelectionRangeSpec());
        }
    }
    UpdateButtons();
}

void MCSpeechControlDialog::DoStopSpeech()
{
    if (mPlayer)
        mPlayer->Stop();
    UpdateButtons();
}

void MCSpeechControlDialog::DoSkipParagraph()
{
    if (mPlayer)
        mPlayer->SkipParagraph();
    UpdateButtons();
}

void MCSpeechControlDialog::DoPreviousParagraph()
{
    if (mPlayer)
        mPlayer->PreviousParagraph();
    UpdateButtons();
}

void MCSpeechControlDialog::DoToggleReadAlong()
{
    if (mPlayer)
        mPlayer->SetReadAlong(mReadAlong->isChecked());
}

QString MCSpeechControlDialog::GetStatus() const
{
    return mStatus->text();
}

// Without a script display in front, Stop keeps its state, so a reading in progress can still be
// ended.
void MCSpeechControlDialog::UpdateButtons()
{
    const bool script = dynamic_cast<MCScriptDisplay*>(FrontTextDisplay()) != nullptr;
    if (!script) {
        for (QWidget* widget : std::initializer_list<QWidget*>{mPlay, mForward, mBack, mReadAlong})
            widget->setEnabled(false);
        return;
    }
    if (!mPlayer) {
        for (QWidget* widget : std::initializer_list<QWidget*>{mForward, mBack, mPlay, mReadAlong, mStop})
            widget->setEnabled(false);
        return;
    }
    const MQTextToSpeechPlayer::State state = mPlayer->GetState();
    const bool reading = state != MQTextToSpeechPlayer::kStopped;
    mForward->setEnabled(reading);
    mBack->setEnabled(reading);
    mPlay->setText(state == MQTextToSpeechPlayer::kPlaying ? tr("Pause") : tr("Play"));
    mPlay->setEnabled(true);
    mStop->setEnabled(true);
    mReadAlong->setEnabled(true);
    // If this changes the box, toggled runs DoToggleReadAlong, which hands the player the value
    // just read from it.
    mReadAlong->setChecked(mPlayer->GetReadAlong());
    const QString status = state == MQTextToSpeechPlayer::kPlaying  ? tr("Playing")
                           : state == MQTextToSpeechPlayer::kPaused ? tr("Paused")
                                                                    : tr("Stopped");
    mStatus->setText(tr("Status: ") + status);
}

// The guard catches a failing stop, so the event still reaches QWidget.
void MCSpeechControlDialog::closeEvent(QCloseEvent* event)
{
    MCRunGuarded([this] { DoStopSpeech(); });
    QWidget::closeEvent(event);
}
