// The updater's check, offer and download.
#include "Common/Shell/MQAutoUpdater.h"

#include "Common/Foundation/MQDateTimeUtils.h"
#include "Common/Foundation/MQMainQueue.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQProgressDialog.h"
#include "Common/Framework/MQProgressRunner.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Shell/MQAppPrefs.h"

#include <boost/date_time/c_local_time_adjustor.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <openssl/evp.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <unistd.h>

// The build's update server and key; none unless a package gives them.
#ifndef MQ_UPDATE_HOST
#define MQ_UPDATE_HOST ""
#endif
#ifndef MQ_UPDATE_TEST_HOST
#define MQ_UPDATE_TEST_HOST ""
#endif
#ifndef MQ_UPDATE_PUBLIC_KEY
#define MQ_UPDATE_PUBLIC_KEY ""
#endif

namespace fs = std::filesystem;

namespace {

// Asks the update server for the newest version, offers it to the user and downloads the archive.
// CheckForUpdate, and the background check through OfferUpdate, both end in Offer, which decides
// whether to ask and then calls DownloadUpdate and InstallUpdate. During a download one thread
// reads the network, a second writes and hashes, and the main thread drives the progress dialog
// through DoStep. A finished download stays in mDownload with its version, signature and digest,
// which VerifyDownload needs. mBusy keeps a second check or offer from starting while the event
// loop turns.
constexpr int kMinimumDaysBetweenOffers = 10;
constexpr const char* kNoConnection = "Failed to connect to Marrowquill update";
constexpr const char* kNoFiles = "Failed create Marrowquill update files";

void Tell(const std::string& message)
{
    ShowAlert(MQString(message), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(),
              MQString());
}

// Two digits make one byte: "4f" gives 4 * 16 + 15 = 79. An odd length or a character that is not
// a hex digit gives an empty string, not a partial result.
std::string FromHex(std::string_view hex)
{
    std::string bytes;
    if (hex.size() % 2 != 0)
        return {};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const auto digit = [](char c) {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return {};
        bytes.push_back(char(high * 16 + low));
    }
    return bytes;
}

// Digits, then at most two more dot-separated runs of digits, then blanks
// or line ends: a page of another kind is not a version.
bool IsVersionText(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    int runs = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        // An empty run is refused, and so is one above nine digits; 999999999 still fits a 32-bit
        // integer.
        if (i == start || i - start > 9)
            return false;
        ++runs;
        if (i == text.size())
            break;
        if (text[i] != '.' || runs == 3)
            return false;
        ++i;
        if (i == text.size())
            return false;
    }
    return runs > 0;
}

boost::posix_time::ptime LocalNow()
{
    return boost::posix_time::second_clock::local_time();
}

// A stored time that reads as neither form is as good as none.
bool IsReadableTime(const std::string& text)
{
    return IsValidDateTimeText(text) || !FormatDateTimeText(text, false).empty();
}

// Marks a check under way for as long as it lives.
class Busy {
public:
    // The destructor clears the flag whatever it was before, so callers test mBusy first; a nested
    // Busy would end the outer one's protection early.
    explicit Busy(bool& flag) : mFlag(flag) { mFlag = true; }
    ~Busy() { mFlag = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool& mFlag;
};

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped. An
        // interrupted call is repeated and other errors end it.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

} // namespace

MQUpdaterSettings MQUpdaterSettings::Built()
{
    MQUpdaterSettings settings;
    settings.updateHost = MQ_UPDATE_HOST;
    settings.testUpdateHost = MQ_UPDATE_TEST_HOST;
    // A malformed key becomes an empty string, which VerifyDownload refuses because it is not 32
    // bytes long.
    settings.publicKey = FromHex(MQ_UPDATE_PUBLIC_KEY);
    return settings;
}

// One archive download: the worker writes and hashes, the main thread
// reads the count.
struct MQAutoUpdater::Download {
    // Guards done and result, which the worker sets together at its end; finished wakes DoStep.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::atomic<std::uint64_t> bytes{0};
    // -2 before the head, -1 for a body without a length.
    std::atomic<std::int64_t> announced{-2};
    MCHttpDownloadResult result;
    int fd = -1;
    EVP_MD_CTX* sha = nullptr;
    std::thread worker;

