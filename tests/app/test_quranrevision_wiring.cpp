// The stored-text revisions in the started program: the main window's Quran button opens the
// search window, whose load finds an unrevised verse 2:14, offers the revised text, checks the
// signed file left in the program folder against the key of the settings store and imports it;
// the fixed replacements of 40:18 and 53:57 follow (the last damma of 40:18 kept). The
// maintainer's two scans are enabled on the panel.
#include "app/onlinewiring.h"
#include "app/quranrevisionwiring.h"
#include "core/database/database.h"
#include "core/windows/mbox.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"
#include "platform/system/userstore.h"
#include "platform/windows/modal.h"
#include "quran/revisions.h"
#include "quran/windows/frmholyquran.h"
#include "quran/windows/frmquran.h"
#include "startedprogram.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <sodium.h>

#include <gtest/gtest.h>

namespace {

QString soraOf(DataBase::Connection &cn, int sura)
{
    QSqlQuery q(cn.db());
    q.prepare(QStringLiteral("SELECT Sora FROM Soras WHERE SoraNo = ?"));
    q.addBindValue(sura);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

// One started program for the whole file.
StartedProgram &startedProgram()
{
    static StartedProgram *started = new StartedProgram;
    return *started;
}

bool programStarted()
{
    static const bool ok = startedProgram().start();
    return ok;
}

} // namespace

TEST(QuranRevisionWiring, TheSearchWindowsLoadImportsTheSignedTextAndMendsKnownVerses)
{
    if (TestSupport::shippedFile(QStringLiteral("Quran.db")).isEmpty())
        GTEST_SKIP() << "content not built";
    ASSERT_TRUE(programStarted());
    StartedProgram &program = startedProgram();
    DataBase::Connection *text = program.databases.rsQuran1.ActiveConnection;
    ASSERT_TRUE(text && text->isOpen());

    // the makers' key of this test, in the settings store
    ASSERT_GE(sodium_init(), 0);
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    ASSERT_TRUE(
        Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("QuranFixKey"),
                              QString::fromLatin1(QByteArray(reinterpret_cast<char *>(pk), sizeof pk).toBase64())));

