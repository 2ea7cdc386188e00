#include "platform/devices/password.h"

#include "platform/system/paths.h"
#include "platform/system/report.h"
#include "platform/system/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QSemaphore>
#include <QThread>

#include <qt6keychain/keychain.h>

#include <array>
#include <memory>

namespace EncryptDecrypt {

namespace {

// The 93 characters: letters of both cases, digits, the blank and 30 punctuation marks. The
// double quote and the semicolon are left out: a profile file treats them specially, so they
// travel as escapes.
const QString &chars()
{
    static const QString c = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "
                                            "!#$%&'()*+,-./:<=>?@[\\]^_`{|}~");
    return c;
}

// Groups are three letters or digits, so a stored form never holds a blank, a quote or a
// comment mark, and never the escape mark "~". A fixed walk through the 62 symbols gives 93
// different groups.
const std::array<QString, 93> &groups()
{
    static const std::array<QString, 93> g = [] {
        const QString sym = QStringLiteral("Q7mZ2kX9pL4vB8nR1tY6wC3jH5sF0dG"
                                           "aKeTiUoPlMzNxVcbqryuESWfDghAJIO");
        std::array<QString, 93> out;
        for (int i = 0; i < 93; ++i) {
            // 389 shares no factor with 62^3, so the 93 numbers are all different
            int n = (i * 389 + 1234) % (62 * 62 * 62);
            QString grp;
            for (int d = 0; d < 3; ++d, n /= 62)
                grp.prepend(sym[n % 62]);
            out[i] = grp;
        }
        return out;
    }();
    return g;
}

const QHash<QChar, int> &byChar()
{
    static const QHash<QChar, int> h = [] {
        QHash<QChar, int> m;
        for (int i = 0; i < chars().size(); ++i)
            m.insert(chars()[i], i);
        return m;
    }();
    return h;
}

const QHash<QString, int> &byGroup()
{
    static const QHash<QString, int> h = [] {
        QHash<QString, int> m;
        for (int i = 0; i < 93; ++i)
            m.insert(groups()[i], i);
        return m;
    }();
    return h;
}

bool isHex(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); }

} // namespace

int TableSize() { return 93; }

QChar TableChar(int i) { return chars()[i]; }

QString TableGroup(int i) { return groups()[i]; }

QString EncodePassword(const QString &plain)
{
    QString out;
    out.reserve(plain.size() * 3);
    for (QChar c : plain) {
        const auto it = byChar().constFind(c);
        if (it != byChar().constEnd())
            out += groups()[*it];
        else
            out += u'~' + QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper() + u'~';
    }
    return out;
}

QString DecodePassword(const QString &stored)
{
    QString out;
    for (qsizetype p = 0; p < stored.size(); p += 3) {
        const QString piece = stored.mid(p, 3);
        const auto it = byGroup().constFind(piece);
        if (it != byGroup().constEnd()) {
            out += chars()[*it];
            continue;
        }
        // an escaped character spans two pieces: "~HH" "HH~"
        const QString next = stored.mid(p + 3, 3);
        if (piece.size() == 3 && next.size() == 3 && piece[0] == u'~' && next[2] == u'~' && isHex(piece[1])
            && isHex(piece[2]) && isHex(next[0]) && isHex(next[1])) {
            out += QChar(static_cast<char16_t>((piece.mid(1, 2) + next.left(2)).toUInt(nullptr, 16)));
            p += 3;
            continue;
        }
        out += piece;
    }
    return out;
}

} // namespace EncryptDecrypt

namespace Platform::Secrets {

namespace {

bool serviceEnabled = true;
const QString serviceName = QStringLiteral("rovuzu");
// How long the program's thread waits for the secret service. A service that has not answered
// by then is taken as silent for this call: the secret goes to the file, a read finds nothing.
int serviceLimitMs = 1000;
Answer lastAnswer_ = Answer::NotAsked;

bool serviceReachable()
{
    return serviceEnabled && QCoreApplication::instance() && qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
}

// What one keychain job found, shared between the keychain's thread and the caller, which may
// have stopped waiting long before the job ends.
struct Outcome {
    QSemaphore done;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
    QPointer<QKeychain::Job> job; // touched on the keychain's thread only
};

// The keychain's jobs run on a thread of their own: its event loop carries their bus calls, so
// the program's thread waits for an answer without letting any event through. QtKeychain runs
// one job at a time on the thread of its first job; one long-lived thread keeps that so.
class KeychainThread {
public:
    static KeychainThread *instance()
    {
        if (!one_) {
            one_ = new KeychainThread;
            // the thread ends with the application object, before the bus connections go
            qAddPostRoutine([] {
                if (one_)
                    one_->stop();
            });
        }
        return one_;
    }

    enum class Kind { Write, Read, Delete };

    // Starts a job on the thread; the outcome is released when the job ends.
    std::shared_ptr<Outcome> start(Kind kind, const QString &key, const QString &secret)
    {
        auto outcome = std::make_shared<Outcome>();
        QMetaObject::invokeMethod(
            home_,
            [this, outcome, kind, key, secret] {
                QKeychain::Job *job = nullptr;
                if (kind == Kind::Write) {
                    auto *w = new QKeychain::WritePasswordJob(serviceName, home_);
                    w->setTextData(secret);
                    job = w;
                } else if (kind == Kind::Read) {
                    job = new QKeychain::ReadPasswordJob(serviceName, home_);
                } else {
                    job = new QKeychain::DeletePasswordJob(serviceName, home_);
                }
                job->setAutoDelete(true);
                job->setKey(key);
                outcome->job = job;
                QObject::connect(job, &QKeychain::Job::finished, home_, [outcome](QKeychain::Job *j) {
                    outcome->error = j->error();
                    if (auto *r = qobject_cast<QKeychain::ReadPasswordJob *>(j))
                        outcome->text = r->textData();
                    outcome->done.release();
                });
                job->start();
            },
            Qt::QueuedConnection);
        return outcome;
    }

