// Downloads are used only after the signed manifest vouches for them; packs are unpacked by our
// own code into the program folder and nothing else.
#include "core/helpers/notinstalled.h"
#include "core/msgbox.h"
#include "online/manifest.h"
#include "online/packs.h"
#include "platform/system/paths.h"
#include "quiethost.h"
#include "signedsite.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace OnlineTest;
using Online::FetchOutcome;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString inProgram(const char *name) { return Platform::Paths::inProgram(QString::fromUtf8(name)); }

} // namespace

TEST(Manifest, SignatureAndLinesAreChecked)
{
    SignedSite site;
    const QByteArray text = "# a comment\n" + QByteArray(64, 'a') + " 12 /Ring.Wav\n";
    const QByteArray sig = SignedSite::signText(text, site.secretKey());
    Online::Manifest m;
    QString why;
    EXPECT_EQ(Online::Manifest::Read(text, sig, site.publicKey(), m, &why), Online::ManifestCheck::Verified);
    ASSERT_NE(m.find(QStringLiteral("/Ring.Wav")), nullptr);
    EXPECT_EQ(m.find(QStringLiteral("/Ring.Wav"))->size, 12);
    EXPECT_EQ(m.find(QStringLiteral("/ring.wav")), nullptr);

    QByteArray changed = text;
    changed.replace(" 12 ", " 13 ");
    EXPECT_EQ(Online::Manifest::Read(changed, sig, site.publicKey(), m), Online::ManifestCheck::BadSignature);
    EXPECT_EQ(Online::Manifest::Read(text, sig.toBase64(), site.publicKey(), m), Online::ManifestCheck::Verified);
    EXPECT_EQ(Online::Manifest::Read(text, QByteArray(64, 'x'), site.publicKey(), m),
              Online::ManifestCheck::BadSignature);
    EXPECT_EQ(Online::Manifest::Read(text, sig, QByteArray(), m), Online::ManifestCheck::NoKey);
    const QByteArray bad = "zz 12 /Ring.Wav\n";
    EXPECT_EQ(Online::Manifest::Read(bad, SignedSite::signText(bad, site.secretKey()), site.publicKey(), m),
              Online::ManifestCheck::Malformed);
}

TEST(Packs, RefusedDownloadsAreNeitherUsedNorKept)
{
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
    QuietHost host;
    SignedSite site;
    const QByteArray pack = makeArchive({{QStringLiteral("Velkaran.mp3"), "new recitation"}});
    QFile old(inProgram("Velkaran.mp3"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old recitation");
    old.close();
    const auto fetch = [&] {
        return Online::FetchPack(host, site.server.base(), QString::fromLatin1(Online::AthanPackPath),
                                 Platform::Paths::programFolder());
    };

    // no key: no request at all, not even for the manifest; the athan answer says why
    site.publish(QStringLiteral("/Downloads/Athan.zip"), pack);
    EXPECT_EQ(fetch().outcome, FetchOutcome::NoKey);
    msgBoxes.clearRecent();
    EXPECT_FALSE(Online::DownloadAthanPack(host, site.server.base(), false));
    ASSERT_EQ(msgBoxes.recent().size(), 1);
    EXPECT_EQ(msgBoxes.recent()[0].prompt, Common::NoDownloadKeyText(false));
    // in the user's words: no setting or key file named
    EXPECT_FALSE(msgBoxes.recent()[0].prompt.contains(QStringLiteral("ManifestKey")));
    EXPECT_EQ(host.downloads, 0);
    EXPECT_TRUE(site.server.requests().isEmpty()) << site.server.requests().join(u'\n').toStdString();

    site.trustKey();
    site.signWithStrangerKey();
    EXPECT_EQ(fetch().outcome, FetchOutcome::ManifestRefused);
    EXPECT_EQ(host.downloads, 0);

    // the served file differs from the manifest's line (its length the same, so that all of it
    // comes): downloaded, refused, deleted
    QByteArray altered = pack;
    altered[altered.size() / 2] = char(altered[altered.size() / 2] ^ 1);
    site.listOnly(QStringLiteral("/Downloads/Athan.zip"), altered);
    EXPECT_EQ(fetch().outcome, FetchOutcome::Refused);
    EXPECT_EQ(host.downloads, 1);

    // the site sends more than the manifest's length: cut off at the length, the old file stays
    site.listOnly(QStringLiteral("/Downloads/Athan.zip"), pack);
    site.server.route(QStringLiteral("/Downloads/Athan.zip"),
                      {{"body", QString(4096, u'z')}, {"repeat", 512}, {"no_length", true}});
    const Online::FetchReport tooLong = fetch();
    EXPECT_EQ(tooLong.outcome, FetchOutcome::DownloadFailed);
    EXPECT_TRUE(tooLong.why.contains(QStringLiteral("limit of %1 bytes").arg(pack.size())))
        << tooLong.why.toStdString();
    EXPECT_EQ(readAll(inProgram("Velkaran.mp3")), QByteArray("old recitation"));
    EXPECT_TRUE(QDir(Online::UpdatesFolder()).entryList(QDir::Files).isEmpty());
    site.server.unroute(QStringLiteral("/Downloads/Athan.zip"));

    // a pack that reaches out of the folder, links or device files: listed and signed, still refused
    const QList<QList<ArchiveEntry>> unsafe = {
        {{QStringLiteral("../Velkaran.mp3"), "x"}},
        {{QStringLiteral("/tmp/Velkaran.mp3"), "x"}},
        {{QStringLiteral("Velkaran.mp3"), "/etc/passwd", ArchiveEntry::Symlink}},
        {{QStringLiteral("a.mp3"), "ok"}, {QStringLiteral("dev"), {}, ArchiveEntry::Device}},
    };
    for (const auto &entries : unsafe) {
        site.publish(QStringLiteral("/Downloads/Athan.zip"), makeArchive(entries));
        EXPECT_EQ(fetch().outcome, FetchOutcome::InstallFailed);
        EXPECT_FALSE(QFile::exists(inProgram("a.mp3")));
        EXPECT_FALSE(QFile::exists(inProgram("dev")));
    }
    EXPECT_EQ(readAll(inProgram("Velkaran.mp3")), QByteArray("old recitation"));
    EXPECT_FALSE(QFileInfo(inProgram("Velkaran.mp3")).isSymLink());
    // no fetched file stays in "Updates"
    EXPECT_TRUE(QDir(Online::UpdatesFolder()).entryList(QDir::Files).isEmpty());
}

TEST(Packs, AthanPackIsFetchedCheckedAndUnpacked)
{
    QuietHost host;
    SignedSite site;
    site.trustKey();
    site.publish(QStringLiteral("/Downloads/Athan.zip"),
                 makeArchive({{QStringLiteral("Velkaran.mp3"), "recitation"}, {QStringLiteral("Aqsa.mp3"), "aqsa"}}));
    const Online::FetchReport r = Online::FetchPack(
        host, site.server.base(), QString::fromLatin1(Online::AthanPackPath), Platform::Paths::programFolder());
    ASSERT_TRUE(r.ok()) << r.why.toStdString();
    EXPECT_EQ(readAll(inProgram("Velkaran.mp3")), QByteArray("recitation"));
    EXPECT_EQ(readAll(inProgram("Aqsa.mp3")), QByteArray("aqsa"));
    // unpacked content is never made executable
    EXPECT_FALSE(QFileInfo(inProgram("Velkaran.mp3")).isExecutable());
    EXPECT_FALSE(QFile::exists(Online::UpdatesFolder() + QStringLiteral("/Athan.zip")));
}