    // the revised text of suras 1 and 2 (as shipped), signed
    const QString sura1 = soraOf(*text, 1), sura2 = soraOf(*text, 2);
    ASSERT_FALSE(sura2.isEmpty());
    const QByteArray file = Platform::toAnsi(QStringLiteral("\"%1\"\r\n\"%2\"\r\n").arg(sura1, sura2));
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(file.constData()),
                         static_cast<unsigned long long>(file.size()), sk);
    const QDir folder(Platform::Paths::programFolder());
    QFile t(folder.filePath(Quran::FixFileName)), s(folder.filePath(Quran::FixSignatureName));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly) && t.write(file) == file.size());
    ASSERT_TRUE(s.open(QIODevice::WriteOnly)
                && s.write(QByteArray(reinterpret_cast<char *>(sig), sizeof sig).toBase64()) > 0);
    t.close();
    s.close();

    // an older edition: the unrevised 2:14 and the old texts of 40:18 and 53:57
    const Quran::Replacement &r40 = Quran::KnownReplacements[0], &r53 = Quran::KnownReplacements[1];
    ASSERT_TRUE(text->Execute(QStringLiteral("UPDATE Soras SET Sora = Sora || ? WHERE SoraNo = 2"),
                              {Quran::UnrevisedVerse2_14 + QStringLiteral(" (287) ")}));
    ASSERT_TRUE(
        text->Execute(QStringLiteral("UPDATE Soras SET Sora = ? || ' (18) ' || Sora WHERE SoraNo = 40"), {r40.from}));
    ASSERT_TRUE(
        text->Execute(QStringLiteral("UPDATE Soras SET Sora = ? || ' (57) ' || Sora WHERE SoraNo = 53"), {r53.from}));

    // the user agrees to the offer and reads the result
    QStringList boxes;
    Platform::setShowModalsHeadless(true);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<frmMBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxes << box->Label2->text();
        QTest::mousePress(box->Label1[0], Qt::LeftButton, {}, QPoint(10, 5));
        QTest::mouseRelease(box->Label1[0], Qt::LeftButton, {}, QPoint(10, 5));
    });
    answer.start(20);
    program.form->RefreshOpeners();
    QPushButton *button = program.form->buttons.value(QStringLiteral("cmdQuran"));
    ASSERT_TRUE(button && button->isEnabled());
    button->click();
    answer.stop();
    Platform::setShowModalsHeadless(false);

    ASSERT_EQ(boxes.size(), 2) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Quran Text is Not Revised"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("Updated Successfully"))) << boxes[1].toStdString();
    EXPECT_FALSE(soraOf(*text, 2).contains(Quran::UnrevisedVerse2_14));
    EXPECT_FALSE(program.program.QuranNeedsFix);
    EXPECT_TRUE(soraOf(*text, 40).startsWith(r40.to + QStringLiteral(" (18) ")));
    EXPECT_TRUE(r40.to.endsWith(QStringLiteral("يُطَاعُ")));
    EXPECT_TRUE(soraOf(*text, 53).startsWith(r53.to + QStringLiteral(" (57) ")));

    frmQuran *w = frmQuran::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->QSoras->count(), 114);
    EXPECT_TRUE(w->cmdCompare->isEnabled());
    EXPECT_TRUE(w->cmdWord->isEnabled());
    w->imgClose_Click();

    // the reader from the main window's Read button: no tafsir book is shipped, and the text
    // check finds the shipped reading text of sura 1 equal to the sura text it was revised to
    QPushButton *read = program.form->buttons.value(QStringLiteral("cmdRead"));
    ASSERT_TRUE(read && read->isEnabled());
    read->click();
    frmHolyQuran *reader = frmHolyQuran::instance();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->cmbBook->count(), 1);
    ASSERT_NE(reader->checkPanel, nullptr);
    Quran::ReaderModel &m = reader->model();
    m.selectQSoras1(0);
    m.selectqAia1(0);
    m.selectQSoras2(0);
    m.selectqAia2(6);
    int differences = 0;
    QTimer go;
    QObject::connect(&go, &QTimer::timeout, [&] {
        if (reader->checkPanel->zText->toPlainText().isEmpty())
            return;
        ++differences;
        reader->checkPanel->zText->clear();
        reader->checkPanel->cmdContinue->click();
    });
    go.start(20);
    reader->checkPanel->cmdCheck->click();
    go.stop();
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(m.CurAya, 7);
    reader->imgClose_Click();
}

// The program's download of the revised text, from a web server on 127.0.0.1: a served file
// arrives whole; a missing one leaves no file behind.
TEST(QuranRevisionWiring, TheRevisedTextIsFetchedOverHttp)
{
    QTemporaryDir site, here;
    QFile served(site.filePath(QStringLiteral("FixQorvi.txt")));
    ASSERT_TRUE(served.open(QIODevice::WriteOnly) && served.write("\"a (1)\"\r\n") > 0);
    served.close();
    QProcess server;
    server.start(QStringLiteral("python3"),
                 {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                  QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), site.path()});
    if (!server.waitForStarted(5000))
        GTEST_SKIP() << "python3 missing";
    QString banner;
    QDeadlineTimer deadline(10000);
    while (!banner.contains(QStringLiteral(" port ")) && !deadline.hasExpired()) {
        server.waitForReadyRead(200);
        banner += QString::fromUtf8(server.readAllStandardOutput());
    }
    const QString port = QRegularExpression(QStringLiteral("port (\\d+)")).match(banner).captured(1);
    ASSERT_FALSE(port.isEmpty()) << banner.toStdString();

    ASSERT_TRUE(programStarted());
    StartedProgram &program = startedProgram();
    // the program's own download call, with its window, through the settings' proxy
    App::SettingsOnlineHost online(program.settings);
    App::WindowDownloadCall call(program.program, online);
    App::QuranRevisions revisions(program.databases, program.program, call);
    const QString base = QStringLiteral("http://127.0.0.1:") + port;
    const QString got = here.filePath(QStringLiteral("FixQorvi.txt"));
    EXPECT_TRUE(revisions.download(base + QStringLiteral("/FixQorvi.txt"), got));
    QFile f(got);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\"a (1)\"\r\n"));
    const QString none = here.filePath(QStringLiteral("FixQorvi.txt.sig"));
    EXPECT_FALSE(revisions.download(base + QStringLiteral("/FixQorvi.txt.sig"), none));
    EXPECT_FALSE(QFile::exists(none));
    server.kill();
    server.waitForFinished(5000);
}

const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });
