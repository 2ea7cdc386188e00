/*
 * Exercises the file, path, text, shortcut and volume helpers against real files in temporary
 * folders and in the autostart folder of the current home. The wait test replaces the process
 * clock with a virtual one and must put it back before its locals go away. The two shortcut tests
 * share the autostart folder: the second expects to find only its own entry there, so the first
 * has to remove what it made. Return codes are checked together with what is left on disk, because
 * a refused or failed call must also leave existing files alone.
 */
#include "platform/system/files.h"
#include "platform/system/clock.h"
#include "platform/system/timerhub.h"

#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "../filesizelimit.h"

#include <unistd.h>

using namespace CommonMethods;

namespace {

// The content reaches the disk when the QFile closes at the end of the function, so callers can
// read it right after. A failed ASSERT leaves only this helper, not the calling test, and needs
// the void return type.
void touch(const QString &path, const QByteArray &content = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A file that cannot be opened gives the same empty array as an empty file, so compare the result
// with real content to prove that the file exists.
QByteArray slurp(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Files, ExistsAndFolder)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("a.txt")));
    EXPECT_TRUE(FileExists(dir.filePath(QStringLiteral("a.txt"))));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_TRUE(IsFolder(dir.path()));
    EXPECT_FALSE(IsFolder(dir.filePath(QStringLiteral("a.txt"))));
    // The path holds a null character after a real folder name. Code that handed it to the system
    // as a C string would see only the folder and answer for that, so both checks must say no.
    const QString bad = dir.path() + QChar(0) + QStringLiteral("x");
    EXPECT_FALSE(FileExists(bad));
    EXPECT_FALSE(IsFolder(bad));
    EXPECT_FALSE(FileExists(QString()));
}

TEST(Files, WaitForFileEndsWithinItsLimit)
{
    // Time moves only as the hub runs on this clock, so waits of several seconds finish without
    // real delay and their length can be measured exactly.
    Platform::VirtualClock clock;
    Platform::setClock(&clock);
    Platform::TimerHub hub;
    hub.useVirtualTime(&clock);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("never.txt"));
    // A limit of 0 looks once and returns without moving the clock. The limit is in seconds: 5
    // must end between 5000 and 5020 ms.
    EXPECT_FALSE(WaitForFile(hub, path, false, 0));
    EXPECT_EQ(clock.monotonicMs(), 0);
    EXPECT_FALSE(WaitForFile(hub, path, false, 5));
    EXPECT_GE(clock.monotonicMs(), 5000);
    EXPECT_LE(clock.monotonicMs(), 5020);

    // a file that appears while the wait runs ends it
    Platform::HubTimer maker(hub);
    maker.setInterval(300);
    // The timer makes the file at its first tick after 300 ms and then switches itself off. The
    // wait has to keep the hub's timers running, otherwise the file would never appear and the
    // wait would last its full 10 seconds.
    maker.onTick = [&] {
        touch(path);
        maker.setEnabled(false);
    };
    maker.setEnabled(true);
    const qint64 before = clock.monotonicMs();
    EXPECT_TRUE(WaitForFile(hub, path, false, 10));
    EXPECT_LT(clock.monotonicMs() - before, 1000);
    // and the wait for its removal returns its last state at the limit
    EXPECT_TRUE(WaitForFile(hub, path, true, 0.5f));
    // Both the hub and the process-wide clock setting point at a local object, so they are
    // detached before it is destroyed; later tests would otherwise read a dead clock.
    hub.useVirtualTime(nullptr);
    Platform::setClock(nullptr);
}

TEST(Files, PathsAndTexts)
{
    // Backslash and slash both count as separators, whichever system the path comes from. A bare
    // file name has no folder part and gives an empty text.
    EXPECT_EQ(GetFolderPart(QStringLiteral("C:\\a\\b.txt")), QStringLiteral("C:\\a"));
    EXPECT_EQ(GetFolderPart(QStringLiteral("/home/u/b.txt")), QStringLiteral("/home/u"));
    EXPECT_EQ(GetFolderPart(QStringLiteral("b.txt")), QString());
    EXPECT_EQ(GetFileName(QStringLiteral("a/b/c.zip")), QStringLiteral("c.zip"));
    EXPECT_EQ(GetFileName(QStringLiteral("C:\\a\\b.txt")), QStringLiteral("b.txt"));
    EXPECT_EQ(GetFileName(QStringLiteral("readme")), QStringLiteral("readme"));

    QString t = QStringLiteral("abc") + QString(3, QChar(0));
    // The argument itself is shortened as well as the result, which the next check shows. Only
    // nulls at the end go: the three characters of a, null, b all stay.
    EXPECT_EQ(TrimNulls(t), QStringLiteral("abc"));
    EXPECT_EQ(t, QStringLiteral("abc"));
    QString inner = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    EXPECT_EQ(TrimNulls(inner).size(), 3);

    EXPECT_EQ(FirstWord(QStringLiteral("  hello world ")), QStringLiteral("hello"));
    EXPECT_EQ(FirstWord(QStringLiteral("single")), QStringLiteral("single"));
    EXPECT_EQ(StripQuotes(QStringLiteral("  \"/opt/my prog/run\"  ")), QStringLiteral("/opt/my prog/run"));
    // Quotes are removed only as a pair, so a lone opening quote remains part of the text.
    EXPECT_EQ(StripQuotes(QStringLiteral("\"half")), QStringLiteral("\"half"));

    // U+00FF is the last character that fits in one byte; the Arabic letter U+0627 does not. An
    // empty text counts as fitting.
    EXPECT_TRUE(IsSingleByteText(QStringLiteral("caf\u00e9 \u00ff")));
    EXPECT_FALSE(IsSingleByteText(QStringLiteral("a\u0627")));
    EXPECT_TRUE(IsSingleByteText(QString()));

    EXPECT_EQ(WordToInteger(0xFFFF), -1);
    EXPECT_EQ(WordToInteger(9), 9);
    // Only the low 16 bits count and are read as signed: 0x18000 leaves 0x8000, which is -32768.
    EXPECT_EQ(WordToInteger(0x18000), -32768);
}

TEST(Files, NormalizeTime)
{
    // A single minute digit is filled up on the right, so 4:5 means 04:50 and not 04:05. Hours or
    // minutes out of range give an empty text, while text without digits counts as midnight.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"4:30", "04:30"},  {"13:07", "13:07"}, {"4:5", "04:50"}, {"4", "04:00"},
        {"23:59", "23:59"}, {"25:00", ""},      {"4:75", ""},     {"abc", "00:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeTime(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(Files, DecodeLink)
{
    double v = 5.0 * 4294967296.0 + 7.0;
    // The double carries two 32-bit halves, here 5 and 7. The result matches (5 << 16 | (5 ^ 1)) ^
    // 7, which is 0x50004 ^ 7 = 0x50003 = 327683. The call also takes the upper half out of its
    // argument, leaving 7.
    EXPECT_EQ(DecodeLink(v, 1), 327683);
    EXPECT_EQ(v, 7.0);
    double small = 12.0;
    // With an upper half of 0 only the key and the lower half remain: 3 ^ 12 = 15.
    EXPECT_EQ(DecodeLink(small, 3), (0 | (0 ^ 3)) ^ 12);
}

TEST(Files, Clipboard)
{
    CopyToClipboard(0, QStringLiteral("\u0633\u0644\u0627\u0645 peace"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\u0633\u0644\u0627\u0645 peace"));
}

TEST(Files, CopyFilesCopiesFoldersInside)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("src/sub"));
    touch(dir.filePath(QStringLiteral("src/sub/f.txt")), "hello");
    QDir(dir.path()).mkpath(QStringLiteral("dst"));
    touch(dir.filePath(QStringLiteral("dst/old.txt")));
    // The target folder exists, so the source lands inside it under its own name, as dst/src. Zero
    // means success.
    EXPECT_EQ(CopyFiles(dir.filePath(QStringLiteral("src")), dir.filePath(QStringLiteral("dst"))), 0);
    EXPECT_EQ(slurp(dir.filePath(QStringLiteral("dst/src/sub/f.txt"))), "hello");
    // a file over an existing file is overwritten
    touch(dir.filePath(QStringLiteral("new.txt")), "new");
    EXPECT_EQ(CopyFiles(dir.filePath(QStringLiteral("new.txt")), dir.filePath(QStringLiteral("dst/old.txt"))), 0);
    EXPECT_EQ(slurp(dir.filePath(QStringLiteral("dst/old.txt"))), "new");
    EXPECT_NE(CopyFiles(dir.filePath(QStringLiteral("missing")), dir.filePath(QStringLiteral("dst"))), 0);
}

TEST(Files, CopyFilesKeepsTheOldFileWhenTheCopyFails)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("old.txt")), "old content");
    // a source that opens but cannot be read: its first page is not mapped
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/proc/self/mem")));
    // The copy fails only after the source has been opened, so the old target must survive until
    // the new content has been read in full.
    EXPECT_NE(CopyFiles(QStringLiteral("/proc/self/mem"), dir.filePath(QStringLiteral("old.txt"))), 0);
    EXPECT_EQ(slurp(dir.filePath(QStringLiteral("old.txt"))), "old content");
    // Hidden entries are listed too, since a leftover temporary file with a leading dot would
    // otherwise go unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("old.txt")}); // no temporary file left behind
    // a file copied onto itself stays whole
    EXPECT_EQ(CopyFiles(dir.filePath(QStringLiteral("old.txt")), dir.filePath(QStringLiteral("old.txt"))), 0);
    EXPECT_EQ(slurp(dir.filePath(QStringLiteral("old.txt"))), "old content");
}

TEST(Files, CopyFilesRefusesAFolderIntoItself)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("src/sub"));
    touch(dir.filePath(QStringLiteral("src/sub/f.txt")));
    QFile::link(dir.filePath(QStringLiteral("src/sub")), dir.filePath(QStringLiteral("alias")));
    const QString src = dir.filePath(QStringLiteral("src"));
    // The targets name the source or a place inside it in different ways: directly, through
    // folders that do not exist yet, through a symbolic link and through a path with dots.
    // Comparing the path texts alone would miss the last two, and copying would then feed on its
    // own output.
    for (const QString &dest : {src, src + QStringLiteral("/sub"), src + QStringLiteral("/sub/new/deeper"),
                                dir.filePath(QStringLiteral("alias")), src + QStringLiteral("/../src/")})
        EXPECT_EQ(CopyFiles(src, dest), DE_DESTSUBTREE) << qPrintable(dest);
    // The refusal must come before anything is created: /sub is the only folder below the source,
    // and sub/new was not made.
    QDirIterator it(src, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList folders;
    while (it.hasNext())
        folders << it.next().mid(src.size());
    EXPECT_EQ(folders, QStringList{QStringLiteral("/sub")});
    // beside itself is fine
    EXPECT_EQ(CopyFiles(src, dir.filePath(QStringLiteral("src-copy"))), 0);
    EXPECT_EQ(slurp(dir.filePath(QStringLiteral("src-copy/sub/f.txt"))), "x");
}

TEST(Files, ShortcutsAreDesktopEntries)
{
    const QString autostart = GetSpecialFolder(CSIDL_COMMON_STARTUP);
    EXPECT_TRUE(autostart.endsWith(QStringLiteral("/autostart")));
    EXPECT_TRUE(autostart.startsWith(QDir::homePath()));

    CreateShortcut(QStringLiteral("\"/opt/ro vuzu/QorviStarter\""), QStringLiteral("\\Startup"), QStringLiteral("RUN"),
                   QStringLiteral("\"Qorvi Rovuzu\""), 0, QStringLiteral("$(Programs)"));
    // The quotes around the name are dropped for the file name and the Name key, while those
    // around the program stay in the Exec line because its path contains a space.
    const QString file = autostart + QStringLiteral("/Qorvi Rovuzu.desktop");
    const QString entry = QString::fromUtf8(slurp(file));
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nName=Qorvi Rovuzu\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/ro vuzu/QorviStarter\" RUN\n"))) << qPrintable(entry);
    // Other users may read the entry but not write it.
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadOther | QFile::WriteOther), QFile::ReadOther);
    {
        // The limit object lives only within these braces, so the removal below and later tests
        // run after it has gone.
        FileSizeLimit full(8); // a full disk keeps the entry as it was
        CreateShortcut(QStringLiteral("/opt/other/QorviStarter"), QStringLiteral("\\Startup"), QStringLiteral("RUN"),
                       QStringLiteral("\"Qorvi Rovuzu\""), 0, QString());
    }
    EXPECT_EQ(QString::fromUtf8(slurp(file)), entry);
    // The result tells whether an entry was removed: 1 the first time, 0 once it is gone. This
    // removal also keeps the autostart folder clear for the next shortcut test.
    EXPECT_EQ(RemoveShortcut(QStringLiteral("\\Startup"), QStringLiteral("Qorvi Rovuzu")), 1);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(RemoveShortcut(QStringLiteral("\\Startup"), QStringLiteral("Qorvi Rovuzu")), 0);

    // This group text is recognised as the desktop folder, although it climbs with dots; other
    // climbing groups below give an empty path.
    EXPECT_EQ(ShortcutFile(QStringLiteral("..\\..\\Desktop"), QStringLiteral("Qorvi Rovuzu")),
              GetSpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + QStringLiteral("/Qorvi Rovuzu.desktop"));
    // names and groups that would leave the user's folders are refused
    EXPECT_EQ(ShortcutFile(QStringLiteral("\\Startup"), QStringLiteral("../../x")), QString());
    EXPECT_EQ(ShortcutFile(QStringLiteral("..\\..\\..\\..\\etc"), QStringLiteral("x")), QString());
    EXPECT_EQ(ShortcutFile(QStringLiteral("..\\Other"), QStringLiteral("x")), QString());
}

