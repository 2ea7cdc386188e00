#pragma once
// A stand-in mirror site that publishes a manifest signed with a throwaway Ed25519 key pair,
// the key made trusted through Rovuzu.ini of the current program folder, and small archives
// (zip, made with libarchive) to serve as packs.
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "testserver.h"

#include <QCryptographicHash>
#include <QList>
#include <QMap>
#include <QPair>

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>

#include <stdexcept>

namespace OnlineTest {

class SignedSite {
public:
    SignedSite()
    {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium");
        pk_.resize(crypto_sign_PUBLICKEYBYTES);
        sk_.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(pk_.data()),
                            reinterpret_cast<unsigned char *>(sk_.data()));
    }
    TestServer server;

    QByteArray publicKey() const { return pk_; }
    // The program trusts this site's key.
    void trustKey() const
    {
        Platform::ProfileFile(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")))
            .write(QStringLiteral("Online"), QStringLiteral("ManifestKey"), QString::fromLatin1(pk_.toBase64()));
    }
    // Serves bytes at path and lists them in the signed manifest.
    void publish(const QString &path, const QByteArray &bytes)
    {
        server.putFile(path, bytes);
        listed_[path] = bytes;
        sign();
    }
    // Lists bytes in the manifest for path while the server serves something else there.
    void listOnly(const QString &path, const QByteArray &bytes)
    {
        listed_[path] = bytes;
        sign();
    }
    // A manifest whose signature was made by another key.
    void signWithStrangerKey()
    {
        QByteArray pk(crypto_sign_PUBLICKEYBYTES, 0), sk(crypto_sign_SECRETKEYBYTES, 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(pk.data()), reinterpret_cast<unsigned char *>(sk.data()));
        sign(sk);
    }
    static QByteArray signText(const QByteArray &text, const QByteArray &sk)
    {
        QByteArray sig(crypto_sign_BYTES, 0);
        crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(text.constData()),
                             static_cast<unsigned long long>(text.size()),
                             reinterpret_cast<const unsigned char *>(sk.constData()));
        return sig;
    }
    QByteArray secretKey() const { return sk_; }

private:
    void sign() { sign(sk_); }
    void sign(const QByteArray &sk)
    {
        QByteArray text = "# the files of the stand-in mirror\n";
        for (auto it = listed_.cbegin(); it != listed_.cend(); ++it)
            text += QCryptographicHash::hash(it.value(), QCryptographicHash::Sha256).toHex() + ' '
                + QByteArray::number(it.value().size()) + ' ' + it.key().toUtf8() + '\n';
        server.putFile(QStringLiteral("/Rovuzu.manifest"), text);
        server.putFile(QStringLiteral("/Rovuzu.manifest.sig"), signText(text, sk).toBase64());
    }
    QByteArray pk_, sk_;
    QMap<QString, QByteArray> listed_;
};

struct ArchiveEntry {
    QString name;
    QByteArray bytes;
    enum Kind { File, Symlink, Device } kind = File;
};

// A zip archive of the entries (a Symlink entry links to bytes; a Device entry is a character
// device, which zip cannot hold: such archives are made as tar).
inline QByteArray makeArchive(const QList<ArchiveEntry> &entries)
{
    bool tar = false;
    for (const ArchiveEntry &e : entries)
        tar = tar || e.kind == ArchiveEntry::Device;
    archive *a = archive_write_new();
    if (tar)
        archive_write_set_format_pax_restricted(a);
    else
        archive_write_set_format_zip(a);
    QByteArray out(1 << 22, '\0');
    size_t used = 0;
    archive_write_open_memory(a, out.data(), static_cast<size_t>(out.size()), &used);
    for (const ArchiveEntry &e : entries) {
        archive_entry *ae = archive_entry_new();
        archive_entry_set_pathname(ae, e.name.toUtf8().constData());
        archive_entry_set_perm(ae, 0644);
        if (e.kind == ArchiveEntry::Symlink) {
            archive_entry_set_filetype(ae, AE_IFLNK);
            archive_entry_set_symlink(ae, e.bytes.constData());
            archive_write_header(a, ae);
        } else if (e.kind == ArchiveEntry::Device) {
            archive_entry_set_filetype(ae, AE_IFCHR);
            archive_entry_set_rdev(ae, 0x0103);
            archive_write_header(a, ae);
        } else {
            archive_entry_set_filetype(ae, AE_IFREG);
            archive_entry_set_size(ae, e.bytes.size());
            archive_write_header(a, ae);
            archive_write_data(a, e.bytes.constData(), static_cast<size_t>(e.bytes.size()));
        }
        archive_entry_free(ae);
    }
    archive_write_close(a);
    archive_write_free(a);
    out.resize(static_cast<qsizetype>(used));
    return out;
}

} // namespace OnlineTest
