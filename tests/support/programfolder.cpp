/*
 * Points ROVUZU_HOME at a temporary folder while a FreshProgramFolder lives and puts the earlier
 * state back afterwards. seedProgramFolder fills whichever program folder is current, so it is
 * called after that object is built.
 */
#include "support/programfolder.h"

#include "platform/system/paths.h"
#include "platform/system/profilefile.h"

#include <QDir>
#include <QFileInfo>

namespace TestSupport {

FreshProgramFolder::FreshProgramFolder(const QString &sub)
    : previous_(qgetenv("ROVUZU_HOME")), hadPrevious_(qEnvironmentVariableIsSet("ROVUZU_HOME"))
{
    path_ = sub.isEmpty() ? tmp_.path() : tmp_.path() + u'/' + sub;
    QDir().mkpath(path_);
    qputenv("ROVUZU_HOME", path_.toUtf8());
    Platform::Paths::reset();
}

FreshProgramFolder::~FreshProgramFolder()
{
    // The saved value alone cannot tell an empty variable from an unset one, as qgetenv gives an
    // empty array for both.
    if (hadPrevious_)
        qputenv("ROVUZU_HOME", previous_);
    else
        qunsetenv("ROVUZU_HOME");
    Platform::Paths::reset();
}

bool seedProgramFolder(const std::vector<std::pair<QString, QString>> &setup)
{
    if (!Platform::Paths::prepareProgramFolder(Platform::Paths::programFolder(), Platform::Paths::installedDataFolder())
             .ok)
        return false;
    Platform::ProfileFile ini(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")));
    for (const auto &[key, value] : setup)
        ini.write(QStringLiteral("Setup"), key, value);
    return true;
}

QString shippedFile(const QString &name)
{
    const QString dir = qEnvironmentVariable("ROVUZU_DATA");
    const QString file = QDir(dir).filePath(name);
    // With an empty dir the name would be looked up in the working directory, hence the first
    // test.
    return !dir.isEmpty() && QFileInfo::exists(file) ? file : QString();
}

} // namespace TestSupport
