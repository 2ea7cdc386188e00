#pragma once
// The signed manifest of the mirror site: every file the program downloads is listed there with
// its SHA-256 and length, and the list is signed with the makers' Ed25519 key. A downloaded file
// is used only when the manifest's signature holds and the file matches its line.
//
// On the site: "/Rovuzu.manifest", UTF-8 lines "<sha256 hex> <length> <path on the site>"
// ('#' starts a comment), and "/Rovuzu.manifest.sig", the detached Ed25519 signature of the
// manifest's bytes (64 bytes, raw or in base64).
// The public key (32 bytes in base64): Rovuzu.ini [Online] "ManifestKey", else the installed
// data file "manifest.pub". Without a key nothing downloaded is used.
#include "online/onlinehost.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace Online {

inline const char *const ManifestPath = "/Rovuzu.manifest";
inline const char *const ManifestSignaturePath = "/Rovuzu.manifest.sig";

struct ManifestEntry {
    QString path;      // on the site, from its "/"
    QByteArray sha256; // lower-case hex
    qint64 size = -1;
};

enum class ManifestCheck {
    Verified,     // signature good / file matches its line
    NoKey,        // the program has no public key
    BadSignature, // the signature does not hold for the manifest
    Malformed,    // a line that is not "<sha256> <length> <path>"
    Unreachable,  // the manifest or its signature could not be fetched
    NotListed,    // the file is not in the manifest
    Mismatch,     // the file differs from its line (length or SHA-256)
};

class Manifest {
public:
    // Checks the signature, then reads the lines; out is filled only when Verified.
    static ManifestCheck Read(const QByteArray &text, const QByteArray &signature, const QByteArray &publicKey,
                              Manifest &out, QString *why = nullptr);
    // The line of a path on the site (compared exactly).
    const ManifestEntry *find(const QString &path) const;
    // Whether the local file is the listed one.
    ManifestCheck Verify(const QString &path, const QString &localFile, QString *why = nullptr) const;
    const QList<ManifestEntry> &entries() const { return entries_; }

private:
    QList<ManifestEntry> entries_;
};

// The program's public key (32 bytes), or empty when none is configured or it is malformed.
QByteArray ManifestKey();
// Fetches the manifest and its signature from site (a base address) through proxy and reads it
// with the program's key.
ManifestCheck FetchManifest(const QString &site, const Proxy &proxy, Manifest &out, QString *why = nullptr);

} // namespace Online
