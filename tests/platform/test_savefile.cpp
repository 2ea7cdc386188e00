// The checked save under a disk that fills in the middle of a write: Qt hands back a short count
// without an error there, so every way of writing must notice it, keep the old file and say why.
#include "platform/system/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../filesizelimit.h"

namespace {
// A file that cannot be opened reads as empty bytes, so a missing file and an empty one look alike
// here. Where that difference matters the tests ask QFile::exists as well.
QByteArray readAll(const QString &p)
{
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
// The ASSERT macros return from the function they stand in, so this helper has to be void, and a
// failure inside it ends the helper but not the test that called it.
void writeAll(const QString &p, const QByteArray &b)
{
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(b), b.size());
}
// lstat gives the mode of a link itself rather than of what it points at. The mask drops the file
// type bits, and a path that cannot be read gives 0, which matches none of the modes expected
// below.
mode_t modeOf(const QString &p)
{
    struct stat st;
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}
} // namespace

TEST(SaveFile, AWriteCutShortFailsKeepsTheOldFileAndLeavesNothing)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("002.xml");
    const QString source = dir.filePath("source.bin");
    // Larger than the 147456 bytes allowed further down, so the cut falls inside the data. The
    // source copy is written before any limit is set, so it is complete for copyWhole.
    const QByteArray big(200000, 'n');
    writeAll(source, big);
    struct Way {
        const char *name;
        std::function<bool(QString *)> save;
    };
    // The lambdas capture target, source and big by reference; all three outlive the table.
    const Way ways[] = {
        {"saveWhole", [&](QString *why) { return Platform::saveWhole(target, big, why); }},
        {"SaveStream in pieces",
         [&](QString *why) {
             Platform::SaveStream s(target);
             bool ok = s.open();
             // Twenty pieces of 10000 bytes make up the 200000. Fourteen of them reach 140000, so
             // the piece with i = 14 is the one that crosses 147456. The loop stops at the first
             // write that returns false.
             for (int i = 0; ok && i < 20; ++i)
                 ok = s.write(big.mid(i * 10000, 10000));
             // commit stands on the left so that it runs even after a failed write; with the
             // operands swapped, && would skip it. The result still stays false if any earlier
             // step failed.
             ok = s.commit() && ok;
             *why = s.error();
             return ok;
         }},
        {"copyWhole", [&](QString *why) { return Platform::copyWhole(source, target, why); }},
    };
    for (const Way &w : ways) {
        SCOPED_TRACE(w.name);
        // The way before this one ended with a successful save, so the old content has to be put
        // back each time.
        writeAll(target, "the old file");
        QString why;
        {
            // The limit lives only in this block, so the checks after it and the second save run
            // with room again.
            FileSizeLimit limit(147456); // the disk takes the first 144 KB of the new file
            EXPECT_FALSE(w.save(&why));
        }
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(readAll(target), QByteArray("the old file"));
        // The full listing, hidden files included, is compared, so a temporary file left under any
        // name shows up as an extra entry.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"002.xml", "source.bin"}));
        // with room the same save goes through, whole and owner-only
        why.clear();
        EXPECT_TRUE(w.save(&why)) << why.toStdString();
        EXPECT_EQ(readAll(target), big);
        EXPECT_EQ(modeOf(target), mode_t(0600));
    }
}

TEST(SaveFile, AppendedLinesAreWholeOrNotThere)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("Debug.txt");
    ASSERT_TRUE(Platform::appendWhole(log, "2024/06/03 09:00:00 Starting\r\n"));
    const QByteArray before = readAll(log);
    {
        // Ten bytes of room take the start of the next line but not its end. The log must then
        // equal its earlier content, so a part of a line that did reach the file has to be taken
        // back.
        FileSizeLimit limit(before.size() + 10);
        QString why;
        EXPECT_FALSE(Platform::appendWhole(log, "2024/06/03 09:00:01 a line longer than the room left\r\n", &why));
        EXPECT_FALSE(why.isEmpty());
    }
    EXPECT_EQ(readAll(log), before);

    // a growing file stops at the failed piece and keeps what came before it whole
    Platform::GrowingFile part(dir.filePath("Athan.zip.part"));
    ASSERT_TRUE(part.open());
    ASSERT_TRUE(part.write(QByteArray(4096, 'a')));
    {
        // The first 4096 bytes are already in the file, so the second piece would end at 8192 and
        // only 1904 of its bytes fit.
        FileSizeLimit limit(6000);
        EXPECT_FALSE(part.write(QByteArray(4096, 'b')));
    }
    // The limit is gone and four bytes would fit, but the object remembers the failed piece. Both
    // write and finish keep refusing, so a file with a gap in it cannot be finished as whole;
    // discard then removes it.
    EXPECT_FALSE(part.write("more"));
    EXPECT_FALSE(part.finish());
    part.discard();
    EXPECT_FALSE(QFile::exists(dir.filePath("Athan.zip.part")));
}

TEST(SaveFile, AnOlderFolderIsMadeTheOwnersAloneAndLeftoverPartsGo)
{
    // This folder lies outside the one being tightened and is reached only through the link made
    // below. Its file starts at 0644, so any change made through the link would show.
    QTemporaryDir outside;
    const QString shared = outside.filePath("shared.txt");
    writeAll(shared, "not ours");
    ::chmod(QFile::encodeName(shared).constData(), 0644);

    QTemporaryDir dir;
    const QString home = dir.filePath("rovuzu");
    QDir().mkpath(home + "/Updates");
    for (const char *f : {"Rovuzu.db", "Rovuzu.ini", "Debug.txt", "Updates/Athan.zip.part", "Updates/notes.partial"})
        writeAll(home + "/" + f, "x");
    ASSERT_EQ(::symlink(QFile::encodeName(shared).constData(), QFile::encodeName(home + "/link").constData()), 0);
    // The modes are set by hand because those of new files depend on the umask, and the count
    // returned by makePrivate relies on every entry starting out too open.
    for (const char *f : {"Rovuzu.db", "Rovuzu.ini", "Debug.txt", "Updates/Athan.zip.part", "Updates/notes.partial"})
        ::chmod(QFile::encodeName(home + "/" + f).constData(), 0644);
    ::chmod(QFile::encodeName(home + "/Updates").constData(), 0755);
    ::chmod(QFile::encodeName(home).constData(), 0755);

    // Only Athan.zip.part counts. The name notes.partial merely begins its ending with the same
    // letters and has to stay.
    EXPECT_EQ(Platform::removeLeftoverParts(home), 1);
    EXPECT_FALSE(QFile::exists(home + "/Updates/Athan.zip.part"));
    EXPECT_TRUE(QFile::exists(home + "/Updates/notes.partial"));

    // Six changes are the two folders, home and Updates, and the four files that remain. The part
    // file is already gone, which is why the removal comes first, and the link is not counted.
    EXPECT_EQ(Platform::makePrivate(home), 6);
    EXPECT_EQ(modeOf(home), mode_t(0700));
    EXPECT_EQ(modeOf(home + "/Updates"), mode_t(0700));
    for (const char *f : {"Rovuzu.db", "Rovuzu.ini", "Debug.txt", "Updates/notes.partial"})
        EXPECT_EQ(modeOf(home + "/" + f), mode_t(0600)) << f;
    EXPECT_EQ(modeOf(shared), mode_t(0644)) << "a link is not followed out of the folder";
    EXPECT_EQ(Platform::makePrivate(home), 0) << "the second start changes nothing";
}

