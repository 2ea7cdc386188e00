// What a modem says on its serial line: the GSM modem's replies to the SMS driver's commands
// (message lists, memory and phone-book reports, errors) and what it says unasked, and the
// caller-ID reports a telephone modem sends in pieces. The modems are on pseudo-terminals and
// speak the input; any of it ends each exchange with an answer or a time-out.
#include "callerid/cid.h"
#include "callerid/tapi.h"
#include "messaging/modem.h"

#include "fuzzhome.h"
#include "../tests/messaging/scriptedmodem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdint>
#include <cstdlib>

namespace {

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class Host : public CallerId::CallerIdHost {
public:
    Host()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzzcid"));
        db.setDatabaseName(Fuzz::home().filePath(QStringLiteral("home/cid.db")));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE PhoneBook (ID INTEGER PRIMARY KEY AUTOINCREMENT, PhoneNo TEXT NOT NULL, "
                              "Name TEXT NOT NULL, PhoneInfo INTEGER NOT NULL)"));
        q.exec(QStringLiteral("CREATE TABLE Countries (ID INTEGER PRIMARY KEY, Country TEXT NOT NULL, "
                              "CountryCode INTEGER, AreaCodes TEXT)"));
        q.exec(QStringLiteral("INSERT INTO PhoneBook (PhoneNo, Name, PhoneInfo) VALUES ('551234567', 'Friend', 2)"));
    }
    bool arabic() override { return false; }
    QString currentCountry() override { return QStringLiteral("Saudi Arabia"); }
    QSqlDatabase database() override { return QSqlDatabase::database(QStringLiteral("fuzzcid")); }
    void balloon(const QString &, const QString &) override {}
    bool playerBusy() override { return false; }
    void play(const QString &, int) override {}
    void report(const QString &, const QString &) override {}
    bool askYesNo(const QString &) override { return false; }
    QStringList serialDevices() override { return devices; }
    QStringList devices;
};

QByteArray g_input;

} // namespace

// The database connections are made before the application object, so that they outlive it at
// the end.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QSqlDatabase::connectionNames();
    Fuzz::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::start();
    g_input = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));

    // the GSM modem: every command after the opening is answered with the input
    static ScriptedModem gsm;
    static clsSMS sms;
    static bool opened = [] {
        answerOpening(gsm);
        gsm.answer = [](const QByteArray &) { return g_input; };
        clsSMS::Timings fast;
        fast.athTimeout = 3000; // only how long the opening may take on a busy machine
        fast.quietPeriod = 3;
        fast.breakOn = 1;
        fast.breakOff = 1;
        sms.setTimings(fast);
        // each later command waits 8 ms at most: the answer comes at once from the pseudo-terminal,
        // and one that comes late is what the next command meets, which is worth trying too
        return sms.smsOpen(gsm.path(), QStringLiteral("19200,n,8,1"), 8);
    }();
    if (!opened)
        std::abort();  // the harness itself is broken
    gsm.send(g_input); // said unasked
    sms.smsCheck(6);
    clsSMS::MemInfo info;
    sms.smsMemInfo(info);
    QStringList m1, m2, m3;
    sms.smsMemories(m1, m2, m3);
    sms.smsPhoneBookSize();
    int type = 0;
    QString number, name;
    sms.smsReadPhoneBookEntry(1, type, number, name);
    sms.ReadMessages(4, false);
    for (int i = 0; i < sms.Count(); ++i)
        for (int field = 0; field < 8; ++field)
            sms.smsRecordset(field);
    if (!sms.isOpen())
        std::abort(); // words on the line never close the device

    // the caller-ID modem: the input arrives as the report of a call, in two pieces
    static ScriptedModem line;
    static Host host;
    static std::unique_ptr<CallerId::TapiLibrary> none = CallerId::NoTelephony();
    static CallerId::CidModel cid{host, *none};
    static bool watching = [] {
        line.answer = [](const QByteArray &) { return QByteArray("\r\nOK\r\n"); };
        host.devices = {line.path()};
        cid.timings.portSettle = 1;
        cid.timings.bufferReset = 20;
        cid.timings.waitRounds = 2;
        cid.Form_Load();
        cid.Interface = 1;
        cid.chkCID_Click(true);
        return cid.portOpen();
    }();
    if (!watching)
        std::abort();
    line.send(g_input.left(g_input.size() / 2));
    settle(3);
    line.send(g_input.mid(g_input.size() / 2) + "\r\n");
    settle(5);
    if (cid.lstCID.size() > 2000)
        cid.ClearLog();
    return 0;
}
