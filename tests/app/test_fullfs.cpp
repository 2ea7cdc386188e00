// A full disk under the started program: the settings Apply, a city save and the first start's
// seeding fail, say so, and leave every file as it was. The program folder lies on a small
// tmpfs of the test's own mount namespace when the test may mount (root); elsewhere a limit on
// the size of the files this process writes makes the same writes fail.
#include "app/openwindows.h"
#include "engine/citysetup/citystore.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "mainwindow/openers.h"
#include "platform/system/savefile.h"
#include "quran/othmani.h"
#include "quran/windows/frmquran.h"
#include "settings/setupmodel.h"
#include "startedprogram.h"

#include "../filesizelimit.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QString g_disk;       // the folder the program folder lives in
bool g_tmpfs = false; // g_disk is a tmpfs of its own

QByteArray readFile(const QString &p)
{
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

qint64 folderSize(const QString &folder)
{
    qint64 n = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        n += QFileInfo(it.next()).size();
    return n;
}

// Every file of a folder with a digest of its bytes: what a failed write must leave alone.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.endsWith(QLatin1String(".lock")) || f.endsWith(QLatin1String("filler")))
            continue;
        m.insert(QDir(folder).relativeFilePath(f), QCryptographicHash::hash(readFile(f), QCryptographicHash::Sha1));
    }
    return m;
}

// While it lives, the disk is full: on the tmpfs a filler takes every free byte, elsewhere no
// file may grow. With room given, that much stays free (elsewhere: a file may grow to that size),
// so that a long write is cut short in its middle.
class FullDisk {
public:
    explicit FullDisk(qint64 room = 0)
    {
        if (!g_tmpfs) {
            limit_ = std::make_unique<FileSizeLimit>(rlim_t(room));
            return;
        }
        QFile f(g_disk + QStringLiteral("/filler"));
        f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        const QByteArray block(4096, 'f');
        while (f.write(block) == block.size()) {}
        f.write(QByteArray(1, 'f')); // the last bytes of a block
        while (f.write(QByteArray(1, 'f')) == 1) {}
        if (room > 0)
            f.resize(std::max<qint64>(0, f.size() - room));
    }
    ~FullDisk() { QFile::remove(g_disk + QStringLiteral("/filler")); }

private:
    std::unique_ptr<FileSizeLimit> limit_;
};

StartedProgram *program = nullptr;

QString home() { return Platform::Paths::programFolder(); }

bool toldAbout(const QString &needle, const QString &title = QString())
{
    for (const Common::ShownBox &b : program->msgBoxes.recent())
        if (b.prompt.contains(needle) && (title.isEmpty() || b.title == title))
            return true;
    return false;
}

QString boxes()
{
    QStringList out;
    for (const Common::ShownBox &b : program->msgBoxes.recent())
        out << b.title + ": " + b.prompt;
    return out.join('\n');
}

} // namespace

TEST(FullDisk, SettingsApplyKeepsTheWholeOldFileAndTellsInTheInterfaceLanguage)
{
    ASSERT_NE(program, nullptr);
    Settings::SetupModel &m = program->settings;
    ASSERT_TRUE(m.cmdApply_Click()); // a file with every key to begin with
    const QByteArray before = readFile(home() + "/Rovuzu.ini");
    ASSERT_TRUE(before.contains("AfterAthan="));
    const QMap<QString, QByteArray> files = snapshot(home());

    for (bool arabic : {false, true}) {
        m.OpArabic.setValue(arabic);
        m.OpEnglish.setValue(!arabic);
        m.txtIshaDelay.setText(arabic ? "9" : "7");
        program->msgBoxes.clearRecent();
        {
            FullDisk full;
            EXPECT_FALSE(m.cmdApply_Click());
        }
        EXPECT_EQ(readFile(home() + "/Rovuzu.ini"), before);
        EXPECT_EQ(snapshot(home()), files) << "no temporary file left, nothing else touched";
        const QString told =
            arabic ? QString::fromUtf8("لم تُحفظ الإعدادات") : QStringLiteral("The settings were not saved");
        EXPECT_TRUE(toldAbout(told)) << boxes().toStdString();
    }
    m.OpArabic.setValue(false);
    m.OpEnglish.setValue(true);
    EXPECT_TRUE(m.cmdApply_Click()); // with room again it saves
    EXPECT_EQ(Platform::ProfileFile(home() + "/Rovuzu.ini").read("Setup", "IshaDelay"), "9");
}

