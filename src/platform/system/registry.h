#pragma once
// mRegistry: typed keys and values under a root, kept in a per-user file. The few machine-wide
// values the program reads of Windows are answered from their Linux facts (see registry.cpp);
// everything else under HKEY_LOCAL_MACHINE is the user's own overlay.
#include <QStringList>
#include <QVariant>

namespace mRegistry {

constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;

constexpr int REG_SZ = 1;
constexpr int REG_EXPAND_SZ = 2;
constexpr int REG_BINARY = 3;
constexpr int REG_DWORD = 4;
constexpr int REG_MULTI_SZ = 7;

constexpr qint32 ERROR_SUCCESS = 0;
constexpr qint32 ERROR_FILE_NOT_FOUND = 2;

// 1 created, 2 existed, 0 failure.
qint32 CreateKey(quint32 root, const QString &subKey);
bool KeyExists(quint32 root, const QString &subKey);
QStringList EnumSubKeys(quint32 root, const QString &subKey);
// Value converted by the type the caller asks for; type receives the stored type.
QVariant GetValueByType(quint32 root, const QString &subKey, const QString &valueName, int &type);
// Value by its stored type, or def; found tells whether the value exists.
QVariant ReadValue(quint32 root, const QString &subKey, const QString &valueName, const QVariant &def,
                   bool *found = nullptr);
bool WriteValue(quint32 root, const QString &subKey, const QString &valueName, const QVariant &data, int type);
QString CutAtNul(QString &text);

// File behind the store (tests).
QString storeFile();

} // namespace mRegistry
