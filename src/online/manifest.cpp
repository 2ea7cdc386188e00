/*
 * Decides which downloaded files may be used. FetchManifest gets the public key first, then the
 * list and its signature from the site, and passes the bytes to Manifest::Read, which checks the
 * signature before it looks at a single line. The resulting Manifest answers find for a listed
 * path and Verify for a file already on disk. Each failure gives its own ManifestCheck value, with
 * a reason in *why when the caller wants one.
 */
#include "online/manifest.h"

#include "online/http.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

namespace Online {

namespace {

bool sodiumReady()
{
    // sodium_init gives 0 the first time and 1 when the library was already set up, so only a
    // negative value is a failure. The static keeps the result for later calls.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

void say(QString *why, const QString &text)
{
    if (why)
        *why = text;
}

QByteArray keyFromText(const QByteArray &text)
{
    // A key that does not decode to exactly 32 bytes becomes an empty array, which callers treat
    // as having no key.
    const QByteArray key = QByteArray::fromBase64(text.trimmed());
    return key.size() == crypto_sign_PUBLICKEYBYTES ? key : QByteArray();
}

} // namespace

ManifestCheck Manifest::Read(const QByteArray &text, const QByteArray &signature, const QByteArray &publicKey,
                             Manifest &out, QString *why)
{
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || !sodiumReady()) {
        say(why, QStringLiteral("no key to check downloads with"));
        return ManifestCheck::NoKey;
    }
    // 64 bytes are taken as the raw signature, anything else as base64. The two cannot be
    // confused, since 64 bytes take 86 or more characters in base64.
    QByteArray sig = signature;
    if (sig.size() != crypto_sign_BYTES)
        sig = QByteArray::fromBase64(signature.trimmed());
    // The length must be tested first, because libsodium reads 64 bytes from the pointer whatever
    // the array holds.
    if (sig.size() != crypto_sign_BYTES
        || crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(sig.constData()),
                                       reinterpret_cast<const unsigned char *>(text.constData()),
                                       static_cast<unsigned long long>(text.size()),
                                       reinterpret_cast<const unsigned char *>(publicKey.constData()))
            != 0) {
        say(why, QStringLiteral("the manifest's signature does not hold"));
        return ManifestCheck::BadSignature;
    }
    QList<ManifestEntry> entries;
    int lineNo = 0;
    for (const QByteArray &raw : text.split('\n')) {
        ++lineNo;
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Runs of spaces and tabs count as one separator. A path with a space in it makes a fourth
        // field, so its line is malformed.
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool ok = false;
        // With any other number of fields ok stays false, and the test below rejects the line.
        const qint64 size = fields.size() == 3 ? fields[1].toLongLong(&ok) : -1;
        const QByteArray hash = fields.value(0).toLower();
        bool hex = hash.size() == 64;
        for (char c : hash)
            hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
        const QString path = fields.size() == 3 ? QString::fromUtf8(fields[2]) : QString();
        if (!ok || size < 0 || !hex || !path.startsWith(u'/')) {
            say(why, QStringLiteral("manifest line %1 is malformed").arg(lineNo));
            return ManifestCheck::Malformed;
        }
        entries.append({path, hash, size});
    }
    // Assigned only after the last line has passed, so one malformed line leaves the caller's
    // manifest as it was.
    out.entries_ = entries;
    return ManifestCheck::Verified;
}

// When a path is listed twice the first line wins. The pointer leads into this manifest's own
// list, so it must not outlive the manifest or a new Read into it.
const ManifestEntry *Manifest::find(const QString &path) const
{
    for (const ManifestEntry &e : entries_)
        if (e.path == path)
            return &e;
    return nullptr;
}

ManifestCheck Manifest::Verify(const QString &path, const QString &localFile, QString *why) const
{
    const ManifestEntry *e = find(path);
    if (!e) {
        say(why, path + QStringLiteral(" is not in the manifest"));
        return ManifestCheck::NotListed;
    }
    // The length is compared first, so a file of the wrong length is refused without being hashed.
    if (QFileInfo(localFile).size() != e->size || CommonMethods::Sha256OfFile(localFile) != e->sha256) {
        say(why, path + QStringLiteral(" differs from its manifest line"));
        return ManifestCheck::Mismatch;
    }
    return ManifestCheck::Verified;
}

QByteArray ManifestKey()
{
    const Platform::ProfileFile ini(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")));
    const QString set = ini.read(QStringLiteral("Online"), QStringLiteral("ManifestKey"), QString()).trimmed();
    // A key set in the ini file decides alone: if it is malformed the result is empty, with no
    // fall back to manifest.pub.
    if (!set.isEmpty())
        return keyFromText(set.toLatin1());
    QFile f(Platform::Paths::installedDataFolder() + QStringLiteral("/manifest.pub"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return keyFromText(f.readAll());
}

ManifestCheck FetchManifest(const QString &site, const Proxy &proxy, Manifest &out, QString *why)
{
    const QByteArray key = ManifestKey();
    if (key.isEmpty()) {
        say(why, QStringLiteral("no key to check downloads with"));
        return ManifestCheck::NoKey;
    }
    const Reply text = Get(site + QLatin1String(ManifestPath), DefaultTimeout, proxy);
    if (!text.usable()) {
        // error is empty when the server did answer, so the status is named instead, for example
        // "status 404".
        say(why,
            QStringLiteral("the manifest could not be fetched: ")
                + (text.error.isEmpty() ? QStringLiteral("status %1").arg(text.status) : text.error));
        return ManifestCheck::Unreachable;
    }
    const Reply sig = Get(site + QLatin1String(ManifestSignaturePath), DefaultTimeout, proxy);
    if (!sig.usable()) {
        say(why, QStringLiteral("the manifest's signature could not be fetched"));
        return ManifestCheck::Unreachable;
    }
    // The body goes in untouched, because the signature covers its exact bytes, line ends
    // included.
    return Manifest::Read(text.body, sig.body, key, out, why);
}

} // namespace Online
