// Caller identification in the started program: with watching enabled in the stored settings,
// the start-up opens the modem on its serial device (a scripted modem on a pseudo-terminal);
// a call reported by the modem is named from the program's phone book, listed, logged in CID.log
// and announced in the tray icon's balloon; the main window's Telephone button opens the window
// (grabbed as callerid_program_*.png).
#include "app/calleridwiring.h"
#include "callerid/cid.h"
#include "callerid/windows/frmcid.h"
#include "../messaging/scriptedmodem.h"
#include "platform/system/paths.h"
#include "platform/system/userstore.h"
#include "platform/windows/systray.h"
#include "settings/setupmodel.h"
#include "startedprogram.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

template <class F>
bool waitUntil(F done, int ms = 5000)
{
    QDeadlineTimer t(ms);
    while (!done() && !t.hasExpired())
        pump(5);
    return done();
}

QList<mSystray::TrayIconData> g_tray;

void set(const char *section, const char *key, const QString &value)
{
    Platform::SaveSetting(Platform::AppName, QString::fromLatin1(section), QString::fromLatin1(key), value);
}

} // namespace

TEST(CallerIdProgram, ACallOnTheModemIsNamedListedLoggedAndAnnounced)
{
    ScriptedModem modem;
    ASSERT_TRUE(modem.ok());
    modem.answer = [](const QByteArray &) { return QByteArray("\r\nOK\r\n"); };
    set("CIDOptions", "Enabled", QStringLiteral("1"));
    set("CIDoptions", "Interface", QStringLiteral("1"));
    set("CIDOptions", "COM Device", modem.path());
    set("CIDOptions", "AT", QStringLiteral("AT+VCID=1"));
    set("CIDOptions", "Country", QStringLiteral("966"));
    set("CIDOptions", "Area", QStringLiteral("2"));
    StartedProgram program;
    program.tray.setShell([](int, const mSystray::TrayIconData &r) {
        g_tray << r;
        return true;
    });
    ASSERT_TRUE(program.start(1));
    CallerId::CidModel *cid = App::ProgramCallerId(program.hosts);
    ASSERT_NE(cid, nullptr); // loaded at start-up, with no window
    EXPECT_EQ(App::ProgramCallerIdWindow(program.hosts), nullptr);
    EXPECT_TRUE(cid->chkCID);
    EXPECT_TRUE(cid->portOpen());
    ASSERT_TRUE(waitUntil([&] { return modem.count("AT+VCID=1") == 1; }));

    QSqlQuery q(program.databases.cnDozade.db());
    ASSERT_TRUE(
        q.exec(QStringLiteral("INSERT INTO PhoneBook (PhoneNo, Name, PhoneInfo) VALUES ('4561234', 'Abu Khalid', 0)")));
    QFile::remove(Platform::Paths::inProgram(QStringLiteral("CID.log")));
    g_tray.clear();

    modem.send("\r\nRING\r\n\r\nDATE = 0603\r\nTIME = 09");
    pump(30);
    modem.send("15\r\nNMBR = 024561234");
    pump(30);
    modem.send("\r\n");
    ASSERT_TRUE(waitUntil([&] { return !cid->lstCID.isEmpty(); }));
    EXPECT_TRUE(cid->lstCID[0].endsWith(QStringLiteral("            456-1234 Abu Khalid")))
        << cid->lstCID[0].toStdString();

    QFile log(Platform::Paths::inProgram(QStringLiteral("CID.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()), cid->lstCID[0] + QStringLiteral("\r\n"));

    ASSERT_FALSE(g_tray.isEmpty());
    const mSystray::TrayIconData &b = g_tray.last();
    EXPECT_EQ(mSystray::FieldText(b.szInfoTitle), QStringLiteral("Qorvi Rovuzu - New Call مكالمة جديدة"));
    EXPECT_EQ(mSystray::FieldText(b.szInfo), cid->lstCID[0].mid(22));
    EXPECT_EQ(b.hWnd.data(), static_cast<QWidget *>(program.form->chkMsg));
    EXPECT_EQ(b.dwInfoFlags, quint32(mSystray::NIIF_WARNING));

    // the Telephone button opens the window on the same list
    QPushButton *button = program.form->buttons.value(QStringLiteral("cmdCID"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    pump(50);
    CallerId::frmCID *w = App::ProgramCallerIdWindow(program.hosts);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->lstCID->item(0)->text(), cid->lstCID[0]);
    for (bool arabic : {false, true}) {
        program.settings.OpArabic.setValue(arabic);
        program.settings.OpEnglish.setValue(!arabic);
        w->Form_Paint();
        pump(50);
        w->grab().save(QString::fromLatin1(ROVUZU_BUILD_DIR)
                       + (arabic ? QStringLiteral("/callerid_program_arabic.png")
                                 : QStringLiteral("/callerid_program_english.png")));
    }
    // closing with Enable ticked only hides it: calls keep coming
    w->imgClose_Click();
    EXPECT_FALSE(w->isVisible());
    modem.send("\r\nNMBR = 0551112222\r\n");
    ASSERT_TRUE(waitUntil([&] { return cid->lstCID.size() == 2; }));
}

// a first start: the program folder seeded from the shipped data
const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });
