// Runs of the real quendril program into Windows-style trees in temporary folders. Its notices
// close themselves on the offscreen platform and are echoed on its standard output.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The path is compiled in by the build, so the tests start the built binary as a separate process.
const QString kProgram = QStringLiteral(QUENDRIL_PROGRAM);

// A file that cannot be opened gives a marker instead of empty bytes, so a comparison can tell it
// from a file that is there but empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Missing parent folders are made first. The ASSERT leaves only this helper, so the calling test
// runs on after a failure here.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Read once and shared by the tests. SetUp checks its first bytes, so the "<missing>" marker never
// serves as the expected codec.
const QByteArray &payload()
{
    static const QByteArray bytes = readFile(QStringLiteral(QUENDRIL_PAYLOAD));
    return bytes;
}

struct RunResult {
    int exitCode = -1;
    QString out;
};

// Root writes through any permission, so read-only trees are tried by an ordinary user: the
// tree is handed to "nobody" and the program runs as that user.
RunResult runQuendril(const QStringList &args, const QString &tree, bool asOrdinaryUser,
                      const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    // Without root the program simply runs as the current user, whom the permissions already bind.
    if (asOrdinaryUser && ::geteuid() == 0) {
        // Hidden entries are included and lchown changes a link itself, not its target, so nothing
        // outside the tree changes owner.
        QDirIterator it(tree, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        ::lchown(QFile::encodeName(tree).constData(), 65534, 65534);
        while (it.hasNext())
            ::lchown(QFile::encodeName(it.next()).constData(), 65534, 65534);
        p.setProgram(QStringLiteral("setpriv"));
        // The supplementary groups are dropped too, otherwise the child would keep root's groups
        // and the access they give.
        p.setArguments(QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", kProgram} + args);
    } else {
        p.setProgram(kProgram);
        p.setArguments(args);
    }
    p.start();
    EXPECT_TRUE(p.waitForFinished(60000));
    RunResult r;
    // A crash becomes -1, a code that none of the tests expects.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

// Each test gets its own temporary folder with an empty Windows folder in it, removed again with
// the fixture. A failed ASSERT in SetUp keeps the test body from running.
class CodecInstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(payload().startsWith("MZ"));
        windows = tmp.filePath("Windows");
        ASSERT_TRUE(QDir().mkpath(windows));
        // an ordinary user must be able to reach the tree
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0755);
    }
    QTemporaryDir tmp;
    QString windows;
};

// The echoed title comes first, then the text and a line end. It is compared whole, so any further
// output fails the test.
const QString kComplete = QString::fromUtf8("quendril\nانتهى تثبيت الدعم لضغط الصوت\n\n"
                                            "Installation for sound Compression is complete\n");

} // namespace

TEST_F(CodecInstall, AnEmptyTreeGetsTheCodecAndItsEntry)
{
    const RunResult r = runQuendril({windows}, windows, false);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kComplete);
    EXPECT_EQ(readFile(windows + "/system32/L3codecp.acm"), payload());
    EXPECT_EQ(readFile(windows + "/System.ini"), "[drivers32]\r\nmsacm.l3codec=l3codecp.acm\r\n");
    // the temporary file is gone, and nothing else was left behind
    EXPECT_FALSE(QFileInfo::exists(windows + "/TEMP/tmp.zip"));
    QStringList entries = QDir(windows).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    entries.sort();
    // The sort goes by character code, which puts capitals before small letters. TEMP itself
    // stays; only the file in it is removed.
    EXPECT_EQ(entries.join(u' ').toStdString(), "System.ini TEMP system32");
}

// The first run has to replace the entry and the codec, the second finds both in place and must
// change nothing. An ordinary user is needed because root would overwrite the read-only codec
// without noticing its mode.
TEST_F(CodecInstall, ATreeThatHasTheEntryAlreadyEndsWithTheSameFiles)
{
    // a tree set up by Windows' own spelling, with an older codec marked read-only, another value
    // in the entry and a leftover temporary file
    const QByteArray ini = "[boot]\r\nshell=Explorer.exe\r\n[Drivers32]\r\nmsacm.l3codec=old.acm\r\n"
                           "msacm.imaadpcm=imaadp32.acm\r\n\r\n[mci]\r\ncdaudio=mcicda.drv\r\n";
    writeFile(windows + "/SYSTEM.INI", ini);
    writeFile(windows + "/SYSTEM32/l3codecp.ACM", "old codec");
    QFile::setPermissions(windows + "/SYSTEM32/l3codecp.ACM", QFile::ReadOwner | QFile::ReadGroup);
    writeFile(windows + "/Temp/tmp.zip", QByteArray(300000, 'x'));

    QByteArray expected = ini;
    expected.replace("msacm.l3codec=old.acm", "msacm.l3codec=l3codecp.acm");
    for (int run = 0; run < 2; ++run) {
        const RunResult r = runQuendril({windows}, windows, true);
        EXPECT_EQ(r.exitCode, 0) << run;
        EXPECT_EQ(r.out, kComplete) << run;
        EXPECT_EQ(readFile(windows + "/SYSTEM.INI"), expected) << run;
        EXPECT_EQ(readFile(windows + "/SYSTEM32/l3codecp.ACM"), payload()) << run;
        EXPECT_TRUE(QFileInfo(windows + "/SYSTEM32/l3codecp.ACM").permissions() & QFile::WriteOwner) << run;
        EXPECT_FALSE(QFileInfo::exists(windows + "/Temp/tmp.zip")) << run;
        // On a case-sensitive file system a second spelling could appear beside the existing one,
        // so its absence shows that the program found the names whatever their capitals.
        EXPECT_FALSE(QFileInfo::exists(windows + "/System.ini")) << run;
        EXPECT_FALSE(QFileInfo::exists(windows + "/system32")) << run;
    }
}