TEST(Files, ShortcutExecLinesKeepPercentLiteralAndRefuseLineBreaks)
{
    const QString autostart = GetSpecialFolder(CSIDL_COMMON_STARTUP);
    const QString file = autostart + QStringLiteral("/Percent.desktop");
    CreateShortcut(QStringLiteral("/opt/rovuzu/100%/QorviStarter"), QStringLiteral("\\Startup"),
                   QStringLiteral("--volume=50% \"%u here\""), QStringLiteral("Percent"), 0, QString());
    const QString entry = QString::fromUtf8(slurp(file));
    // In an Exec line a percent sign starts a field code such as %u, so each literal one has to be
    // doubled or the launcher would replace it.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=/opt/rovuzu/100%%/QorviStarter --volume=50%% \"%%u here\"\n")))
        << qPrintable(entry);

    // a line break in the target, the arguments or the name would start keys of its own
    struct Case {
        const char *target, *arguments, *name;
    };
    // Each case puts one control character into one field. An embedded newline would turn
    // Hidden=true or Terminal=true into a key of the entry; a tab and a carriage return are
    // refused as well.
    const Case cases[] = {
        {"\"/opt/x\nHidden=true\"", "RUN", "Broken target"},
        {"/opt/x", "\"RUN\nTerminal=true\"", "Broken arguments"},
        {"/opt/x", "\"tab\there\"", "Tab in arguments"},
        {"/opt/x", "RUN", "Broken\rname"},
    };
    for (const Case &c : cases) {
        CreateShortcut(QString::fromUtf8(c.target), QStringLiteral("\\Startup"), QString::fromUtf8(c.arguments),
                       QString::fromUtf8(c.name), 0, QString());
        EXPECT_FALSE(QFile::exists(autostart + u'/' + QString::fromUtf8(c.name) + QStringLiteral(".desktop")))
            << c.name;
    }
    // The full listing also catches an entry written under some altered name, which the check by
    // name in the loop would miss.
    EXPECT_EQ(QDir(autostart).entryList(QDir::Files), QStringList{QStringLiteral("Percent.desktop")});
}

TEST(Files, VolumeSerialAndElevation)
{
    // The serial is the first eight hex digits with dashes skipped, so 9A3F-0001 gives 0x9A3F0001.
    // Fewer than eight digits or other characters give 0, which stands for no serial.
    EXPECT_EQ(SerialFromUuid(QStringLiteral("3f2a09bc-1111-2222-3333-444455556666")), 0x3F2A09BCu);
    EXPECT_EQ(SerialFromUuid(QStringLiteral("9A3F-0001")), 0x9A3F0001u);
    EXPECT_EQ(SerialFromUuid(QStringLiteral("12AB")), 0u);
    EXPECT_EQ(SerialFromUuid(QStringLiteral("zz..")), 0u);
    // this machine has a root file system UUID or a machine id
    if (QFile::exists(QStringLiteral("/etc/machine-id"))) {
        EXPECT_NE(GetVolumeSerial(QStringLiteral("C:\\")), 0u);
    }
    // The expected answer follows the effective user, so the test holds both for root and for an
    // ordinary account.
    EXPECT_EQ(CanWriteCommonStartup(), ::geteuid() == 0);
    EXPECT_TRUE(IsUACEnabled());
    EXPECT_FALSE(InIDE());
}

} // namespace
