#pragma once
// A GSM modem on a pseudo-terminal: the driver opens path(); every command line the modem
// receives is answered from `replies` (or by `answer`), and a "> " prompt after AT+CMGS= and
// AT+CMGW= takes the PDU up to Ctrl-Z, answered by `onPdu`. A command without an answer is met
// with silence, so the driver's time-outs run out. send() makes the modem speak by itself.
#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

class ScriptedModem {
public:
    ScriptedModem()
    {
        char name[128] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
            return;
        path_ = QString::fromLocal8Bit(name);
        termios t{};
        tcgetattr(slave_, &t);
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        // a program the test starts (a peer) must not hold the modem's end open
        for (int fd : {master_, slave_})
            fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
        notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read);
        QObject::connect(notifier_, &QSocketNotifier::activated, [this] { onRead(); });
    }
    ~ScriptedModem()
    {
        delete notifier_;
        if (master_ >= 0)
            ::close(master_);
        if (slave_ >= 0)
            ::close(slave_);
    }
    ScriptedModem(const ScriptedModem &) = delete;
    ScriptedModem &operator=(const ScriptedModem &) = delete;

    bool ok() const { return master_ >= 0 && !path_.isEmpty(); }
    QString path() const { return path_; }

    // Unsolicited data from the modem.
    void send(const QByteArray &bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            done += n;
        }
    }

    // Command line (without its CR) -> reply.
    QHash<QByteArray, QByteArray> replies;
    // Asked when `replies` has no entry; an empty reply is silence.
    std::function<QByteArray(const QByteArray &)> answer;
    // The PDU sent after a prompt -> reply (default "+CMGS: 1" and OK).
    std::function<QByteArray(const QByteArray &)> onPdu;
    // Every command line and every PDU, in order.
    QList<QByteArray> received;
    QList<QByteArray> pdus;

    int count(const QByteArray &command) const { return int(received.count(command)); }

    // The "> " prompt comes this late (a slow modem).
    int promptDelayMs = 0;

    // The modem is unplugged: its side of the pseudo-terminal closes.
    void hangUp()
    {
        delete notifier_;
        notifier_ = nullptr;
        for (int *fd : {&master_, &slave_})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    }

private:
    void onRead()
    {
        char buf[512];
        for (;;) {
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n; ++i)
                take(buf[i]);
        }
    }

    void take(char c)
    {
        if (inPdu_) {
            if (c == 26) {
                inPdu_ = false;
                pdus.append(line_);
                received.append(line_);
                const QByteArray pdu = line_;
                line_.clear();
                send(onPdu ? onPdu(pdu) : QByteArray("\r\n+CMGS: 1\r\n\r\nOK\r\n"));
            } else {
                line_.append(c);
            }
            return;
        }
        if (c == '\n')
            return;
        if (c != '\r') {
            line_.append(c);
            return;
        }
        const QByteArray command = line_;
        line_.clear();
        received.append(command);
        QByteArray reply;
        if (replies.contains(command))
            reply = replies.value(command);
        else if (answer)
            reply = answer(command);
        else if (command.startsWith("AT+CMGS=") || command.startsWith("AT+CMGW="))
            reply = "\r\n> ";
        if (reply.endsWith("> "))
            inPdu_ = true;
        if (reply.endsWith("> ") && promptDelayMs > 0)
            QTimer::singleShot(promptDelayMs, [this, reply] {
                if (master_ >= 0)
                    send(reply);
            });
        else
            send(reply);
    }

    int master_ = -1;
    int slave_ = -1;
    QString path_;
    QSocketNotifier *notifier_ = nullptr;
    QByteArray line_;
    bool inPdu_ = false;
};

// A modem that answers the opening dialogue.
inline void answerOpening(ScriptedModem &m)
{
    m.replies.insert("ATH", "\r\nOK\r\n");
    m.replies.insert("AT+CMGF=0", "\r\nOK\r\n");
    m.replies.insert("AT+CNMI=2,1,2,1,0", "\r\nOK\r\n");
}
