#include "platform/system/userstore.h"
#include "platform/system/savefile.h"

#include "platform/system/paths.h"
#include "platform/system/profilefile.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace Platform {

QString userStoreFile(const QString &app)
{
    QString safe = app;
    safe.replace(u'/', u'_');
    return Paths::userStoreFolder() + u'/' + safe + QStringLiteral(".ini");
}

namespace {
ProfileFile storeFor(const QString &app, bool forWrite)
{
    const QString path = userStoreFile(app);
    if (forWrite) {
        // a store swapped for a link inside the program folder is refused, its mode included
        if (Platform::makeFolder(Paths::userStoreFolder()))
            QFile::setPermissions(Paths::userStoreFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return ProfileFile(path);
}
} // namespace

QString GetSetting(const QString &app, const QString &section, const QString &key, const QString &def)
{
    // the registry store has no 249-character limit of the profile functions. The file read
    // last is kept, and read again only when it changed on disk (a setting read on every
    // request costs a look at the file, not a parse of it).
    thread_local std::optional<ProfileFile> kept;
    const QString path = userStoreFile(app);
    if (!kept || kept->path() != path)
        kept.emplace(path);
    return kept->read(section, key, def, -1);
}

bool SaveSetting(const QString &app, const QString &section, const QString &key, const QString &value)
{
    ProfileFile f = storeFor(app, true);
    return f.write(section, key, value);
}

bool DeleteSetting(const QString &app, const QString &section, const QString &key)
{
    ProfileFile f = storeFor(app, true);
    return key.isEmpty() ? f.removeSection(section) : f.removeKey(section, key);
}

} // namespace Platform
