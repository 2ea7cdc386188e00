// The pages the scheduled checks read from the mirror: the version reply with its tips, and the
// clock page with the time a server sends. Whatever arrives (or whoever stands between) gives a
// reply the program can show, or none.
#include "online/servertime.h"
#include "online/versioncheck.h"

#include <QLocale>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    for (bool arabic : {false, true})
        Online::ReadVersionReply(text, arabic);
    Online::SplitTips(text);
    Online::IsNewerVersion(text.left(40));
    if (const std::optional<QString> t = Online::ServerTimeText(QString::fromLatin1(bytes)))
        Online::ReadServerTime(*t, QDate(2024, 6, 3), QLocale::c());
    return 0;
}
