// A content pack: an archive that passed its checksum is still unpacked with care (no path out of
// its folder, no links, nothing but plain files).
#include "fuzzhome.h"

#include "core/helpers/mirrors.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::start();
    const QString pack = Fuzz::home().filePath("pack.bin");
    const QString target = Fuzz::home().filePath("unpacked");
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    {
        QFile f(pack);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QByteArray sum =
        QCryptographicHash::hash(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)),
                                 QCryptographicHash::Sha256)
            .toHex();
    QString why;
    Common::InstallPack(pack, sum, target, &why);
    // nothing may land outside the folder: the folder's parent holds only what we put there
    for (const QString &n : QDir(Fuzz::home().path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (n != QLatin1String("home") && n != QLatin1String("run") && n != QLatin1String("unpacked")
            && n != QLatin1String("pack.bin"))
            std::abort();
    return 0;
}