TEST_F(CodecInstall, AReadOnlyTreeIsLeftAsItWas)
{
    struct Case {
        const char *name;
        // Appended to the Windows path: an empty string means the Windows folder itself.
        const char *readOnly; // folder of the tree made read-only
        int exitCode;
        const char *title;
        const char *text;
    } cases[] = {
        // System.ini cannot be written: the application error, nothing copied
        {"Windows folder", "", 1, "Application Error", "Exception EIniFileException in module quendril at "},
        // the codec cannot be copied: reported, and not registered
        {"system folder", "/system32", 2, "quendril", "Installation for sound Compression has failed: "},
    };
    for (const Case &c : cases) {
        // A fresh tree for each case, so modes and owners changed by one do not reach the next.
        QTemporaryDir dir;
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        const QString w = dir.filePath("Windows");
        const QByteArray ini = "[boot]\r\nshell=Explorer.exe\r\n";
        writeFile(w + "/System.ini", ini);
        writeFile(w + "/system32/L3codecp.acm", "old codec");
        // Made beforehand, since nothing new can be created in the Windows folder once it is
        // read-only.
        QDir().mkpath(w + "/TEMP");
        // Only the folder loses its write permission. The files in it keep theirs, so what is
        // refused is creating, renaming or removing entries there.
        const QString ro = w + QString::fromLatin1(c.readOnly);
        ::chmod(QFile::encodeName(ro).constData(), 0555);

        const RunResult r = runQuendril({w}, w, true);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_TRUE(r.out.startsWith(QString::fromLatin1(c.title) + u'\n')) << c.name << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(c.text))) << c.name << r.out.toStdString();
        EXPECT_FALSE(r.out.contains("is complete")) << c.name;
        EXPECT_EQ(readFile(w + "/System.ini"), ini) << c.name;
        // In the first case system32 is still writable, so the old codec here shows that the
        // failure over System.ini also kept the codec from being replaced.
        EXPECT_EQ(readFile(w + "/system32/L3codecp.acm"), "old codec") << c.name;
        EXPECT_FALSE(QFileInfo::exists(w + "/TEMP/tmp.zip")) << c.name;
        ::chmod(QFile::encodeName(ro).constData(), 0755);
    }
}

TEST_F(CodecInstall, WithoutAFolderTheUsersOwnTreeIsUsed)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the user's data folder into the temporary one, so the run does not touch the real
    // one.
    env.insert("XDG_DATA_HOME", tmp.filePath("data"));
    const RunResult r = runQuendril({}, QString(), false, env);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kComplete);
    const QString tree = tmp.filePath("data/quendril/Windows");
    EXPECT_EQ(readFile(tree + "/system32/L3codecp.acm"), payload());
    EXPECT_EQ(readFile(tree + "/System.ini"), "[drivers32]\r\nmsacm.l3codec=l3codecp.acm\r\n");
    // every folder it made is the user's alone, and so are the files it wrote
    for (const QString &made :
         {tmp.filePath("data"), tmp.filePath("data/quendril"), tree, tree + "/system32", tree + "/TEMP"})
        EXPECT_EQ((QFile::permissions(made) & 0x0077).toInt(), 0) << made.toStdString();
    // The mask 0x0077 covers the group and other bits of Qt's permission flags, which keep one hex
    // digit for each class. A file of mode 0644 would leave 0x0044 and fail; 0600 leaves 0.
    for (const QString &file : {tree + "/System.ini", tree + "/system32/L3codecp.acm"})
        EXPECT_EQ((QFile::permissions(file) & 0x0077).toInt(), 0) << file.toStdString();
}

// Unlike the default tree, a folder named on the command line must exist already. Even its missing
// parent is not created, and the run ends with the application error.
TEST_F(CodecInstall, AFolderThatIsNotThereIsNotMade)
{
    const RunResult r = runQuendril({tmp.filePath("nothing/Windows")}, QString(), false);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.startsWith("Application Error\n"));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("nothing")));
}
