// The online checks in the started program: the main window's Adjust Time and the calendar's Adj
// Time are enabled and run the clock check against a time server on 127.0.0.1 (the time service
// is a fake that only notes what it was asked); the menu's Upgrade Program request is taken by
// the program's own timer and reads the version page's markers, whose one-time message goes through
// the program's web view window to the desktop's browser, as does the menu's Show OTM.
#include "startedprogram.h"

#include "calendar/windows/frmcalendar.h"
#include "core/common.h"
#include "core/helpers/mirrors.h"
#include "core/msgbox.h"
#include "core/windows/mbox.h"
#include "mainwindow/openers.h"
#include "online/onlinestamps.h"
#include "online/servertime.h"
#include "online/windows/frmopenion.h"
#include "core/helpers/text.h"
#include "online/testserver.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/windows/modal.h"
#include "settings/setupmodel.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class NotedTimeService final : public Online::TimeService {
public:
    void AdjustClock(qint64 usec, Answer answer) override
    {
        asked << usec;
        answer(true, QString());
    }
    QList<qint64> asked;
};

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// Every box the action brings is answered with its first button; their title and text noted,
// and the first one grabbed to picture when one is named.
QStringList answeringFirst(const std::function<void()> &action, const QString &picture = QString())
{
    QStringList boxes;
    Platform::setShowModalsHeadless(true);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<frmMBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (boxes.isEmpty() && !picture.isEmpty())
            box->grab().save(picture);
        boxes << box->Label3->text() + QStringLiteral(": ") + box->Label2->text();
        QTest::mousePress(box->Label1[0], Qt::LeftButton, {}, QPoint(10, 5));
        QTest::mouseRelease(box->Label1[0], Qt::LeftButton, {}, QPoint(10, 5));
    });
    answer.start(20);
    action();
    answer.stop();
    Platform::setShowModalsHeadless(false);
    return boxes;
}

