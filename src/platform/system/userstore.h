#pragma once
// The per-user settings store: small text values by application, section and key, each read
// naming its default. One profile file per application name in the user store folder.
#include <QString>

namespace Platform {

inline const QString AppName = QStringLiteral("Vadoro- Dedid Urade");

QString GetSetting(const QString &app, const QString &section, const QString &key, const QString &def);
bool SaveSetting(const QString &app, const QString &section, const QString &key, const QString &value);
// An empty key removes the whole section.
bool DeleteSetting(const QString &app, const QString &section, const QString &key = QString());

QString userStoreFile(const QString &app);

} // namespace Platform
