#pragma once
// The download call: one file fetched from the web into its place.
//
// The body goes to a temporary file beside the destination ("<name>.part") and is renamed onto
// the destination only when the server answered 200 and exactly the announced number of bytes
// arrived; in every other case the temporary file is removed and the old destination stays as
// it was. A reply that announces no length is never whole. A transfer that receives nothing for
// the idle limit ends as stalled; an empty reply ends at once. No reply may grow past its limit
// (the manifest's length where the caller knows it, else DownloadCap): one that announces more or
// sends more is cut off there, and nothing beyond the limit reaches the disk.
#include "online/onlinehost.h"

#include "platform/system/savefile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace Common {
struct ProgramState;
}

namespace Online {

enum class DownloadEnd {
    Complete,     // 200, the announced length, renamed into place
    HttpStatus,   // the server answered another status
    WrongLength,  // 200, but the bytes on disk differ from the announced length (or none was announced)
    Stalled,      // nothing arrived for the idle limit
    Aborted,      // Abort, Cancel, or DownloadCancelled
    NetworkError, // no reply: refused, unknown host, proxy failure
    WriteFailed,  // the temporary file could not be written or renamed
    TooLarge,     // the reply announced or sent more than the transfer's limit
};

// The largest file any download may be when the caller knows no length for it (the content
// packs are a few tens of MB).
inline constexpr qint64 DownloadCap = qint64(512) * 1024 * 1024;

struct DownloadResult {
    bool ok = false; // true only for Complete
    DownloadEnd end = DownloadEnd::NetworkError;
    int status = 0;        // the HTTP status of the reply; 0 when none came
    qint64 received = 0;   // bytes received
    qint64 announced = -1; // Content-Length; -1 when the server announced none
    QString error;         // why, for the log
    explicit operator bool() const { return ok; }
};

// How long a transfer may go without a byte before it ends as stalled, and how often the window
// measures the speed.
struct DownloadLimits {
    // a transfer ends as stalled when nothing arrived for idleMs, or when less than leastBytes
    // arrived in any span of idleMs (a server that trickles a byte now and then never ends)
    int idleMs = 30000;
    int tickMs = 3000;
    qint64 maxBytes = -1; // the file's known length (a manifest line); -1: DownloadCap
    qint64 leastBytes = 1024;
};

// One background transfer of url into fname (the logic behind the download window). Progress
// comes through progress(); finished() comes once, when the result is final.
class Transfer : public QObject {
    Q_OBJECT
public:
    explicit Transfer(QObject *parent = nullptr);
    ~Transfer() override;

    // Starts the GET; false when one runs already.
    bool start(const QString &url, const QString &fname, const Proxy &proxy, const DownloadLimits &limits = {});
    // Ends a running transfer as Aborted (the temporary file is removed).
    void abort();
    bool isBusy() const;
    const DownloadResult &result() const { return result_; }
    qint64 bytesReceived() const { return result_.received; }
    qint64 bytesTotal() const { return result_.announced < 0 ? 0 : result_.announced; }
    // Milliseconds since the start.
    qint64 elapsedMs() const { return clock_.isValid() ? clock_.elapsed() : 0; }

signals:
    void progress(qint64 received, qint64 total);
    void finished();

private:
    void onReadyRead();
    void onFinished();
    void onIdleCheck();
    void finish(DownloadEnd end, const QString &why);

    std::unique_ptr<QNetworkAccessManager> manager_;
    QPointer<QNetworkReply> reply_;
    QString fname_;
    QString part_;
    std::unique_ptr<Platform::GrowingFile> file_;
    qint64 cap_ = DownloadCap;
    DownloadResult result_;
    DownloadLimits limits_;
    QElapsedTimer clock_;
    QElapsedTimer sinceByte_;
    QElapsedTimer span_;
    qint64 spanStart_ = 0; // bytes received when span_ began
    QTimer *idle_ = nullptr;
    bool busy_ = false;
    bool writeFailed_ = false;
};

// Waits, serving events, until the transfer has finished or state.DownloadCancelled is set
// (which aborts it).
DownloadResult WaitFor(Transfer &transfer, Common::ProgramState &state);

// A transfer without a window: starts, waits, returns.
DownloadResult QuietDownload(const QString &url, const QString &fname, const Proxy &proxy, Common::ProgramState &state,
                             const DownloadLimits &limits = {});

// frmMain.HttpDownload: the program's download call, with its window. The program implements it
// (src/app) and hands it to what downloads.
class DownloadCall {
public:
    virtual ~DownloadCall() = default;
    // maxBytes: the file's known length, -1 when none is known (the transfer's cap then holds)
    virtual DownloadResult HttpDownload(const QString &URL, const QString &Fname, qint64 maxBytes) = 0;
    // The proxy the call goes through (the settings' live one), for the requests that go with a
    // download (its manifest).
    virtual Proxy proxy() = 0;
};

} // namespace Online