TEST(FullDisk, SettingsApplyNeverWritesThroughALinkInPlaceOfTheSettingsFile)
{
    ASSERT_NE(program, nullptr);
    Settings::SetupModel &m = program->settings;
    ASSERT_TRUE(m.cmdApply_Click());
    const QString ini = home() + "/Rovuzu.ini";
    QTemporaryDir outside;
    const QString theirs = outside.filePath("theirs.ini");
    QFile::copy(ini, theirs);
    const QByteArray before = readFile(theirs);
    QFile::remove(ini);
    ASSERT_TRUE(QFile::link(theirs, ini));
    m.txtIshaDelay.setText(m.txtIshaDelay.Text() == "6" ? "8" : "6");
    program->msgBoxes.clearRecent();
    EXPECT_FALSE(m.cmdApply_Click());
    EXPECT_TRUE(toldAbout("The settings were not saved")) << boxes().toStdString();
    EXPECT_TRUE(toldAbout("link")) << boxes().toStdString();
    EXPECT_EQ(readFile(theirs), before);
    EXPECT_TRUE(QFileInfo(ini).isSymLink());
    // the user puts the file back, and the settings save again
    QFile::remove(ini);
    QFile::copy(theirs, ini);
    EXPECT_TRUE(m.cmdApply_Click());
}

TEST(FullDisk, ACitySaveKeepsTheDatabaseAndSaysWhy)
{
    ASSERT_NE(program, nullptr);
    CitySetup::CityStore *city = CitySetup::CurrentCity();
    ASSERT_NE(city, nullptr);
    const QString altitude = city->txtAltitude.Text;
    const QMap<QString, QByteArray> files = snapshot(home());
    city->txtAltitude.setText(QString::number(altitude.toDouble() + 123));
    program->msgBoxes.clearRecent();
    {
        FullDisk full;
        EXPECT_FALSE(city->Apply());
    }
    EXPECT_TRUE(toldAbout(QString(), "City Apply")) << boxes().toStdString();
    EXPECT_EQ(snapshot(home()), files);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
    db.setDatabaseName(home() + "/Rovuzu.db");
    ASSERT_TRUE(db.open());
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA integrity_check") && q.next());
        EXPECT_EQ(q.value(0).toString(), "ok");
        ASSERT_TRUE(q.exec(QString("SELECT Altitude FROM Cities WHERE ID = %1").arg(city->loadedCityID())) && q.next());
        EXPECT_EQ(q.value(0).toDouble(), altitude.toDouble());
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("check");
    city->txtAltitude.setText(altitude);
}

TEST(FullDisk, FirstStartSeedingStopsWithTheFolderNamedAndLeavesWhatIsThere)
{
    const QString fresh = g_disk + "/fresh";
    QDir().mkpath(fresh);
    QFile mine(fresh + "/Rovuzu.ini");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("[Setup]\nLanguage=Arabic\nCity=Mine\n");
    mine.close();
    const QMap<QString, QByteArray> files = snapshot(fresh);
    Platform::Paths::SeedResult r;
    {
        FullDisk full;
        r = Platform::Paths::prepareProgramFolder(fresh, Platform::Paths::installedDataFolder());
    }
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(fresh)) << r.error.toStdString();
    EXPECT_TRUE(r.errorArabic.contains(fresh)) << r.errorArabic.toStdString();
    EXPECT_EQ(readFile(fresh + "/Rovuzu.ini"), QByteArray("[Setup]\nLanguage=Arabic\nCity=Mine\n"));
    for (const QString &f : QDir(fresh).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(f.endsWith(".part")) << f.toStdString();
    (void)files;

    // the program itself: told on its error stream, in the language of the settings file there
    if (g_tmpfs) {
        FullDisk full;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROVUZU_HOME", fresh);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu"), {});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QString::fromUtf8("مجلد البرنامج")));
        EXPECT_EQ(readFile(fresh + "/Rovuzu.ini"), QByteArray("[Setup]\nLanguage=Arabic\nCity=Mine\n"));
    }
}

