/*
 * Replaces the program, the download and the power switch with fakes that a test steers through
 * public fields and then questions through others. No browser, program or shutdown is started by
 * them; their answers come at once, from memory. Write and Read move whole files, Wav builds its
 * sound in memory, and FileServer is the one piece that starts a real process. Its constructor
 * blocks until the port is known or the wait fails, so a test asks running() before it uses
 * base().
 */
#pragma once
// What the media tests share: a host that records what the windows ask of the program, a
// download call and a power switch that record their calls, a small WAV file, and a web server on
// 127.0.0.1 serving a folder.
#include "media/mediahost.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtMath>

#include <gtest/gtest.h>

namespace Fixture {

struct RecordingHost : Media::MediaHost {
    int box(const QString &prompt, int buttons, const QString &title, int interval) override
    {
        boxes << title + QStringLiteral(": ") + prompt;
        lastButtons = buttons;
        lastInterval = interval;
        // Queued answers go first, then the fixed one: with answers {7} and answer 6, the first
        // box returns 7 and later ones 6.
        return answers.isEmpty() ? answer : answers.takeFirst();
    }
    void openUrl(const QString &url) override { opened << url; }
    QString mirrorSite() override { return site; }
    bool accessInternet() override { return online; }
    bool arabic() override { return arabicUi; }
    bool trayShown() override { return tray; }
    bool tray = true;
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        // Program and arguments form one list, program first. Nothing is launched, and the caller
        // is told it worked.
        started << (QStringList{program} + arguments);
        return true;
    }
    void setClosing() override { closing = true; }
    void setLecturePlaying(bool playing) override { lecturePlaying = playing; }
    void open(const QString &window) override { openedWindows << window; }
    // Reads back what setContentFolder stored; index must be 0, 1 or 2, the size of the array.
    QString contentFolder(int index) override { return folders[index]; }
    void setContentFolder(int index, const QString &folder) override { folders[index] = folder; }
    void switchToEnglish() override
    {
        // From here on arabic() answers false too, while english records that the switch was asked
        // for.
        arabicUi = false;
        english = true;
    }

    QStringList boxes, opened, openedWindows;
    QList<QStringList> started;
    QList<int> answers;
    // lastButtons stays -1 until a box has been shown.
    int answer = 6, lastButtons = -1, lastInterval = 0;
    QString site = QStringLiteral("http://mirror.example");
    QString folders[3];
    bool online = true, arabicUi = false, closing = false, lecturePlaying = false, english = false;
};

// Serves a checked reply for every site path in replies; a path in refused is on the site but not
// vouched for; any other fails. Without a key it is asked nothing.
struct FakeDownloader : Media::Downloader {
    bool hasKey() override { return key; }
    Result FetchSigned(const QString &sitePath, const QString &file) override
    {
        // Noted before the key is looked at, so asked also holds the calls that end in NoKey.
        asked << sitePath;
        if (!key)
            return Result::NoKey;
        // Tested before replies: a path in both is refused, and no file is written for it.
        if (refused.contains(sitePath))
            return Result::Refused;
        if (!replies.contains(sitePath))
            return Result::Failed;
        QFile f(file);
        // A short write counts as a failure. An empty reply is fetched as an empty file, since 0
        // bytes written equals its size.
        return f.open(QIODevice::WriteOnly) && f.write(replies[sitePath]) == replies[sitePath].size() ? Result::Fetched
                                                                                                      : Result::Failed;
    }
    QMap<QString, QByteArray> replies;
    QStringList refused;
    QStringList asked;
    bool key = true;
};

struct FakePower : Media::PowerSwitch {
    void powerOff(std::function<void(bool, const QString &)> done) override
    {
        ++calls;
        // Runs inside the call, before powerOff returns, so the caller's state must be ready by
        // then.
        done(true, QString());
    }
    int calls = 0;
};

// A mono 16-bit PCM WAV of a tone.
inline QByteArray Wav(int milliseconds, int rate = 8000)
{
    // 100 ms at 8000 Hz gives 800 samples, which is 1600 bytes of data.
    const int samples = rate * milliseconds / 1000;
    QByteArray data;
    QDataStream pcm(&data, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default; WAV needs little-endian.
    pcm.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < samples; ++i)
        pcm << qint16(8000 * qSin(2 * M_PI * 440 * i / rate));
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    // Raw writes keep the tags bare; streaming a string with << would put its length in front.
    s.writeRawData("RIFF", 4);
    // The size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36. With 1600 bytes of data it is 1636.
    s << quint32(36 + data.size());
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    s.writeRawData("data", 4);
    s << quint32(data.size());
    s.writeRawData(data.constData(), data.size());
    return out;
}

// python3's file server on 127.0.0.1 over a folder, on a port the system picks.
class FileServer {
public:
    explicit FileServer(const QString &folder)
    {
        p_.setProgram(QStringLiteral("python3"));
        // -u stops python from holding back the line that names the port; port 0 lets the system
        // choose a free one.
        p_.setArguments({QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                         QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), folder});
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.start();
        QDeadlineTimer until(10000);
        QByteArray out;
        static const QRegularExpression port(QStringLiteral("port (\\d+)"));
        // Ends early when the process is gone, for instance because python3 could not be started.
        while (!until.hasExpired() && p_.state() != QProcess::NotRunning) {
            p_.waitForReadyRead(200);
            // Output is gathered across reads, as the line may arrive in pieces.
            out += p_.readAll();
            const QRegularExpressionMatch m = port.match(QString::fromLatin1(out));
            if (m.hasMatch()) {
                port_ = m.captured(1).toInt();
                break;
            }
        }
    }
    ~FileServer()
    {
        p_.terminate();
        // Gives the process time to end before the QProcess member is destroyed.
        p_.waitForFinished(3000);
    }
    // port_ stays 0 when no port was read, and base() is then of no use.
    bool running() const { return port_ > 0; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

private:
    QProcess p_;
    int port_ = 0;
};

inline void Write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT leaves this function, not the test that called it. It also forces the return
    // type to be void.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(bytes);
}

// A file that cannot be opened and an empty one both come back as an empty array.
inline QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace Fixture
