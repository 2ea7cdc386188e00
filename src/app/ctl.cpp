// rovuzu-ctl: asks a running Rovuzu for times, translations and its window, over the session
// bus (a call starts Rovuzu when its service file is installed) or through its request slot.
#include "platform/devices/mailslot.h"
#include "platform/system/codepage.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstring>

namespace {

// The text ends with its own line break, so it can be printed as it stands or after another
// message. It goes to stdout only when help was asked for; after a wrong call it goes to stderr.
const char *const kUsage = "usage: rovuzu-ctl COMMAND [ARGS]\n"
                           "  is-started                 whether Rovuzu has finished starting\n"
                           "  times COUNTRY CITY DATE    the six times and the Qibla of a city on DATE (yyyy-MM-dd)\n"
                           "  local-times                the times on Rovuzu's main window\n"
                           "  translate WORD             look WORD up in Rovuzu's dictionary\n"
                           "  popup                      show Rovuzu's main window\n"
                           "  slot COMMAND               send COMMAND (isRun:, LocalTimes:, PopUp:, Translate:WORD)\n"
                           "                             to Rovuzu's request slot and print its answer\n";

// These three names must match the ones the running program registers on the bus. The Busy error
// name in callBus repeats the interface name in full, so a change here needs the same change
// there.
const QString kService = QStringLiteral("org.rovuzu.Rovuzu");
const QString kPath = QStringLiteral("/Times");
const QString kInterface = QStringLiteral("org.rovuzu.Times");

// Returns the exit code 3 as well as printing the reason, so that a caller can end with "return
// unreachable(...)".
int unreachable(const QString &why)
{
    std::fprintf(stderr, "rovuzu-ctl: Rovuzu cannot be reached: %s\n", qPrintable(why));
    return 3;
}

// The result is the exit code of the program: 0 for an answer, 3 when the bus or the service
// fails, 4 when the service says it is busy.
int callBus(const QString &method, const QVariantList &args)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return unreachable(QStringLiteral("no D-Bus session bus (%1)").arg(bus.lastError().message()));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(args);
    // a started program may need a while before its first answer
    const QDBusMessage reply = bus.call(call, QDBus::Block, 60000);
    // Tested before the general check below: a busy reply is an error message too, and would
    // otherwise end as "cannot be reached" with code 3.
    if (reply.errorName() == QLatin1String("org.rovuzu.Times.Error.Busy")) {
        std::fprintf(stderr, "rovuzu-ctl: Rovuzu is busy: %s\n", qPrintable(reply.errorMessage()));
        return 4;
    }
    if (reply.type() != QDBusMessage::ReplyMessage)
        return unreachable(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
    // A method that returns nothing, as a plain command may, prints nothing and still ends with 0.
    if (!reply.arguments().isEmpty()) {
        const QVariant v = reply.arguments().first();
        const QString text = v.typeId() == QMetaType::Bool
            ? (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
            : v.toString();
        std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    }
    return 0;
}

// Sends one request to the slot and, for the two commands that have an answer, waits for it. Exit
// codes: 0 done, 2 request too long, 3 a slot is missing or taken, 4 no answer in time.
int callSlot(const QString &command)
{
    MailslotClass starter;
    const bool wantsAnswer =
        command.startsWith(QLatin1String("isRun:")) || command.startsWith(QLatin1String("LocalTimes:"));
    // The answer slot is opened before the request is sent, so that a quick reply already has a
    // place to arrive.
    if (wantsAnswer && !starter.openMailSlot(QStringLiteral("QorviStarter")))
        return unreachable(QStringLiteral("the answer slot %1 is held by another program")
                               .arg(MailslotClass::slotPath(QStringLiteral("QorviStarter"))));
    // The request starts with this computer's name between dollar signs: on a machine named desk,
    // "isRun:" is sent as "$desk$isRun:".
    const QString prefix = QLatin1Char('$') + starter.pcName() + QLatin1Char('$');
    // one request is one datagram: a longer one is refused before it is sent
    const qsizetype length = Platform::toAnsi(prefix + command).size();
    if (length > MailslotClass::MaxMessageBytes) {
        std::fprintf(stderr, "rovuzu-ctl: the request is too long for the slot (%lld bytes, at most %d)\n",
                     static_cast<long long>(length), MailslotClass::MaxMessageBytes);
        return 2;
    }
    if (!starter.SendMessage(prefix + command, QString(), QStringLiteral("QorviDozade")))
        return unreachable(QStringLiteral("no request slot at %1 (is the slot setting on?)")
                               .arg(MailslotClass::slotPath(QStringLiteral("QorviDozade"))));
    // For the other commands 0 means only that the request was sent, not that it was carried out.
    if (!wantsAnswer)
        return 0;
    QElapsedTimer waited;
    waited.start();
    QString answer;
    // The slot is read before the clock is checked, so an answer that is already there is taken
    // without any sleep.
    while (!starter.ReadMessage(answer)) {
        if (waited.elapsed() > 5000) {
            std::fprintf(stderr, "rovuzu-ctl: Rovuzu did not answer within 5 seconds\n");
            return 4;
        }
        QThread::msleep(10);
    }
    std::fprintf(stdout, "%s\n", answer.toLocal8Bit().constData());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Help and an empty command line are served before Qt starts. The test also guarantees the
    // argument that a.first() below relies on.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    const QString cmd = a.first();
    // The list a still holds the command itself, hence n + 1: "times" with its three arguments has
    // size 4. The count must match exactly, so a city name with a space has to be quoted in the
    // shell.
    const auto wants = [&](int n) {
        if (a.size() == n + 1)
            return true;
        std::fprintf(stderr, "rovuzu-ctl: '%s' takes %d argument(s)\n%s", qPrintable(cmd), n, kUsage);
        return false;
    };
    if (cmd == QLatin1String("is-started"))
        return wants(0) ? callBus(QStringLiteral("isStarted"), {}) : 2;
    // The arguments travel as plain strings; the date's form is not checked here.
    if (cmd == QLatin1String("times"))
        return wants(3) ? callBus(QStringLiteral("getTimes"), {a[1], a[2], a[3]}) : 2;
    if (cmd == QLatin1String("local-times"))
        return wants(0) ? callBus(QStringLiteral("getLocalTimes"), {}) : 2;
    if (cmd == QLatin1String("translate"))
        return wants(1) ? callBus(QStringLiteral("TranslateWord"), {a[1]}) : 2;
    if (cmd == QLatin1String("popup"))
        return wants(0) ? callBus(QStringLiteral("PopUp"), {}) : 2;
    if (cmd == QLatin1String("slot"))
        return wants(1) ? callSlot(a[1]) : 2;
    std::fprintf(stderr, "rovuzu-ctl: unknown command '%s'\n%s", qPrintable(cmd), kUsage);
    return 2;
}
