#include "core/startup.h"

#include "core/common.h"
#include "core/helpers/mirrors.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "core/programstate.h"
#include "core/uistate.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/report.h"
#include "platform/system/savefile.h"
#include "platform/system/timerhub.h"
#include "platform/system/userstore.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace Common {

bool IsTraceCommandLine(const QStringList &args) { return args.join(u' ').toUpper() == QLatin1String("TRACE"); }

bool CrashFlagAsksTrace(const QString &value)
{
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    return !ok || v == 1.0;
}

QStringList BuiltInMirrorSites()
{
    return {QStringLiteral("http://www.rovuzu.org"), QStringLiteral("http://mirror1.rovuzu.org"),
            QStringLiteral("http://mirror2.rovuzu.org")};
}

StartResult Main(const QStringList &args, StartupHost &host)
{
    // 1. one instance only: a second start writes nothing
    if (host.otherInstanceRunning())
        return StartResult::AlreadyRunning;
    ProgramState &state = host.programState();
    state.ProgramReady = false;
    state.Closing = false;
    QDir::setCurrent(Platform::Paths::programFolder());
    state.TraceMode = IsTraceCommandLine(args);
    // a save that a crash cut short left its temporary file; the real file is whole, old or new.
    // Each save notes what it writes until it is done, wherever that is; the names below are
    // for what versions before the notes left
    const QString notes = Platform::Paths::unfinishedSavesFolder();
    Platform::removeUnfinishedSaves(notes);
    const QString noNotes = Platform::setUnfinishedSavesFolder(notes);
    Platform::removeLeftoverTemporaries(
        Platform::Paths::programFolder(),
        {QStringLiteral("Rovuzu.ini"), QStringLiteral("qlist.m3l"), QStringLiteral("Times.xls")});
    Platform::removeLeftoverTemporaries(Platform::Paths::userStoreFolder(),
                                        {QStringLiteral("*.ini"), QStringLiteral("secrets")});
    // a download that a crash cut short left its ".part" file; nothing downloads yet
    const int parts = Platform::removeLeftoverParts(Platform::Paths::programFolder());
    // a folder left by an older version may still be open to others: the phone book, memos and
    // settings are the owner's alone. A program folder of its own ($ROVUZU_HOME) holds the
    // desktop's folders too; the entries and icon there are the desktop's to read
    const QString program = Platform::Paths::programFolder();
    const QStringList desktops = {program + QStringLiteral("/.local/share/applications"),
                                  program + QStringLiteral("/.local/share/icons"),
                                  program + QStringLiteral("/.config/autostart")};
    const int tightened =
        Platform::makePrivate(program, desktops) + Platform::makePrivate(Platform::Paths::userStoreFolder(), desktops);
    // a file that cannot be saved is told in the interface language, once until it saves again
    // (on the error stream too: a box on a desktop nobody looks at, or on none, is not seen)
    Platform::setWriteFailureSink([](const QString &path, const QString &reason) {
        const QString text = Platform::writeFailureText(path, reason, CurrentInterface().OpArabic);
        std::fprintf(stderr, "rovuzu: %s\n", qPrintable(text));
        ShowMsgBox(text, 0, QStringLiteral("Rovuzu"));
    });
    if (!noNotes.isEmpty())
        Platform::reportWriteFailure(notes, noNotes);
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("FirstTime"),
                          QStringLiteral("1"));
    state.LoggingOn = QFileInfo::exists(Platform::Paths::inProgram(QStringLiteral("Debug.txt")));
    AlwaysOnTop = false;
    WriteLog(QStringLiteral("Starting"));
    if (tightened > 0) {
        const QString line =
            QStringLiteral("Made the program's folders private (owner only): %1 modes changed").arg(tightened);
        WriteLog(line);
        std::fprintf(stderr, "rovuzu: %s\n", qPrintable(line));
    }
    if (parts > 0)
        WriteLog(QStringLiteral("Removed %1 unfinished downloads").arg(parts));
    // the system wrappers log through the debug log and report through the report box
    Platform::setLogSink([](const QString &text) { WriteLog(text); });
    Platform::setReportSink([](const QString &prompt, const QString &title) { ShowMsgBox(prompt, 0, title); });
    state.QuranNeedsFix = false;
    LastMirrorCheck = Platform::clock().now();
    state.UpdatesWindowOpen = false;
    state.Upgrading = false;
    host.initGSMAlphabet();
    LoadMirrorSites(); // the mirror-site setting, the built-in sites as its defaults

    if (CrashFlagAsksTrace(Platform::GetSetting(Platform::AppName, QStringLiteral("Misc"), QStringLiteral("Crashed"),
                                                QStringLiteral("0"))))
        state.TraceMode = true;
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Misc"), QStringLiteral("Crashed"), QStringLiteral("1"));
    Platform::TimerHub::instance().doEvents();

    host.loadStartupWindow();
    WriteLog(QStringLiteral("Load frmMain"));
    const bool loaded = host.loadMainWindow();
    host.unloadStartupWindow();
    // a load that ended the program is no completed start: the flag stays "1", so the next
    // start is traced and shows the step it stops on
    if (!loaded)
        return StartResult::Failed;
    WriteLog(QStringLiteral("Check TIP"));
    host.checkTip();
    WriteLog(QStringLiteral("Started"));
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Misc"), QStringLiteral("Crashed"), QStringLiteral("0"));
    return StartResult::Started;
}

} // namespace Common