TEST(SaveFile, FoldersMadeAfterStartAreTheOwnersAloneAndOldOnesStayAsTheyAre)
{
    // The mask belongs to the whole process, so the old one is kept and put back at the end of the
    // test.
    const mode_t oldMask = ::umask(022); // the usual mask, under which a plain mkpath gives 0755
    QTemporaryDir dir;
    const QString old = dir.filePath("old");
    ASSERT_EQ(::mkdir(QFile::encodeName(old).constData(), 0755), 0);
    writeAll(dir.filePath("file"), "x");

    struct Case {
        const char *name;
        QString folder;
        bool made;
        QStringList privateLevels; // every folder the call had to make
    };
    // The order matters: the second case relies on the first having made Memos, so that Downloads
    // is the only level missing. Cases that make nothing list no private levels, whether they
    // succeed or not.
    const QList<Case> cases{
        {"three missing levels",
         old + "/Memos/2026/Ramadan",
         true,
         {old + "/Memos", old + "/Memos/2026", old + "/Memos/2026/Ramadan"}},
        {"one missing level beside them", old + "/Memos/Downloads", true, {old + "/Memos/Downloads"}},
        {"already there", old, true, {}},
        {"a file in the way", dir.filePath("file") + "/Export", false, {}},
        {"a file of that name", dir.filePath("file"), false, {}},
    };
    for (const Case &c : cases) {
        QString why;
        EXPECT_EQ(Platform::makeFolder(c.folder, &why), c.made) << c.name;
        // A reason is given exactly when the call fails, so one flag serves for both checks.
        EXPECT_EQ(why.isEmpty(), c.made) << c.name;
        for (const QString &level : c.privateLevels)
            EXPECT_EQ(modeOf(level), mode_t(0700)) << c.name << " " << level.toStdString();
    }
    EXPECT_EQ(modeOf(old), mode_t(0755)) << "a folder the call did not make keeps its mode";
    EXPECT_EQ(readAll(dir.filePath("file")), "x");
    ::umask(oldMask);
}

TEST(SaveFile, AFileWrittenByAnotherWriterTakesItsPlaceOnlyWhenWhole)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("Times.pdf");
    const QByteArray whole = "%PDF-1.4\n1 0 obj\n<< >>\nendobj\ntrailer\n<< >>\n%%EOF\n";
    // The pattern needs a dot after the full name, so it finds temporary files beside the target
    // but not Times.pdf itself.
    const auto leftBeside = [&dir] { return QDir(dir.path()).entryList({"Times.pdf.*"}, QDir::Files | QDir::Hidden); };
    struct Case {
        const char *name;
        QByteArray written; // what the writer left in the temporary file
        bool committed;
    };
    // The first 30 bytes end just after the endobj line, so the cut document has a proper
    // beginning but neither trailer nor end mark. The first case must be one that commits: the
    // target made by writeAll below has whatever mode the umask gives, and every round expects
    // 0600.
    const QList<Case> cases{
        {"a whole document", whole, true},
        {"cut short by a full disk", whole.left(30), false},
        {"nothing written", QByteArray(), false},
        {"not a document at all", "<html></html>", false},
        {"a second whole document", whole + "\n", true},
    };
    // Carries the target's content from case to case. Only a commit changes it, so the three
    // refused cases are compared with the document the first case put there.
    QByteArray expected = "the old printout";
    writeAll(target, expected);
    for (const Case &c : cases) {
        Platform::WrittenBeside out(target);
        ASSERT_TRUE(out.open()) << c.name;
        // The mode is checked before anything is written, since the other writer opens this file
        // by its path and its content must be private from the first byte.
        EXPECT_EQ(modeOf(out.temporaryPath()), mode_t(0600)) << c.name;
        writeAll(out.temporaryPath(), c.written);
        EXPECT_EQ(readAll(target), expected) << c.name << ": nothing changes before the commit";
        EXPECT_EQ(out.commit(Platform::isWholePdf), c.committed) << c.name;
        EXPECT_EQ(out.error().isEmpty(), c.committed) << c.name;
        if (c.committed)
            expected = c.written;
        EXPECT_EQ(readAll(target), expected) << c.name;
        EXPECT_EQ(modeOf(target), mode_t(0600)) << c.name;
        EXPECT_EQ(leftBeside(), QStringList{}) << c.name;
    }
    {
        // The document written here starts and ends as a whole one does, so only the missing
        // commit keeps it out of the target. Leaving the block destroys the object, which has to
        // take its temporary file along.
        Platform::WrittenBeside dropped(target);
        ASSERT_TRUE(dropped.open());
        writeAll(dropped.temporaryPath(), whole + "dropped");
    }
    EXPECT_EQ(readAll(target), expected) << "a save never committed changes nothing";
    EXPECT_EQ(leftBeside(), QStringList{});

    // The parent folder does not exist; open reports that instead of making it.
    Platform::WrittenBeside nowhere(dir.filePath("missing/Times.pdf"));
    EXPECT_FALSE(nowhere.open());
    EXPECT_FALSE(nowhere.error().isEmpty());
}