    // A job whose caller stopped waiting goes, so that the jobs queued behind it may run.
    void drop(const std::shared_ptr<Outcome> &outcome)
    {
        QMetaObject::invokeMethod(
            home_, [outcome] { delete outcome->job.data(); }, Qt::QueuedConnection);
    }

private:
    KeychainThread()
    {
        thread_ = new QThread;
        thread_->setObjectName(QStringLiteral("secret store"));
        home_ = new QObject;
        home_->moveToThread(thread_);
        // the jobs are the home's children: they go with it, on their own thread
        QObject::connect(thread_, &QThread::finished, home_, &QObject::deleteLater);
        thread_->start();
    }

    void stop()
    {
        // Its event loop never waits on the bus, so it ends at once; a thread caught in a
        // blocking call of the keychain's own is given a while, and never destroyed running.
        thread_->quit();
        if (thread_->wait(3000))
            delete thread_;
        one_ = nullptr;
        delete this;
    }

    static inline KeychainThread *one_ = nullptr;

    QThread *thread_ = nullptr;
    QObject *home_ = nullptr;
};

// Runs a keychain job and waits, without letting events through, for its end or the limit.
// Notes how the service answered; the outcome is null when it did not answer in time.
std::shared_ptr<Outcome> runJob(KeychainThread::Kind kind, const QString &key, const QString &secret = QString())
{
    KeychainThread *k = KeychainThread::instance();
    std::shared_ptr<Outcome> outcome = k->start(kind, key, secret);
    if (!outcome->done.tryAcquire(1, serviceLimitMs)) {
        k->drop(outcome);
        lastAnswer_ = Answer::NoAnswer;
        logLine(QStringLiteral("secret store: no answer within %1 ms, the file is used").arg(serviceLimitMs));
        return nullptr;
    }
    switch (outcome->error) {
    case QKeychain::NoError:
    case QKeychain::EntryNotFound:
        lastAnswer_ = Answer::Answered;
        break;
    default:
        lastAnswer_ = Answer::NoService;
        break;
    }
    return outcome;
}

QHash<QString, QString> loadFile()
{
    QHash<QString, QString> m;
    QFile f(secretFile());
    if (!f.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const int tab = line.indexOf('\t');
        if (tab <= 0)
            continue;
        m.insert(QString::fromUtf8(QByteArray::fromBase64(line.left(tab))),
                 QString::fromUtf8(QByteArray::fromBase64(line.mid(tab + 1))));
    }
    return m;
}

bool saveFile(const QHash<QString, QString> &m)
{
    Platform::makeFolder(Paths::userStoreFolder());
    QByteArray bytes;
    for (auto it = m.constBegin(); it != m.constEnd(); ++it)
        bytes += it.key().toUtf8().toBase64() + '\t' + it.value().toUtf8().toBase64() + '\n';
    // owner-only from the moment the temporary file exists, before any secret is in it
    QString why;
    if (saveWhole(secretFile(), bytes, &why, PrivateFile))
        return true;
    reportWriteFailure(secretFile(), why);
    return false;
}

} // namespace

void setSecretServiceEnabled(bool on)
{
    serviceEnabled = on;
    lastAnswer_ = Answer::NotAsked;
}

void setServiceLimit(int ms) { serviceLimitMs = ms; }

int serviceLimit() { return serviceLimitMs; }

Answer lastAnswer() { return serviceReachable() ? lastAnswer_ : Answer::NoService; }

bool keptInFile()
{
    const Answer a = lastAnswer();
    return a == Answer::NoService || a == Answer::NoAnswer;
}

QString secretFile() { return Paths::userStoreFolder() + QStringLiteral("/secrets"); }

bool store(const QString &key, const QString &secret)
{
    if (serviceReachable()) {
        const auto outcome = runJob(KeychainThread::Kind::Write, key, secret);
        if (outcome && outcome->error == QKeychain::NoError) {
            // a copy left in the file from a time without a service goes
            QHash<QString, QString> m = loadFile();
            if (m.remove(key))
                saveFile(m);
            return true;
        }
    }
    QHash<QString, QString> m = loadFile();
    m.insert(key, secret);
    return saveFile(m);
}

QString read(const QString &key, bool *found)
{
    if (found)
        *found = false;
    if (serviceReachable()) {
        const auto outcome = runJob(KeychainThread::Kind::Read, key);
        if (outcome && outcome->error == QKeychain::NoError) {
            if (found)
                *found = true;
            return outcome->text;
        }
    }
    // kept there while no service answered
    const QHash<QString, QString> m = loadFile();
    const auto it = m.constFind(key);
    if (it == m.constEnd())
        return {};
    if (found)
        *found = true;
    return *it;
}

bool remove(const QString &key)
{
    bool ok = false;
    if (serviceReachable()) {
        const auto outcome = runJob(KeychainThread::Kind::Delete, key);
        ok = outcome && outcome->error == QKeychain::NoError;
    }
    QHash<QString, QString> m = loadFile();
    if (m.remove(key))
        ok = saveFile(m) || ok;
    return ok;
}

} // namespace Platform::Secrets
