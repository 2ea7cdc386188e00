/*
 * Runs ProfileFile against real INI files in a temporary folder and compares the raw bytes on disk
 * as well as the values read back. A typical test plants exact bytes with writeAll, reads or
 * writes through a ProfileFile on the same path, then checks the file with readAll, so line order,
 * line ends and unreadable bytes count too. Failed saves are provoked with FileSizeLimit and
 * observed through the write failure sink, which is shared by the process and therefore put back
 * to nullptr by the tests that set it. The last test covers removal of leftover temporary files
 * beside the named ones.
 */
#include "platform/system/profilefile.h"
#include "platform/system/savefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "../filesizelimit.h"

using Platform::ProfileFile;

namespace {
// Opened without text mode, so carriage returns come back as stored and the \r\n comparisons are
// exact.
QByteArray readAll(const QString &p)
{
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
// Truncates and rewrites the existing file in place, unlike a save that replaces it. The QFile
// destructor closes and flushes on return, so a ProfileFile used right afterwards sees the
// complete content.
void writeAll(const QString &p, const QByteArray &b)
{
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}
} // namespace

TEST(ProfileFile, ReadsCaseBlindFirstMatchWithDefaultsAndQuotes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Rovuzu.ini");
    // Setup appears twice in different letter case: Volume must come from the first one (20, not
    // 99), while Extra is found only if the search goes on into the second. The value 1 under
    // Other shows that a lookup stays within its section name.
    writeAll(path,
             "; user comment\r\n[Setup]\r\n  Volume =  20  \r\nLanguage=\"Arabic\"\r\n"
             "[setup]\r\nvolume=99\r\nExtra=x\r\n[Other]\r\nVolume=1\r\n");
    ProfileFile f(path);
    struct Case {
        const char *section, *key, *def, *want;
    } cases[] = {
        {"Setup", "Volume", "", "20"},       // blanks trimmed
        {"SETUP", "volume", "", "20"},       // case-blind, first match wins over the duplicate
        {"Setup", "Language", "", "Arabic"}, // one pair of quotes removed
        {"setup", "Extra", "", "x"},         // a key only the duplicate section has
        {"Setup", "Missing", "dflt", "dflt"}, {"Nowhere", "Volume", "5", "5"}, {"Other", "Volume", "", "1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(f.read(c.section, c.key, c.def).toStdString(), c.want) << c.section << "/" << c.key;
}

// The limit applies to what read returns, not to what write stores: 300 characters go in, 249 come
// out by default, and a limit of -1 gives back the full 300. A default that is too long is cut as
// well, here from 260 to 249.
TEST(ProfileFile, ReadsAreCutTo249Characters)
{
    QTemporaryDir dir;
    ProfileFile f(dir.filePath("a.ini"));
    ASSERT_TRUE(f.write("S", "Long", QString(300, u'x')));
    EXPECT_EQ(f.read("S", "Long").size(), 249);
    EXPECT_EQ(f.read("S", "Long", QString(), -1).size(), 300);
    EXPECT_EQ(f.read("S", "None", QString(260, u'd')).size(), 249);
}

TEST(ProfileFile, WriteKeepsEveryOtherLineAndItsOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Rovuzu.ini");
    // The blank line after A=1 belongs to Setup, yet a new key must go in before it, so B=3
    // follows a=2 and the gap before [Foreign] stays. Added lines take over the \r\n of the file.
    // Replacing a key also takes the new spelling, A to a, while the section header keeps its own.
    writeAll(path, "; keep me\r\n[Setup]\r\nA=1\r\n\r\n[Foreign]\r\nweird line without equals\r\nz=9\r\n");
    ProfileFile f(path);
    ASSERT_TRUE(f.write("setup", "a", "2")); // replaces in place, case-blind
    ASSERT_TRUE(f.write("Setup", "B", "3")); // appended after the section's last line
    ASSERT_TRUE(f.write("New", "K", "v"));   // section created at the end
    EXPECT_EQ(readAll(path),
              QByteArray("; keep me\r\n[Setup]\r\na=2\r\nB=3\r\n\r\n[Foreign]\r\n"
                         "weird line without equals\r\nz=9\r\n[New]\r\nK=v\r\n"));
    ASSERT_TRUE(f.removeKey("SETUP", "b"));
    // Removes the header together with the lines below it up to the next header, including the one
    // without an equals sign. The blank line above [Foreign] is part of Setup and stays.
    ASSERT_TRUE(f.removeSection("foreign"));
    EXPECT_EQ(readAll(path), QByteArray("; keep me\r\n[Setup]\r\na=2\r\n\r\n[New]\r\nK=v\r\n"));
}

TEST(ProfileFile, CreatesTheFileOnFirstWriteAndFailsCleanlyWhereItCannot)
{
    QTemporaryDir dir;
    ProfileFile f(dir.filePath("fresh.ini"));
    // Reading a file that does not exist yet just gives the default.
    EXPECT_EQ(f.read("Setup", "X", "d"), "d");
    ASSERT_TRUE(f.write("Setup", "X", "1"));
    // With no earlier lines to follow, a new file gets plain \n line ends.
    EXPECT_EQ(readAll(dir.filePath("fresh.ini")), QByteArray("[Setup]\nX=1\n"));

    // The missing parent folders are not created, so the write reports false.
    ProfileFile nowhere(dir.filePath("no/such/folder/x.ini"));
    EXPECT_FALSE(nowhere.write("S", "K", "v"));
}

TEST(ProfileFile, AValueWrittenAgainUnchangedIsNotSavedAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Rovuzu.ini");
    writeAll(path, "[Setup]\nCheckFireWall=5\n");
    // The inode number tells a replaced file from an untouched one even when the bytes are equal;
    // 0 stands for a failed stat.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    ProfileFile f(path);
    const auto before = inode();
    ASSERT_TRUE(f.write("Setup", "CheckFireWall", "5"));
    EXPECT_EQ(inode(), before); // an atomic save would have put a new file in place
    // the same value under a key spelt otherwise is a change of the line: saved
    ASSERT_TRUE(f.write("Setup", "checkfirewall", "5"));
    EXPECT_EQ(readAll(path), QByteArray("[Setup]\ncheckfirewall=5\n"));
    ASSERT_TRUE(f.write("Setup", "checkfirewall", "2"));
    EXPECT_EQ(readAll(path), QByteArray("[Setup]\ncheckfirewall=2\n"));
}

TEST(ProfileFile, DamagedFilesGiveDefaultsAndKeepTheirBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.ini");
    // The length is given because the literal begins with a NUL byte, at which a plain C string
    // would end. By lines it adds up to 12 + 5 + 8 + 9 + 6 = 40, the last line having no line end.
    const QByteArray binary("\x00\xff\xfe[Setup\x00]\n\x80\x81=\x01\n[Setup]\nGood=yes\n[trunc", 40);
    struct Case {
        QByteArray content;
        const char *want;
    } cases[] = {
        {QByteArray(), "d"}, {binary, "d"}, {QByteArray("[Setup]\nVol"), "d"}, // cut off in the middle of a key
    };
    for (const Case &c : cases) {
        writeAll(path, c.content);
        ProfileFile f(path);
        EXPECT_EQ(f.read("Setup", "Volume", "d").toStdString(), c.want);
        // Writing must work on damaged content too: Setup may be absent, present further down, or
        // end in a half-written key.
        ASSERT_TRUE(f.write("Setup", "Volume", "7"));
        EXPECT_EQ(f.read("Setup", "Volume", "d"), "7");
        // the damaged bytes are all still there
        const QByteArray after = readAll(path);
        // Compares line by line because the new key may land between the old lines, so the old
        // content need not be one unbroken run any more.
        for (const QByteArray &line : c.content.split('\n'))
            EXPECT_TRUE(after.contains(line)) << line.toHex().constData();
    }
    // A fresh object on the binary content shows that the intact [Setup] after the broken lines is
    // still found.
    writeAll(path, binary);
    EXPECT_EQ(ProfileFile(path).read("Setup", "Good"), "yes");
}

TEST(ProfileFile, NonUtf8LinesRoundTripUnchanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ansi.ini");
    // These bytes are not valid UTF-8, so decoding the line and encoding it again would change
    // them. The write of another key must carry the line over as raw bytes.
    const QByteArray ansi("[Setup]\nCity=\xe3\xa9\xc9\n"); // windows-1256 bytes
    writeAll(path, ansi);
    ProfileFile f(path);
    ASSERT_TRUE(f.write("Setup", "Other", "مكة"));
    EXPECT_TRUE(readAll(path).startsWith(ansi));
    EXPECT_EQ(f.read("Setup", "Other"), QString::fromUtf8("مكة"));
}

namespace {
// Hidden files are listed as well, so a temporary file whose name starts with a dot would not go
// unnoticed.
QStringList entries(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

TEST(ProfileFile, AFailedSaveKeepsTheOldFileWholeAndTellsOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Rovuzu.ini");
    const QByteArray old("[Setup]\nCountry=Egypt\nCity=Cairo\n");
    writeAll(path, old);
    QStringList told;
    // The sink holds a reference to the local list told, so it must be unset before the test
    // returns.
    Platform::setWriteFailureSink([&](const QString &p, const QString &why) { told << p + ": " + why; });

    ProfileFile f(path);
    {
        // The limit lives only inside these braces; the later write of Makkah needs it gone to
        // succeed. Two writes fail in here, but the sink may be called just for the first.
        FileSizeLimit limit(16); // the new file cannot be written whole
        EXPECT_FALSE(f.write("Setup", "City", "Makkah with a name long enough"));
        EXPECT_FALSE(f.errorString().isEmpty());
        EXPECT_FALSE(f.write("Setup", "Country", "Saudi Arabia"));
    }
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(entries(dir), QStringList{"Rovuzu.ini"});         // no temporary file left
    EXPECT_EQ(f.read("Setup", "City"), "Cairo");                // the kept copy follows the file
    ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString(); // once, not at every write
    EXPECT_TRUE(told[0].startsWith(path));

    // a save that works again clears the silence: the next failure is told again
    ASSERT_TRUE(f.write("Setup", "City", "Makkah"));
    {
        FileSizeLimit limit(16);
        EXPECT_FALSE(f.write("Setup", "City", "Madinah with a long name"));
    }
    // The total goes from 1 to 2: the successful save in between armed the report again.
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(f.read("Setup", "City"), "Makkah");
    Platform::setWriteFailureSink(nullptr);
}

// Between beginBatch and commitBatch, writes change only what this object reads; the file keeps
// its old bytes until the commit. Discarding, or a commit that fails, drops the pending values,
// and reads show the file's content again.
TEST(ProfileFile, ABatchSavesOnceAndOnlyAtCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Rovuzu.ini");
    writeAll(path, "; mine\r\n[Setup]\r\nCountry=Egypt\r\n[Foreign]\r\nx=1\r\n");
    ProfileFile f(path);
    f.beginBatch();
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(f.write("Setup", QString("K%1").arg(i), QString::number(i)));
    ASSERT_TRUE(f.write("setup", "country", "Syria"));
    EXPECT_EQ(f.read("Setup", "K49"), "49"); // the batch reads its own writes
    EXPECT_EQ(readAll(path), QByteArray("; mine\r\n[Setup]\r\nCountry=Egypt\r\n[Foreign]\r\nx=1\r\n"));
    ASSERT_TRUE(f.commitBatch());
    const QByteArray after = readAll(path);
    // Country is replaced where it stands and so stays ahead of the 50 new keys, although it was
    // written after them. The new keys go in before [Foreign], in the order of writing.
    EXPECT_TRUE(after.startsWith("; mine\r\n[Setup]\r\ncountry=Syria\r\nK0=0\r\nK1=1\r\n"));
    EXPECT_TRUE(after.endsWith("K49=49\r\n[Foreign]\r\nx=1\r\n"));
    // settings are private: owner only
    EXPECT_EQ(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    // a discarded batch leaves file and readers as they were
    f.beginBatch();
    f.write("Setup", "country", "Oman");
    f.discardBatch();
    EXPECT_EQ(f.read("Setup", "Country"), "Syria");
    EXPECT_EQ(readAll(path), after);

    // a batch that cannot be saved: false, the reason, the old file whole and nobody told
    bool told = false;
    // Unlike a plain write, a failed commit leaves the reporting to its caller: it returns false
    // and sets errorString, but does not call the sink.
    Platform::setWriteFailureSink([&](const QString &, const QString &) { told = true; });
    f.beginBatch();
    f.write("Setup", "country", "Oman");
    {
        FileSizeLimit limit(16);
        EXPECT_FALSE(f.commitBatch());
    }
    EXPECT_FALSE(f.errorString().isEmpty());
    EXPECT_FALSE(told);
    EXPECT_EQ(readAll(path), after);
    EXPECT_EQ(f.read("Setup", "Country"), "Syria");
    Platform::setWriteFailureSink(nullptr);
}

// The same reader object stays in use throughout, so what it loaded first must be dropped when the
// file changes under it: saved by a second ProfileFile, rewritten in place, and finally deleted,
// after which the default applies.
TEST(ProfileFile, KeptCopyFollowsChangesMadeByOthers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Rovuzu.ini");
    writeAll(path, "[Setup]\nCity=Cairo\n");
    ProfileFile reader(path);
    EXPECT_EQ(reader.read("Setup", "City"), "Cairo");
    ASSERT_TRUE(ProfileFile(path).write("Setup", "City", "Aleppo")); // another object
    EXPECT_EQ(reader.read("Setup", "City"), "Aleppo");
    writeAll(path, "[Setup]\nCity=Hama\n"); // rewritten in place by another program
    EXPECT_EQ(reader.read("Setup", "City"), "Hama");
    QFile::remove(path);
    EXPECT_EQ(reader.read("Setup", "City", "none"), "none");
}

// A leftover is a listed name, in any letter case, plus a dot and six characters. Three files fit;
// .bak and .abc are too short, notes.backup has six letters but no listed name before them, and
// Other.ini is not listed.
TEST(SaveFile, LeftoverTemporariesOfTheNamedFilesGoAndNothingElse)
{
    QTemporaryDir dir;
    for (const char *n : {"Rovuzu.ini", "Rovuzu.ini.aB3dE9", "rovuzu.INI.zzzzzz", "Rovuzu.ini.bak", "Rovuzu.ini.abc",
                          "notes.backup", "qlist.m3l.Q1w2E3", "Other.ini.aB3dE9"})
        writeAll(dir.filePath(n), "x");
    EXPECT_EQ(Platform::removeLeftoverTemporaries(dir.path(), {"Rovuzu.ini", "qlist.m3l"}), 3);
    QStringList left = entries(dir);
    // The sort is case-sensitive, which puts notes.backup after the names with capitals.
    left.sort();
    EXPECT_EQ(left,
              QStringList({"Other.ini.aB3dE9", "Rovuzu.ini", "Rovuzu.ini.abc", "Rovuzu.ini.bak", "notes.backup"}));
    // Names may hold wildcards: *.ini now takes Other.ini.aB3dE9, while Rovuzu.ini itself and its
    // short suffixes still stay.
    EXPECT_EQ(Platform::removeLeftoverTemporaries(dir.path(), {"*.ini"}), 1);
}
