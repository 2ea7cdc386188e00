#pragma once
// What every fuzz target needs before its first input: a program folder and a runtime folder of
// its own (never the user's), and an application object on the offscreen platform.
#include "platform/system/paths.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace Fuzz {

inline QTemporaryDir &home()
{
    static QTemporaryDir dir;
    return dir;
}

inline void start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ROVUZU_HOME", home().filePath("home").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home().filePath("run").toUtf8());
    QDir().mkpath(home().filePath("home"));
    QDir().mkpath(home().filePath("run"));
    QFile::setPermissions(home().filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Platform::Paths::reset();
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

inline void put(const QString &relative, const uint8_t *data, size_t size)
{
    QFile f(QDir(home().filePath("home")).filePath(relative));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(reinterpret_cast<const char *>(data), qint64(size));
}

} // namespace Fuzz