TEST(StartedProgram, AdjustTimeAndUpgradeReachTheServerThroughTheProgramsWiring)
{
    OnlineTest::TestServer server;
    // the services live on the mirror's own address
    Platform::ProfileFile ini(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")));
    for (const char *key : {"ClockServer", "VersionServer", "FeedbackServer"})
        ini.write(QStringLiteral("Mirrors"), QString::fromLatin1(key), QStringLiteral("http://"));

    NotedTimeService service;
    StartedProgram p;
    p.timeService = &service;
    ASSERT_TRUE(p.start());
    Common::MirrorSites[0] = server.base();
    p.settings.cmbMirror.setListIndex(0);
    p.settings.cmbMirror.setItemData(0, 1); // the mirror answered before: no mirror checks

    p.form->RefreshOpeners();
    QAction *adjust = p.form->menu.value(QStringLiteral("mnAdjustTime"));
    ASSERT_NE(adjust, nullptr);
    ASSERT_TRUE(adjust->isEnabled());
    EXPECT_TRUE(p.form->menu.value(QStringLiteral("mShowOTM"))->isEnabled());
    EXPECT_TRUE(p.form->menu.value(QStringLiteral("mEvaluate"))->isEnabled());

    // the server's clock 90 seconds ahead of the program's, in its zone (GMT + 2)
    const QDateTime utc = Platform::clock().now().toUTC();
    const QString serverTime = QDateTime(utc.date(), utc.time(), Qt::UTC)
                                   .addSecs(2 * 3600 + 90)
                                   .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    server.route(QStringLiteral("/GetTime.asp"),
                 {{QStringLiteral("body"), QStringLiteral("<b>%1</b>").arg(serverTime)}});
    QStringList boxes =
        answeringFirst([&] { adjust->trigger(); }, QStringLiteral(ROVUZU_BUILD_DIR "/adjust-time-english.png"));
    ASSERT_EQ(boxes.size(), 2) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Adjust Time: Server time: "))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("Difference: +0:01:30"))) << boxes[0].toStdString();
    EXPECT_EQ(boxes[1], QStringLiteral("Upgrade: Date/time updated"));
    EXPECT_EQ(service.asked, QList<qint64>{90000000});
    EXPECT_EQ(server.requests(), QStringList{QStringLiteral("GET /GetTime.asp direct Qorvi Rovuzu")});

    // the calendar's Adj Time is the same check, here in an Arabic interface
    ASSERT_TRUE(p.openers.open(QStringLiteral("frmCalendar")));
    frmCalendar *cal = frmCalendar::instance();
    ASSERT_NE(cal, nullptr);
    ASSERT_TRUE(cal->cmdTime->isEnabled());
    p.settings.OpArabic.setValue(true);
    boxes = answeringFirst([&] { cal->cmdTime->click(); }, QStringLiteral(ROVUZU_BUILD_DIR "/adjust-time-arabic.png"));
    p.settings.OpEnglish.setValue(true);
    ASSERT_EQ(boxes.size(), 2) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("الفرق: \u200E+0:01:30"))) << boxes[0].toStdString();
    EXPECT_EQ(boxes[1], QStringLiteral("Upgrade: تم ضبط الوقت"));
    EXPECT_EQ(service.asked.size(), 2);
    cal->close();

    // Upgrade Program: the request waits for the online timer, which reads the version page
    UrlCatcher browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    QFile::remove(Platform::Paths::inProgram(QStringLiteral("TIPS.txt")));
    server.route(QStringLiteral("/Ver.asp"),
                 {{QStringLiteral("body"),
                   QStringLiteral("Version=4.63\r\nBooksStamp=0\r\nOTM:12]\r\nEnglish:Tip one,Tip two\r\nEND:")}});
    // the downloads the user chose to skip: the menu's request leaves the list, the button clears it
    const QString skipped = Platform::Paths::inProgram(QStringLiteral("Updates/Skipped.lst"));
    QDir().mkpath(QFileInfo(skipped).absolutePath());
    {
        QFile list(skipped);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("Athkar\r\n");
    }
    p.form->menu.value(QStringLiteral("mnCheckUpgrade"))->trigger();
    EXPECT_TRUE(p.form->UpgradeRequested);
    boxes = answeringFirst([&] { Platform::TimerHub::instance().advance(1600); });
    EXPECT_FALSE(p.form->UpgradeRequested);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Upgrade: No Updates Found")});
    EXPECT_EQ(p.form->Tips.tips(), (QStringList{QStringLiteral("Tip one"), QStringLiteral("Tip two")}));
    QFile tips(Platform::Paths::inProgram(QStringLiteral("TIPS.txt")));
    ASSERT_TRUE(tips.open(QIODevice::ReadOnly));
    EXPECT_EQ(tips.readAll(), QByteArray("Tip one\r\nTip two\r\n"));
    EXPECT_NE(Online::Setting(QStringLiteral("CheckVersion")), QStringLiteral("0"));
    EXPECT_EQ(server.requests().last(), QStringLiteral("GET /Ver.asp direct Qorvi Rovuzu"));
    // the new one-time message, once; Show OTM shows it again without asking the server
    const QUrl message(server.base() + QStringLiteral("/OTM/12E.html"));
    EXPECT_EQ(browser.urls, QList<QUrl>{message});
    EXPECT_EQ(Online::Setting(QStringLiteral("OTM")), QStringLiteral("12"));
    const qsizetype asked = server.requests().size();
    p.form->menu.value(QStringLiteral("mShowOTM"))->trigger();
    EXPECT_EQ(browser.urls, (QList<QUrl>{message, message}));
    EXPECT_EQ(server.requests().size(), asked);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    EXPECT_TRUE(QFileInfo::exists(skipped));
    QPushButton *upgrade = p.form->buttons.value(QStringLiteral("cmdUpgrade"));
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(upgrade->isEnabled());
    boxes = answeringFirst([&] { upgrade->click(); });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Upgrade: No Updates Found")});
    EXPECT_FALSE(QFileInfo::exists(skipped));

    // Misc > Evaluate: the window of the program posts its report to the mirror's evaluation page
    server.route(QStringLiteral("/Evaluate.asp"), {{QStringLiteral("body"), QStringLiteral("OK")}});
    p.form->menu.value(QStringLiteral("mEvaluate"))->trigger();
    frmOpenion *evaluation = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<frmOpenion *>(w); e && e->isVisible())
            evaluation = e;
    ASSERT_NE(evaluation, nullptr);
    evaluation->txtNote->setPlainText(QStringLiteral("Thank you"));
    evaluation->cmdSendEval->click();
    const QStringList requests = server.requests();
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests[requests.size() - 2], QStringLiteral("POST /Evaluate.asp direct Qorvi Rovuzu"));
    const QString body = requests.last();
    EXPECT_TRUE(body.startsWith(QStringLiteral("BODY ID=("))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("&Note=Thank+you%5E%5EUserEmail%3D^^QorviVer=4.63.1828.")))
        << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("^^City=") + Common::URLEncode(p.settings.cmbCity.Text())))
        << body.toStdString();
    EXPECT_EQ(Online::Setting(QStringLiteral("Openion")), QStringLiteral("4"));

    // offline (nothing listens at the mirror's address): the window stays with the note, and a
    // line break of the note goes out as "^^" once the mirror answers again
    Online::SaveSetting(QStringLiteral("Openion"), QStringLiteral("0"));
    p.form->menu.value(QStringLiteral("mEvaluate"))->trigger();
    evaluation = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<frmOpenion *>(w); e && e->isVisible())
            evaluation = e;
    ASSERT_NE(evaluation, nullptr);
    QPointer<frmOpenion> kept = evaluation;
    evaluation->txtNote->setPlainText(QStringLiteral("one\ntwo"));
    Common::MirrorSites[0] = QStringLiteral("http://127.0.0.1:1");
    boxes = answeringFirst([&] { evaluation->cmdSendEval->click(); });
    ASSERT_FALSE(kept.isNull());
    EXPECT_TRUE(kept->isVisible());
    EXPECT_EQ(kept->txtNote->toPlainText(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(Online::Setting(QStringLiteral("Openion")), QStringLiteral("0"));
    bool told = false;
    for (const Common::ShownBox &b : p.msgBoxes.recent())
        told = told
            || b.prompt.startsWith(QStringLiteral("Error Sending Evaluation, Possible no internet connection or "));
    EXPECT_TRUE(told) << boxes.join(u'|').toStdString();
    Common::MirrorSites[0] = server.base();
    boxes = answeringFirst([&] { kept->cmdSendEval->click(); });
    EXPECT_TRUE(kept.isNull() || !kept->isVisible());
    EXPECT_TRUE(server.requests().last().contains(QStringLiteral("&Note=one^^two%5E%5EUserEmail%3D^^")))
        << server.requests().last().toStdString();
    EXPECT_EQ(Online::Setting(QStringLiteral("Openion")), QStringLiteral("4"));

    // the settings' Speed check through the proxy boxes as they stand, not yet applied: the
    // mirror is reachable only through the proxy
    p.settings.txtIP.setText(QStringLiteral("127.0.0.1"));
    p.settings.txtPort.setText(QString::number(server.port()));
    Common::MirrorSites[0] = QStringLiteral("http://127.0.0.1:1");
    server.route(QStringLiteral("/Ver.asp"), {{QStringLiteral("body"), QStringLiteral("Version=4.63")}});
    boxes = answeringFirst([&] { p.settings.cmdCheckSite_Click(); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Rovuzu: Time : "))) << boxes[0].toStdString();
    EXPECT_EQ(server.requests().last(), QStringLiteral("GET /Ver.asp proxy Qorvi Rovuzu"));
    p.settings.txtIP.setText(QString());
    p.settings.txtPort.setText(QString());
    Common::MirrorSites[0] = server.base();
}

} // namespace

const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });

#include "test_onlinechecks_wiring.moc"