    // Pieces on their way from the network to the file and the digest,
    // which a thread of their own keeps up with while the next piece is
    // read and decrypted.
    static constexpr std::size_t kPiecesAhead = 8;
    std::mutex queueMutex;
    std::condition_variable queued;
    std::condition_variable drained;
    std::deque<std::vector<char>> queue;
    // Buffers already written, kept so that Push can hand their memory back to the network thread.
    std::vector<std::vector<char>> spare;
    bool closed = false;
    std::atomic<bool> writeFailed{false};

    // Called on the network thread, which gets a written piece's buffer
    // back to fill; false once writing failed.
    bool Push(std::vector<char>& piece)
    {
        std::unique_lock lock(queueMutex);
        // Holds the network back while eight pieces are waiting, which bounds the memory used when
        // the disk is slower. The failure flag is part of the condition because a writer that has
        // stopped will not drain the queue again.
        drained.wait(lock, [this] { return queue.size() < kPiecesAhead || writeFailed; });
        if (writeFailed)
            return false;
        std::vector<char> next;
        if (!spare.empty()) {
            next = std::move(spare.back());
            spare.pop_back();
        }
        queue.push_back(std::move(piece));
        // The caller's buffer was moved into the queue, so it gets a spare one, or an empty vector
        // while none has come back yet.
        piece = std::move(next);
        queued.notify_one();
        return true;
    }

    void Close()
    {
        std::lock_guard lock(queueMutex);
        // Tells the writer that no more pieces will come; pieces still queued are written first.
        closed = true;
        queued.notify_one();
    }

    void Write()
    {
        for (;;) {
            std::unique_lock lock(queueMutex);
            queued.wait(lock, [this] { return !queue.empty() || closed; });
            // Being closed is not enough to stop: the thread leaves only once the queue is empty
            // too.
            if (queue.empty())
                return;
            std::vector<char> piece = std::move(queue.front());
            queue.pop_front();
            // The lock is released for the slow write and hashing, so that Push can queue the next
            // pieces meanwhile.
            lock.unlock();
            const bool written = WriteAll(fd, piece.data(), piece.size());
            if (written) {
                // One thread writes and hashes the pieces in queue order, so the digest covers the
                // same bytes in the same order as the file.
                EVP_DigestUpdate(sha, piece.data(), piece.size());
                bytes.fetch_add(piece.size(), std::memory_order_relaxed);
            }
            lock.lock();
            spare.push_back(std::move(piece));
            if (!written) {
                // Set while the lock is held, so a Push about to wait cannot miss it.
                writeFailed = true;
                drained.notify_all();
                return;
            }
            drained.notify_one();
        }
    }

    std::string version;
    std::string signature;
    std::array<unsigned char, 32> digest{};

    ~Download()
    {
        // The worker has to end before the descriptor and the digest context go, because its
        // writer thread uses both.
        if (worker.joinable())
            worker.join();
        if (fd >= 0)
            ::close(fd);
        EVP_MD_CTX_free(sha);
    }
};

// The answer of a background question, and whether its updater still lives.
struct MQAutoUpdater::BackgroundCheck {
    MQAutoUpdater* updater = nullptr;
};

MQAutoUpdater::MQAutoUpdater(MQUpdaterSettings settings)
    : mSettings(std::move(settings)), mRunning(ParseVersion(mSettings.runningVersion))
{
}

MQAutoUpdater::~MQAutoUpdater()
{
    // Cleared first, so that an offer still waiting in the main queue finds null and does nothing.
    // The pointer is a plain one, so the updater must be destroyed on the thread that runs that
    // queue.
    if (mBackground)
        mBackground->updater = nullptr;
    // The thread calls FetchNewestVersion on this object and must therefore finish before the
    // members go.
    if (mCheckThread.joinable())
        mCheckThread.join();
}

