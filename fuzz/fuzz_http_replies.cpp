// Whatever a server (or whoever stands between) answers to the program's HTTP calls: the page
// read into memory and the download into its ".part" file. A page never outgrows its limit, a
// download lands only whole and within its limit, and a failed one leaves the old file as it was
// with no ".part" behind.
#include "core/programstate.h"
#include "online/download.h"
#include "online/http.h"

#include "fuzzhome.h"
#include "loopbackpeer.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::start();
    static Fuzz::LoopbackPeer peer;
    peer.answer(data, size);
    const QString url = QStringLiteral("http://127.0.0.1:%1/Rovuzu/ver.txt").arg(peer.port());

    const Online::Reply page = Online::Get(url, 3000, Online::Proxy{});
    if (page.body.size() > Online::PageLimit || (page.tooLarge && !page.body.isEmpty()))
        std::abort();

    // a small known length, so that a reply that says or sends more is cut off
    const QString target = Fuzz::home().filePath(QStringLiteral("home/Athan.zip"));
    const QByteArray old = "the athan pack the user had";
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(old) != old.size())
        return 0;
    f.close();
    Common::ProgramState state;
    Online::DownloadLimits limits;
    limits.idleMs = 2000;
    limits.maxBytes = 64;
    const Online::DownloadResult r = Online::QuietDownload(url, target, Online::Proxy{}, state, limits);
    const QByteArray now = readFile(target);
    if (QFile::exists(target + QStringLiteral(".part")))
        std::abort();
    if (r.ok ? (now.size() != r.announced || now.size() > limits.maxBytes || now.isEmpty()) : now != old)
        std::abort();
    return 0;
}