TEST(SaveFile, NoSaveOrAppendGoesThroughALinkInTheFilesPlace)
{
    QTemporaryDir outside, dir;
    const QString target = outside.filePath("victim");
    const QString source = dir.filePath("source.bin");
    writeAll(source, "copied bytes");
    struct Way {
        const char *name;
        const char *file;
        std::function<bool(const QString &, QString *)> save;
    };
    // Each way gets the path of a link in dir that leads to the victim file in another folder. The
    // chains of && stop at the first refusal, and the reason is read afterwards.
    const Way ways[] = {
        {"saveWhole", "Rovuzu.ini",
         [](const QString &p, QString *why) { return Platform::saveWhole(p, "[Setup]\n", why); }},
        {"SaveStream", "secrets",
         [](const QString &p, QString *why) {
             Platform::SaveStream s(p);
             const bool ok = s.open() && s.write("k\tv\n") && s.commit();
             *why = s.error();
             return ok;
         }},
        {"copyWhole", "Quran.db", [&](const QString &p, QString *why) { return Platform::copyWhole(source, p, why); }},
        {"appendWhole", "Debug.txt",
         [](const QString &p, QString *why) { return Platform::appendWhole(p, "a line\r\n", why); }},
        {"GrowingFile", "x.part",
         [](const QString &p, QString *why) {
             Platform::GrowingFile f(p);
             const bool ok = f.open() && f.write("downloaded") && f.finish();
             *why = f.error();
             return ok;
         }},
        {"WrittenBeside", "Times.xls",
         [](const QString &p, QString *why) {
             Platform::WrittenBeside w(p);
             if (!w.open()) {
                 *why = w.error();
                 return false;
             }
             writeAll(w.temporaryPath(), "written");
             const bool ok = w.commit();
             *why = w.error();
             return ok;
         }},
    };
    for (const Way &w : ways) {
        // With a live link the file at its end must keep its content. With a dangling one a plain
        // create would follow the link and make the missing file, so its absence is checked
        // instead.
        for (const bool dangling : {false, true}) {
            const QString link = dir.filePath(w.file);
            QFile::remove(target);
            // Removing a link takes away the link itself, not the file it points at.
            QFile::remove(link);
            if (!dangling)
                writeAll(target, "the other file");
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
            QString why;
            EXPECT_FALSE(w.save(link, &why)) << w.name << (dangling ? " (dangling)" : "");
            // The reason must name the link, so that a save failing for some unrelated cause does
            // not pass.
            EXPECT_TRUE(why.contains("link")) << w.name << ": " << why.toStdString();
            EXPECT_EQ(QFile::exists(target), !dangling) << w.name << ": nothing is made at the link's end";
            if (!dangling) {
                EXPECT_EQ(readAll(target), "the other file") << w.name;
            }
            EXPECT_TRUE(QFileInfo(link).isSymLink()) << w.name << ": the link is left for the user to see";
            // The two entries are source.bin and the link. QDir::System is needed because Qt lists
            // a dangling link only with that filter.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2)
                << w.name << ": no temporary file is left";
            QFile::remove(link);
        }
    }
    // a pipe in the log's place would hang every log line: it is refused at once
    const QString pipe = dir.filePath("Debug.txt");
    QFile::remove(pipe);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QString why;
    // Nobody reads from the pipe, so an ordinary blocking open for writing would wait here without
    // end; that the call returns is part of the check.
    EXPECT_FALSE(Platform::appendWhole(pipe, "a line\r\n", &why));
    EXPECT_FALSE(why.isEmpty());
}

