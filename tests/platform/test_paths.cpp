/*
 * Tests how Platform::Paths prepares and finds the program folder of a user. Installed files are
 * seeded from a data folder into the user's home folder, and names are compared without regard to
 * letter case, so a user's file counts as present however it is spelled. The tests build both
 * folders as temporary ones with put(), run the preparation, and read the outcome back with get().
 */
#include "platform/system/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Platform;

namespace {
void put(const QString &path, const QByteArray &bytes)
{
    // Missing parent folders are made first, because opening a file for writing does not create
    // them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
QByteArray get(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so comparing with expected text still fails
    // properly.
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

TEST(ProgramFolder, SeedsMissingFilesAndNeverOverwritesTheUsers)
{
    QTemporaryDir data, home;
    put(data.filePath("Sounds/Athan1.mp3"), "installed");
    put(data.filePath("TIPS.txt"), "installed tips");
    put(data.filePath("Rovuzu.ini"), "[Setup]\n");
    put(home.filePath("tips.TXT"), "my tips"); // the user's own copy, other letter case
    put(home.filePath("Rovuzu.ini"), "[Setup]\nVolume=3\n");

    const Paths::SeedResult r = Paths::prepareProgramFolder(home.path(), data.path());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Three files are installed but only the sound is copied; the other two already have a
    // counterpart in the home folder.
    EXPECT_EQ(r.copied, 1);
    EXPECT_EQ(get(home.filePath("Sounds/Athan1.mp3")), "installed");
    EXPECT_EQ(get(home.filePath("tips.TXT")), "my tips");
    EXPECT_FALSE(QFile::exists(home.filePath("TIPS.txt")));
    EXPECT_EQ(get(home.filePath("Rovuzu.ini")), "[Setup]\nVolume=3\n");
    // a second start copies nothing
    EXPECT_EQ(Paths::prepareProgramFolder(home.path(), data.path()).copied, 0);
}

TEST(ProgramFolder, ANewFolderAndEverySeededFileAreTheOwnersAlone)
{
    QTemporaryDir data, base;
    put(data.filePath("Rovuzu.db"), "phone book and memos");
    put(data.filePath("Sounds/Athan1.mp3"), "installed");
    // Neither "new" nor "rovuzu" exists yet, so both levels have to be created.
    const QString home = base.filePath("new/rovuzu");
    ASSERT_TRUE(Paths::prepareProgramFolder(home, data.path()).ok);
    // Qt reports the owner's rights twice for a file of the current user, as owner and as user
    // bits, so an exact comparison must name both.
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    EXPECT_EQ(QFile::permissions(home), owner | QFile::ExeOwner | QFile::ExeUser);
    EXPECT_EQ(QFile::permissions(home + "/Rovuzu.db"), owner);
    EXPECT_EQ(QFile::permissions(home + "/Sounds/Athan1.mp3"), owner);
    EXPECT_EQ(get(home + "/Rovuzu.db"), "phone book and memos");
}

TEST(ProgramFolder, AFolderThatCannotBeWrittenIsNamed)
{
    QTemporaryDir tmp;
    // A plain file in the place of a parent folder makes creation fail even for root, which a
    // read-only folder would not.
    put(tmp.filePath("plainfile"), "x");
    const QString bad = tmp.filePath("plainfile/rovuzu");
    const Paths::SeedResult r = Paths::prepareProgramFolder(bad, QString());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(bad)) << r.error.toStdString();
}

TEST(ProgramFolder, NamesAreMatchedCaseBlindAtEveryLevel)
{
    QTemporaryDir home;
    put(home.filePath("Sounds/Ring.Wav"), "r");
    EXPECT_EQ(Paths::caseBlind(home.path(), "sounds/RING.wav"), home.filePath("Sounds/Ring.Wav"));
    // Backslashes count as separators too.
    EXPECT_EQ(Paths::caseBlind(home.path(), "SOUNDS\\ring.WAV"), home.filePath("Sounds/Ring.Wav"));
    // Parts that exist take the spelling found on disk; a part that does not exist keeps the
    // spelling asked for, so the result can also name a file yet to be created.
    EXPECT_EQ(Paths::caseBlind(home.path(), "sounds/new.mp3"), home.filePath("Sounds/new.mp3"));
    EXPECT_EQ(Paths::caseBlind(home.path(), "Missing/a.mp3"), home.filePath("Missing/a.mp3"));
}

TEST(ProgramFolder, HomeComesFromTheEnvironment)
{
    QTemporaryDir home;
    // The variable is set before the reset, so that the folder is worked out again from the new
    // value.
    qputenv("ROVUZU_HOME", home.path().toUtf8());
    Paths::reset();
    EXPECT_EQ(Paths::programFolder(), QDir(home.path()).absolutePath());
    EXPECT_EQ(Paths::userStoreFolder(), QDir(home.path()).absolutePath() + "/.config");
}
