#include "platform/devices/password.h"

#include "platform/system/paths.h"
#include "platform/system/savefile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <array>

namespace EncryptDecrypt {

namespace {

// The 93 characters: letters of both cases, digits, the blank and 30 punctuation marks. The
// double quote and the semicolon are left out: a profile file treats them specially, so they
// travel as escapes.
const QString &chars()
{
    static const QString c = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "
        "!#$%&'()*+,-./:<=>?@[\\]^_`{|}~");
    return c;
}

// Groups are three letters or digits, so a stored form never holds a blank, a quote or a
// comment mark, and never the escape mark "~". A fixed walk through the 62 symbols gives 93
// different groups.
const std::array<QString, 93> &groups()
{
    static const std::array<QString, 93> g = [] {
        const QString sym = QStringLiteral(
            "Q7mZ2kX9pL4vB8nR1tY6wC3jH5sF0dG" "aKeTiUoPlMzNxVcbqryuESWfDghAJIO");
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

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

} // namespace

int TableSize()
{
    return 93;
}

QChar TableChar(int i)
{
    return chars()[i];
}

QString TableGroup(int i)
{
    return groups()[i];
}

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
        if (piece.size() == 3 && next.size() == 3 && piece[0] == u'~' && next[2] == u'~'
            && isHex(piece[1]) && isHex(piece[2]) && isHex(next[0]) && isHex(next[1])) {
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
constexpr int serviceLimitMs = 5000;

bool serviceReachable()
{
    return serviceEnabled && qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
}

// Runs a keychain job to its end, or gives up after the limit.
bool runJob(QKeychain::Job &job)
{
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(serviceLimitMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec();
    return finished && job.error() == QKeychain::NoError;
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
}

bool keptInFile()
{
    return !serviceReachable();
}

QString secretFile()
{
    return Paths::userStoreFolder() + QStringLiteral("/secrets");
}

bool store(const QString &key, const QString &secret)
{
    if (serviceReachable()) {
        QKeychain::WritePasswordJob job(serviceName);
        job.setAutoDelete(false);
        job.setKey(key);
        job.setTextData(secret);
        if (runJob(job)) {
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
        QKeychain::ReadPasswordJob job(serviceName);
        job.setAutoDelete(false);
        job.setKey(key);
        if (runJob(job)) {
            if (found)
                *found = true;
            return job.textData();
        }
    }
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
        QKeychain::DeletePasswordJob job(serviceName);
        job.setAutoDelete(false);
        job.setKey(key);
        ok = runJob(job);
    }
    QHash<QString, QString> m = loadFile();
    if (m.remove(key))
        ok = saveFile(m) || ok;
    return ok;
}

} // namespace Platform::Secrets