TEST(FullDisk, AnOthmaniSuraCutShortIsNeverKeptAndIsWrittenWholeOnceThereIsRoom)
{
    ASSERT_NE(program, nullptr);
    // through the program's own Quran window: Othmani characters, sura 2, "the whole sura"
    ASSERT_TRUE(program->openers.open(QStringLiteral("frmQuran")));
    frmQuran *w = frmQuran::instance();
    ASSERT_NE(w, nullptr);
    w->opDisplay[1]->click();
    w->QSoras->setCurrentIndex(1); // sura 2, the longest document (about 250 KB)
    ASSERT_EQ(w->model().QSoras.value(w->model().suraIndex).key, 2);
    const QString file = Quran::OthmaniFile(home(), 2);
    QDir(home()).mkpath(QStringLiteral("QuranXML"));
    // what an older version left when the disk filled: the first 128 KB, cut in the middle of a tag
    QByteArray cut = Quran::OthmaniDocument(QStringLiteral("البقرة"), QStringList(300, QStringLiteral("بسم الله")));
    cut.truncate(131072);
    ASSERT_TRUE(Platform::saveWhole(file, cut));

    for (int attempt = 0; attempt < 2; ++attempt) {
        program->msgBoxes.clearRecent();
        {
            FullDisk nearlyFull(64 * 1024); // room for a part of the sura, not for all of it
            w->cmdViewQuran->click();
        }
        EXPECT_EQ(readFile(file), cut) << "the old file stays as it was";
        EXPECT_TRUE(toldAbout(QString(), QStringLiteral("Othmani"))) << boxes().toStdString();
        for (const QString &f : QDir(home() + "/QuranXML").entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(f == QLatin1String("002.xml")) << "a temporary file was left: " << f.toStdString();
    }

    // with room again the sura is written from the database, whole, and handed to the word
    // processor (a stand-in that does nothing, so that a missing viewer is not what is told)
    QTemporaryDir bin;
    {
        QFile writer(bin.filePath(QStringLiteral("lowriter")));
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
        writer.write("#!/bin/sh\nexit 0\n");
        writer.close();
        writer.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    program->msgBoxes.clearRecent();
    w->cmdViewQuran->click();
    qputenv("PATH", path);
    EXPECT_FALSE(toldAbout(QString(), QStringLiteral("Othmani"))) << boxes().toStdString();
    const QByteArray whole = readFile(file);
    EXPECT_GT(whole.size(), 200000);
    EXPECT_TRUE(whole.trimmed().endsWith("</w:wordDocument>"));
    QSqlQuery q(program->databases.cnHolyQuran.db());
    ASSERT_TRUE(q.exec("SELECT AiaOthmani FROM Quran WHERE SoraNo = 2 AND AiaNo = 286") && q.next());
    EXPECT_TRUE(whole.contains(q.value(0).toString().toHtmlEscaped().toUtf8()));
    w->close();
}

int main(int argc, char **argv)
{
    QTemporaryDir base;
    g_disk = base.path() + "/disk";
    QDir().mkpath(g_disk);
    // A mount namespace of our own: the tmpfs goes away with the process whatever happens.
    const qint64 room = folderSize(Platform::Paths::installedDataFolder()) + 16 * 1024 * 1024;
    if (::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0
        && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && ::mount("rovuzu-test", QFile::encodeName(g_disk).constData(), "tmpfs", 0,
                   QByteArray("size=" + QByteArray::number(room)).constData())
            == 0)
        g_tmpfs = true;
    std::printf("full disk by %s\n", g_tmpfs ? "a small tmpfs" : "a file size limit");
    qputenv("ROVUZU_HOME", (g_disk + "/home").toUtf8());
    Platform::Paths::reset();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    App::OpenWindows windows;
    Common::InstallWindowRegistry(&windows);
    if (!Platform::Paths::prepareProgramFolder(Platform::Paths::programFolder(), Platform::Paths::installedDataFolder())
             .ok)
        return 1;
    StartedProgram started;
    if (started.start())
        program = &started;
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    if (g_tmpfs)
        ::umount2(QFile::encodeName(g_disk).constData(), MNT_DETACH);
    return rc;
}