// Folders of the program's own (downloads, the settings store, the notes of unfinished saves)
// swapped for links: no way of writing goes through them, and the notes' clean-up does not take
// what the link points at for notes. The program folder itself may be a link the user made.
TEST(SaveFile, NothingIsWrittenThroughAFolderOfItsOwnSwappedForALink)
{
    // realHome holds the actual program folder, base holds the link that leads to it, and outside
    // holds the folders that the swapped links point at.
    QTemporaryDir realHome, outside, base;
    const QString home = base.filePath("home");
    ASSERT_EQ(::symlink(QFile::encodeName(realHome.path()).constData(), QFile::encodeName(home).constData()), 0);
    // Both paths are given through the home link, as the saves below use them. The setting belongs
    // to no object, so it is cleared at the end for the tests that follow.
    Platform::setKeptFolders({home, home + "/.config"});
    for (const char *f : {"Updates", ".config", ".unfinished"}) {
        ASSERT_TRUE(QDir().mkpath(outside.filePath(f)));
        ASSERT_EQ(::symlink(QFile::encodeName(outside.filePath(f)).constData(),
                            QFile::encodeName(home + '/' + f).constData()),
                  0);
    }
    writeAll(outside.filePath(".unfinished/4242-1"), "someone else's file");
    struct Way {
        const char *name;
        const char *file;
        std::function<bool(const QString &, QString *)> save;
    };
    // The folder sub does not exist, so in two of these paths the link lies above the direct
    // parent. Looking only at the last folder would miss it, and making the missing levels would
    // create them behind the link.
    const Way ways[] = {
        {"saveWhole", ".config/Vadoro- Dedid Urade.ini",
         [](const QString &p, QString *why) { return Platform::saveWhole(p, "[Misc]\n", why); }},
        {"appendWhole", "Updates/Skipped.lst",
         [](const QString &p, QString *why) { return Platform::appendWhole(p, "x\n", why); }},
        {"GrowingFile", "Updates/sub/x.part",
         [](const QString &p, QString *why) {
             Platform::GrowingFile f(p);
             const bool ok = f.open() && f.write("downloaded") && f.finish();
             *why = f.error();
             return ok;
         }},
        {"WrittenBeside", "Updates/Times.xls",
         [](const QString &p, QString *why) {
             Platform::WrittenBeside w(p);
             // The refusal is due at open, before a temporary file exists, so nothing is written
             // or committed here.
             const bool ok = w.open();
             *why = w.error();
             return ok;
         }},
        {"makeFolder", "Updates/sub/deeper",
         [](const QString &p, QString *why) { return Platform::makeFolder(p, why); }},
    };
    for (const Way &w : ways) {
        QString why;
        EXPECT_FALSE(w.save(home + '/' + w.file, &why)) << w.name;
        EXPECT_TRUE(why.contains("link")) << w.name << ": " << why.toStdString();
    }
    // The setter returns the reason as text, empty when the folder is accepted.
    EXPECT_FALSE(Platform::setUnfinishedSavesFolder(home + "/.unfinished").isEmpty());
    EXPECT_EQ(Platform::removeUnfinishedSaves(home + "/.unfinished"), 0);
    EXPECT_TRUE(Platform::saveWhole(home + "/Rovuzu.ini", "[Setup]\n")) << "through the program folder's own link";
    EXPECT_TRUE(Platform::makeFolder(home + "/Quran"));
    QStringList left;
    for (const char *f : {"Updates", ".config", ".unfinished"})
        left += QDir(outside.filePath(f)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList{"4242-1"}) << "nothing made or removed where the links point";
    // Five entries: the three links, Rovuzu.ini and the Quran folder.
    EXPECT_EQ(QDir(realHome.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 5);
    Platform::setUnfinishedSavesFolder({});
    Platform::setKeptFolders({});
}

TEST(SaveFile, WhatASaveCutShortByACrashLeftIsRemovedAtTheNextStartWhereverItWas)
{
    QTemporaryDir home, exports;
    const QString notes = home.filePath(".unfinished");
    const QString ini = home.filePath("Rovuzu.ini");
    const QString times = exports.filePath("Times.xls");
    writeAll(ini, "[Setup]\n");
    writeAll(times, "old export");
    // the user's own copies beside them, made before the crash, stay
    const QString backup = exports.filePath("Times.xls.backup");
    writeAll(backup, "mine");
    // This ending has six characters, like those of the temporary files, and so has "backup". The
    // clean-up therefore cannot go by the name alone.
    const QString older = exports.filePath("Times.xls.Ab12Cd");
    writeAll(older, "an older program's leftover, not noted");
    // Access and modification times are both set an hour back, so these files are clearly older
    // than the saves cut short below.
    const struct timespec past[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(backup).constData(), past, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(older).constData(), past, 0), 0);

    // a program killed in the middle of two saves
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Platform::setUnfinishedSavesFolder(notes);
        Platform::SaveStream settings(ini);
        Platform::WrittenBeside sheet(times);
        // SIGKILL lets no destructor run, so the temporary files and notes stay as a crash would
        // leave them. Only a failed open or write gets past this to _exit, which ends the child
        // without deleting the folders the parent still uses.
        if (settings.open() && settings.write("[Setup]\nCity=1\n") && sheet.open())
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A normal exit means the child never got both saves open, and the rest would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    const auto leftovers = [](const QString &folder, const char *name) {
        return QDir(folder).entryList({QString::fromLatin1(name) + ".??????"}, QDir::Files | QDir::Hidden);
    };
    // (where the system lets Qt make a save's temporary file without a name, none is left)
    const qsizetype iniLeft = leftovers(home.path(), "Rovuzu.ini").size();
    ASSERT_LE(iniLeft, 1);
    // The backup, the older leftover and the sheet's temporary file all match the six-character
    // pattern.
    ASSERT_EQ(leftovers(exports.path(), "Times.xls").size(), 3);

    // The sheet's file always has a name, because another writer must be able to open it, hence
    // the fixed 1. The settings add one more only where theirs was named.
    EXPECT_EQ(Platform::removeUnfinishedSaves(notes), 1 + iniLeft);
    EXPECT_TRUE(leftovers(home.path(), "Rovuzu.ini").isEmpty());
    EXPECT_EQ(leftovers(exports.path(), "Times.xls"), QStringList({"Times.xls.Ab12Cd", "Times.xls.backup"}));
    EXPECT_EQ(readAll(ini), "[Setup]\n");
    EXPECT_EQ(readAll(times), "old export");
    EXPECT_TRUE(QDir(notes).isEmpty());

    // saves that end, one way or the other, leave no note
    Platform::setUnfinishedSavesFolder(notes);
    EXPECT_TRUE(Platform::saveWhole(ini, "[Setup]\nCity=2\n"));
    {
        Platform::WrittenBeside dropped(times);
        ASSERT_TRUE(dropped.open());
        // The note exists while the save is open and goes when the object does, even without a
        // commit.
        EXPECT_FALSE(QDir(notes).isEmpty());
    }
    EXPECT_TRUE(QDir(notes).isEmpty());
    Platform::setUnfinishedSavesFolder({});
}
