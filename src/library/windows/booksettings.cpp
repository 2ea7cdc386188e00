/*
 * Reads and writes text settings in the program's fixed "Settings" section, so callers give just a
 * key and a default or value.
 */
#include "library/windows/booksettings.h"

#include "platform/system/userstore.h"

namespace Library {

QString BookSetting(const QString &key, const QString &def)
{
    return Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), key, def);
}

void SaveBookSetting(const QString &key, const QString &value)
{
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), key, value);
}

} // namespace Library