// Takes up to three parts: in "7.2.5" the dots at positions 1 and 3 split off 7, 2 and 5. Parts
// that are absent keep the defaults of Version. The text is not checked here; server answers have
// passed IsVersionText before.
MQAutoUpdater::Version MQAutoUpdater::ParseVersion(const std::string& text)
{
    Version version;
    int32_t* parts[] = {&version.major, &version.minor, &version.patch};
    std::size_t start = 0;
    for (int32_t* part : parts) {
        const std::size_t dot = text.find('.', start);
        *part = StringToInt(std::string_view(text).substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return version;
}

std::string MQAutoUpdater::VersionText(const Version& version)
{
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.patch);
}

bool MQAutoUpdater::IsNewerVersion(const std::string& answer) const
{
    const Version offered = ParseVersion(answer);
    // An offer stays within the running major version. With 7.2.5 running, 7.2.6 and 7.3.0 are
    // newer, while 7.2.5 and 8.0.0 are not.
    if (offered.major != mRunning.major)
        return false;
    return offered.minor > mRunning.minor || (offered.minor == mRunning.minor && offered.patch > mRunning.patch);
}

MCHttpRequestOptions MQAutoUpdater::RequestOptions(std::chrono::milliseconds timeout) const
{
    MCHttpRequestOptions options;
    options.timeout = timeout;
    options.trustedCertificates = mSettings.trustedCertificates;
    // A redirect is not followed, so it reaches the callers as a status other than 200.
    options.followRedirects = false;
    return options;
}

std::optional<std::string> MQAutoUpdater::FetchNewestVersion() const
{
    if (!IsConfigured())
        return std::nullopt;
    // The question names the running major version, in line with IsNewerVersion, which turns down
    // other majors.
    const std::string path = "/support/newest-version-available-v" + std::to_string(mRunning.major);
    MCHttpRequest request(MQString(mSettings.updateHost), MQString(path), MQString(), MQString(), 0,
                          MQHttpScheme::kHttps, RequestOptions(mSettings.checkTimeout));
    if (!request.Send() || request.GetStatus() != 200)
        return std::nullopt;
    std::string answer = request.GetResult().str();
    // A server may answer 200 with an ordinary web page; such text must not reach ParseVersion.
    if (!IsVersionText(answer))
        return std::nullopt;
    return answer;
}

bool MQAutoUpdater::CheckForUpdate(const MQString& offer, const MQString& firstButton,
                                   const MQString& secondButton, bool forced)
{
    // A forced check ignores the user's preference, but not a check already under way.
    if (mBusy || (!forced && !MQAppPrefs::Get().GetAutoCheckForUpdates()))
        return false;
    // Must be set before the run loop is pumped, since events handled there may ask for another
    // check.
    const Busy busy(mBusy);
    std::optional<std::string> answer;
    RunWhilePumpingRunLoop([this, &answer](std::atomic<bool>*) { answer = FetchNewestVersion(); });
    if (!answer)
        return false;
    return Offer(*answer, offer, firstButton, secondButton, forced);
}

void MQAutoUpdater::CheckForUpdateInBackground(const MQString& offer, const MQString& firstButton,
                                               const MQString& secondButton)
{
    if (!MQAppPrefs::Get().GetAutoCheckForUpdates() || !IsConfigured())
        return;
    // Assigning to a std::thread that is still joinable ends the process, so an earlier check is
    // joined first. This can block until that check's request ends.
    WaitForBackgroundCheck();
    if (!mBackground) {
        mBackground = std::make_shared<BackgroundCheck>();
        mBackground->updater = this;
    }
    // The thread asks with copies; only the main queue touches the updater.
    mCheckThread = std::thread([this, background = mBackground, offer, firstButton, secondButton] {
        std::optional<std::string> answer;
        // An exception leaving the thread's function would terminate the process; a failed
        // question just counts as no answer.
        try {
            answer = FetchNewestVersion();
        } catch (const std::exception&) {
            answer.reset();
        }
        if (!answer)
            return;
        // The offer shows dialogs and so belongs to the main queue. The shared record outlives the
        // updater if need be, and its pointer tells whether there is still one to call.
        RunOnMainQueueAsync([background, answer = *answer, offer, firstButton, secondButton] {
            if (MQAutoUpdater* updater = background->updater)
                updater->OfferUpdate(answer, offer, firstButton, secondButton, false);
        });
    });
}

void MQAutoUpdater::WaitForBackgroundCheck()
{
    if (mCheckThread.joinable())
        mCheckThread.join();
}

bool MQAutoUpdater::OfferUpdate(const std::string& answer, const MQString& offer, const MQString& firstButton,
                                const MQString& secondButton, bool forced)
{
    // An answer that arrives during another check or offer is dropped, not kept for later.
    if (mBusy)
        return false;
    const Busy busy(mBusy);
    return Offer(answer, offer, firstButton, secondButton, forced);
}

bool MQAutoUpdater::Offer(const std::string& answer, const MQString& offer, const MQString& firstButton,
                          const MQString& secondButton, bool forced)
{
    // The switch word skips the version comparison, so an equal or older version can be offered
    // too.
    if (!HasFeatureSwitch(kSwitchWord) && !IsNewerVersion(answer))
        return false;
    MQString last;
    MQPreference().GetString(kLastCheckPreference, last);
    const std::string lastText = last.str();
    // An unforced offer is held back while the last one is at most 10 days old: day 10 is still
    // quiet, day 11 asks again. A missing or unreadable time does not hold it back.
    if (!forced && IsReadableTime(lastText) && DaysSince(lastText, true, LocalNow()) <= kMinimumDaysBetweenOffers)
        return false;

    const Version version = ParseVersion(answer);
    const int choice = ShowAlert(offer, MQString(), kMQButtonsYesNo, MQDialogType::GetConstant(0), nullptr,
                                 firstButton, secondButton);
    if (choice == kMQAnswerYes) {
        if (forced && HasUnsavedDocuments()) {
            Tell("You must save all work before applying an update.");
        } else {
            SendUsageEvent("Update Downloaded");
            try {
                const fs::path folder = GetDownloadFolder();
                if (folder.empty()) {
                    Tell(kNoFiles);
                } else {
                    // The version's parts run together in the file name, 7.2.5 as 725.
                    // DownloadUpdate removes a file already standing there.
                    const fs::path archive = folder / ("Marrowquill" + std::to_string(version.major) +
                                                       std::to_string(version.minor) +
                                                       std::to_string(version.patch) + ".cmq");
                    // The version is passed on in its three-part form, and that text becomes part
                    // of the signed message. The signing side has to use the same form.
                    if (DownloadUpdate(archive, VersionText(version)))
                        InstallUpdate(archive);
                }
            } catch (const std::exception&) {
                Tell(kNoFiles);
            }
        }
    }
    // Stored after a refusal or a failed download as well, so unforced offers pause in those cases
    // too.
    MQPreference().SetString(kLastCheckPreference, MQString(TimeToIsoString(LocalNow())));
    return true;
}

bool MQAutoUpdater::HasUnsavedDocuments() const
{
    for (MQDocument* document : MQDocument::GetOpenDocuments())
        if (document != nullptr && document->IsModified())
            return true;
    return false;
}

std::string MQAutoUpdater::DownloadHost() const
{
    // The switch word changes the host for the signature and the archive; the question for the
    // newest version still goes to the regular host.
    if (HasFeatureSwitch(kSwitchWord) && !mSettings.testUpdateHost.empty())
        return mSettings.testUpdateHost;
    return mSettings.updateHost;
}

bool MQAutoUpdater::DownloadUpdate(const fs::path& archive, const std::string& version)
{
    // Dropping an earlier download joins its worker and closes its file before the new one starts.
    mDownload.reset();
    mProgressSteps = 0;
    const std::string host = DownloadHost();
    const std::string path = "/" + GetServerFolder();

    // The signature first: an unsigned update is not worth its download.
    std::string signature;
    MCHttpDownloadLimits signatureLimits = mSettings.limits;
    // Far more than a signature needs, yet small enough that a wrong page is cut off early.
    signatureLimits.maxBytes = 4096;
    MCHttpRequest signatureRequest(MQString(host), MQString(path + ".sig"), MQString(), MQString(), 0,
                                   MQHttpScheme::kHttps, RequestOptions(mSettings.limits.connectTimeout));
    const MCHttpDownloadResult signed_ = signatureRequest.Download(signatureLimits, [&](std::vector<char>& piece) {
        signature.append(piece.data(), piece.size());
        return true;
    });
    using Outcome = MCHttpDownloadResult::Outcome;
    switch (signed_.outcome) {
    case Outcome::kComplete:
        // An Ed25519 signature is exactly 64 raw bytes, so text forms such as hex or a trailing
        // newline are refused.
        if (signature.size() == 64)
            break;
        ShowUpdateError(kBadSignature);
        return false;
    case Outcome::kNoConnection:
        Tell(kNoConnection);
        return false;
    case Outcome::kStatus:
        // Status 404 means the server has no signature for this archive and is reported as a bad
        // one; other statuses are shown as their own number.
        ShowUpdateError(signed_.status == 404 ? kBadSignature : signed_.status);
        return false;
    case Outcome::kIncomplete:
    case Outcome::kSinkFailed:
        ShowUpdateError(kIncomplete);
        return false;
    }

    // The folder is ours alone; whatever stands at the name goes, and the
    // archive is a new file that nobody else can open.
    if (::unlink(archive.c_str()) != 0 && errno != ENOENT) {
        Tell(kNoFiles);
        return false;
    }
    auto download = std::make_unique<Download>();
    // O_EXCL makes the open fail if something has appeared at the name since the unlink, which is
    // why the unlink has to come first.
    download->fd = ::open(archive.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    download->sha = EVP_MD_CTX_new();
    if (download->fd < 0 || download->sha == nullptr || EVP_DigestInit_ex(download->sha, EVP_sha256(), nullptr) != 1) {
        // The file may exist although the digest could not be set up, so it is removed; the
        // descriptor is closed when download goes out of scope.
        if (download->fd >= 0)
            ::unlink(archive.c_str());
        Tell(kNoFiles);
        return false;
    }
    download->version = version;
    download->signature = std::move(signature);
    // The progress dialog counts in int. If the size limit is above INT_MAX, units of 1024 bytes
    // are used: 3221225472 bytes become 3145728 steps.
    mProgressShift = mSettings.limits.maxBytes > std::uint64_t(INT_MAX) ? 10 : 0;
    mSizeShown = false;
    // Stored before the worker and the runner start, because DoStep and GetStepCount reach the
    // download through mDownload.
    mDownload = std::move(download);
    Download& running = *mDownload;
    running.worker = std::thread([this, &running, host, path] { RunArchiveDownload(running, host, path); });
    {
        MQProgressRunner runner(MQString(), MQString("Downloading Update..."), this);
        // DoStep uses this pointer to reach the dialog. It points to a local object and is cleared
        // on both ways out of the block.
        mRunner = &runner;
        try {
            runner.Run();
        } catch (...) {
            mRunner = nullptr;
            // The worker still writes to the file, so it has to end before the archive is removed
            // and the exception goes on.
            running.worker.join();
            ::unlink(archive.c_str());
            throw;
        }
        mRunner = nullptr;
    }
    running.worker.join();
    // close can be the first call to report a failed write, so its result counts as one.
    if (::close(running.fd) != 0)
        running.writeFailed = true;
    // Keeps the destructor from closing the number again, which might belong to another file by
    // then.
    running.fd = -1;

    mLastDownload = running.result;
    unsigned int digestSize = 0;
    // The network result and the write flag are tested first, so the digest is finished only for
    // an archive that is completely on disk.
    const bool whole = running.result.outcome == Outcome::kComplete && !running.writeFailed &&
                       EVP_DigestFinal_ex(running.sha, running.digest.data(), &digestSize) == 1 &&
                       digestSize == running.digest.size();
    // mDownload is kept on success, since VerifyDownload needs its digest, version and signature;
    // the failing path below drops it.
    if (whole)
        return true;
    ::unlink(archive.c_str());
    switch (running.result.outcome) {
    case Outcome::kNoConnection:
        Tell(kNoConnection);
        break;
    case Outcome::kStatus:
        ShowUpdateError(running.result.status);
        break;
    case Outcome::kSinkFailed:
        Tell(kNoFiles);
        break;
    case Outcome::kComplete:
    case Outcome::kIncomplete:
        // The transfer itself may have been complete while the last pieces could not be written,
        // so the disk error is reported first.
        if (running.writeFailed)
            Tell(kNoFiles);
        else
            ShowUpdateError(kIncomplete);
        break;
    }
    mDownload.reset();
    return false;
}

void MQAutoUpdater::RunArchiveDownload(Download& download, const std::string& host, const std::string& path)
{
    MCHttpDownloadResult result;
    // The writer runs before the request starts, so the first piece finds a consumer. It must be
    // joined before this method returns, hence the catch around the request.
    std::thread writer([&download] { download.Write(); });
    try {
        MCHttpRequest request(MQString(host), MQString(path), MQString(), MQString(), 0, MQHttpScheme::kHttps,
                              RequestOptions(mSettings.limits.connectTimeout));
        result = request.Download(
            mSettings.limits, [&download](std::vector<char>& piece) { return download.Push(piece); },
            [&download](std::int64_t length) {
                download.announced.store(length);
                return true;
            });
    } catch (const std::exception& failure) {
        result.outcome = MCHttpDownloadResult::Outcome::kIncomplete;
        result.error = failure.what();
    }
    // Without Close the writer would wait for further pieces and the join would not return.
    download.Close();
    writer.join();
    // Result and done change under one lock, so whoever sees done also sees the finished result.
    std::lock_guard lock(download.mutex);
    download.result = std::move(result);
    download.done = true;
    download.finished.notify_all();
}

bool MQAutoUpdater::DoStep(int* byteCount)
{
    Download* download = mDownload.get();
    // Nothing to wait for without a running worker, so the runner is told to stop.
    if (download == nullptr || !download->worker.joinable())
        return false;
    bool done = false;
    {
        std::unique_lock lock(download->mutex);
        // The bar moves at most twenty times a second, and the loop turns
        // in between; only the end comes sooner.
        done = download->finished.wait_for(lock, std::chrono::milliseconds(50), [download] { return download->done; });
    }
    ++mProgressSteps;
    const std::int64_t announced = download->announced.load();
    // The length becomes known only after the response head has arrived, by which time the dialog
    // may be open; its range is then set once. A body without a length leaves the range alone.
    if (!mSizeShown && announced >= 0 && mRunner != nullptr) {
        mSizeShown = true;
        if (MQProgressDialog* dialog = mRunner->GetDialog())
            dialog->SetMinAndCount(0, int32_t(std::min<std::int64_t>(announced >> mProgressShift, INT_MAX)));
    }
    *byteCount = int(std::min<std::uint64_t>(download->bytes.load() >> mProgressShift, INT_MAX));
    // True asks for another step. The count is written before this, so the last step also shows
    // the final size.
    return !done;
}

int MQAutoUpdater::GetStepCount()
{
    const std::int64_t announced = mDownload ? mDownload->announced.load() : -1;
    // Zero stands for an unknown size, both before the head (-2) and for a body without a length
    // (-1).
    return announced > 0 ? int(std::min<std::int64_t>(announced >> mProgressShift, INT_MAX)) : 0;
}

std::string MQAutoUpdater::SignedMessage(const std::string& version, const std::array<unsigned char, 32>& digest)
{
    // The signed bytes are the tag, a zero byte, the version text and the 32-byte digest; 7.2.5
    // gives 9 + 1 + 5 + 32 = 47 bytes. The digest has a fixed length at the end, so version and
    // digest cannot run into each other. Changing this layout invalidates existing signatures.
    std::string message("MQUPDATE1", 9);
    message.push_back('\0');
    message += version;
    message.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    return message;
}

// Answers 0 when the signature fits and the version is newer than the running one, otherwise an
// error code. It uses the digest taken while the archive was written and does not read the file
// again.
int MQAutoUpdater::VerifyDownload() const
{
    if (!mDownload || mDownload->signature.size() != 64 || mSettings.publicKey.size() != 32)
        return kBadSignature;
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(mSettings.publicKey.data()), 32);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const std::string message = SignedMessage(mDownload->version, mDownload->digest);
    // Ed25519 takes the whole message in one call and no separate hash, hence the null digest
    // argument. OpenSSL reports failure as zero or a negative number, so success is tested as
    // exactly 1.
    const bool good = key != nullptr && context != nullptr &&
                      EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) == 1 &&
                      EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(mDownload->signature.data()),
                                       mDownload->signature.size(),
                                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
    // Both free functions accept null, so a failed allocation needs no branch of its own.
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    if (!good)
        return kBadSignature;
    // The switch word offers an equal version, but installs only a newer one.
    return IsNewerVersion(mDownload->version) ? 0 : kNotNewer;
}

void MQAutoUpdater::ShowUpdateError(int code)
{
    Tell(FormatString("There was an error updating Marrowquill. (%d)", code));
}

void CheckForUpdatesNow()
{
    MQAutoUpdater* updater = MQAutoUpdater::GetInstance();
    // Told to the user here, because an unconfigured updater would otherwise just look like a
    // check without a result.
    if (updater == nullptr || !updater->IsConfigured()) {
        Tell("No update server is configured.");
        return;
    }
    // The event loop turns while the server is asked; a second request waits for the first.
    if (updater->IsBusy())
        return;
    updater->CleanUp();
    // The last argument forces the check: it passes over the automatic-check preference and the
    // ten-day pause, and makes Offer refuse to download while documents are unsaved.
    if (!updater->CheckForUpdate("An update is available. Marrowquill will need to restart after installation.\n\n"
                                 "Click Install to begin installation, or click Cancel.",
                                 "Install", "Cancel", true))
        Tell("You are using the most recent version of this software.");
}
