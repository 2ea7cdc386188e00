/*
 * Talks to a GSM modem on a serial port with AT commands: it opens the line, sends messages as
 * PDUs, and reads stored messages, message stores and the phone book. A command goes out through
 * SendCommand, which empties buffer_ and starts timer_; WaitFor then runs the event loop while
 * onReadyRead gathers the reply, until the awaited text, an error line, a time-out or the loss of
 * the port. The methods read buffer_ right after WaitFor. Since the buffer, timer and time-out
 * flag are shared, one command must be finished before the next begins. Lines the modem sends
 * unasked reach ParseBuffer and leave as signals.
 */
#include "messaging/modem.h"

#include "messaging/serialline.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRandomGenerator>

#include <poll.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Ends the PDU typed after the modem's prompt, which is why it may not occur inside an argument.
constexpr QChar kCtrlZ = QChar(26);

// The reply's lines, each without its line end; a last line that has no line end yet is left
// out unless `partial`.
QStringList replyLines(const QString &reply, bool partial = false)
{
    // "\r\nOK\r\n" gives the single line "OK". A reply cut off at "+CMGS: 1" gives nothing yet, so
    // a half-received line is not taken for a whole one.
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < reply.size(); ++i) {
        if (reply[i] == u'\r' || reply[i] == u'\n') {
            // Nothing lies between the CR and the LF of a pair, so this test also drops empty
            // lines.
            if (i > start)
                out.append(reply.mid(start, i - start));
            start = i + 1;
        }
    }
    if (partial && start < reply.size())
        out.append(reply.mid(start));
    return out;
}

bool isErrorLine(QStringView line)
{
    // The bare word must be the whole line, while the +CMS and +CME forms are matched by their
    // beginning because a code follows them.
    const QStringView t = line.trimmed();
    return t == u"ERROR" || t.startsWith(u"+CMS ERROR") || t.startsWith(u"+CME ERROR");
}

// Fields of an AT reply at commas, a comma inside double quotes kept; the quotes go.
QStringList splitFields(QStringView text)
{
    // For example 5,"+123",145,"Home, old" gives the four fields 5, +123, 145 and Home, old.
    QStringList out;
    QString field;
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u',' && !quoted) {
            out.append(field.trimmed());
            field.clear();
        } else
            field.append(c);
    }
    // The last field has no comma after it, so it is added here. An empty text therefore gives one
    // empty field, not an empty list.
    out.append(field.trimmed());
    return out;
}

// Escapes nothing; callers check the text with IsSafeArgument first.
QString quoted(const QString &s) { return u'"' + s + u'"'; }

} // namespace

clsSMS::clsSMS(QObject *parent) : QObject(parent)
{
    // One timer has two uses: it limits the wait for an answer, and between commands it marks the
    // end of a burst of incoming data. SendCommand and WaitFor switch its interval.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(timings_.quietPeriod);
    connect(&timer_, &QTimer::timeout, this, &clsSMS::onTimer);
    connect(&port_, &QSerialPort::readyRead, this, &clsSMS::onReadyRead);
    // a device unplugged (or a modem switched off that takes its port with it, or a closed
    // pseudo-terminal, which reads as an error or an end) ends the connection at once rather
    // than leaving every wait to its time-out
    // A read or write error is taken for the device's end only when the descriptor says it
    // hung up: a read that merely found nothing (EAGAIN) is reported as an error too.
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // An error raised while the port is closed, such as a failed open, is left to the caller
        // that asked for it.
        if (!port_.isOpen()
            || (e != QSerialPort::ResourceError && e != QSerialPort::ReadError && e != QSerialPort::WriteError))
            return;
        if (hungUp())
            lose(u"the device hung up"_s); // the system's words ("Resource temporarily unavailable") would mislead
        else
            port_.clearError();
    });
    // Not every device says so through the port's errors (a pseudo-terminal whose other end
    // closed, once the control lines were refused, reads as quiet): the descriptor is asked
    // directly, also while a command waits for its answer.
    hangupCheck_.setInterval(250);
    connect(&hangupCheck_, &QTimer::timeout, this, [this] {
        if (hungUp())
            lose(u"the device hung up"_s);
    });
    // Starts anywhere from 0 to 255, which makes it unlikely that a new run repeats the reference
    // of a long message sent shortly before.
    concatRef_ = std::uint8_t(QRandomGenerator::global()->bounded(256));
}

clsSMS::~clsSMS()
{
    // Closes quietly, without deviceLost.
    timer_.stop();
    hangupCheck_.stop();
    if (port_.isOpen())
        port_.close();
}

// A quotation mark would end the quoted argument early, a line end would end the command, and
// Ctrl-Z has a meaning of its own to the modem. An empty text passes.
bool clsSMS::IsSafeArgument(QStringView text)
{
    for (QChar c : text)
        if (c == u'"' || c == u'\r' || c == u'\n' || c == kCtrlZ)
            return false;
    return true;
}

// Gives what follows the tag up to the line's end, leading space included: "+CPMS: 1,2\r\n" gives
// " 1,2". The result is null when the tag is absent or its line has not ended, which callers test
// with isNull().
QString clsSMS::fieldLine(const QString &reply, QStringView tag)
{
    const qsizetype p = reply.indexOf(tag);
    if (p < 0)
        return QString();
    const qsizetype from = p + tag.size();
    qsizetype end = reply.indexOf(u'\r', from);
    const qsizetype lf = reply.indexOf(u'\n', from);
    // Takes whichever line end comes first; with no CR at all the LF decides, and if that is
    // absent too, end stays negative.
    if (end < 0 || (lf >= 0 && lf < end))
        end = lf;
    if (end < 0)
        return QString();
    return reply.mid(from, end - from);
}

void clsSMS::pause(int ms)
{
    if (ms <= 0)
        return;
    // A local event loop rather than a sleep, so data from the port is still collected. Other
    // slots of the program can run meanwhile.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// --- the command mechanism ---------------------------------------------------------------

void clsSMS::SendCommand(const QString &command, int timeoutMs)
{
    // On a closed port nothing is sent, and the WaitFor that follows returns false at once, so
    // callers need no test of their own between the two.
    if (!port_.isOpen())
        return;
    timer_.stop();
    timedOut_ = false;
    // A negative time-out stands for the one given to smsOpen.
    timer_.setInterval(timeoutMs < 0 ? commandTimeout_ : timeoutMs);
    // what the device sent since the last look is examined before it is thrown away, so an
    // indication that came while nothing waited is not lost to the next command
    const QByteArray waiting = port_.readAll();
    if (!waiting.isEmpty()) {
        buffer_ += QString::fromLatin1(waiting);
        examined_ = false;
    }
    if (!examined_ && !buffer_.isEmpty())
        ParseBuffer(buffer_);
    // From here on the buffer holds only what comes after the command, so an old "OK" cannot
    // answer it.
    buffer_.clear();
    examined_ = true;
    QString line = command;
    // The modem gets a bare CR as line end. The text then goes out as Latin-1, one byte to a
    // character.
    line.replace(u"\r\n"_s, u"\r"_s);
    port_.write(line.toLatin1());
    // Started after the write, so the time-out counts from the sending; onReadyRead starts it
    // again with each piece that arrives.
    timer_.start();
    QCoreApplication::processEvents();
}

// True only when the awaited text came; an error line, a time-out and a lost port all give false,
// and TimedOut() or errorLine() tell them apart.
bool clsSMS::WaitFor(const QString &text)
{
    if (!port_.isOpen())
        return false;
    const QString wanted = text.toUpper();
    // The prompt comes without a line end, so it is looked for anywhere in the buffer, while other
    // texts must be a complete line.
    const bool prompt = wanted == u">";
    // 1: the awaited text came, 0: an error line, -1: nothing yet
    const auto verdict = [&]() -> int {
        if (prompt && buffer_.contains(u'>'))
            return 1;
        for (const QString &l : replyLines(buffer_)) {
            if (!prompt && l.trimmed() == wanted)
                return 1;
            if (isErrorLine(l))
                return 0;
        }
        return -1;
    };
    bool result = false;
    // The loop ends from outside through onTimer, which sets timedOut_, or through lose() and
    // smsClose(), which close the port.
    while (!timedOut_ && port_.isOpen()) {
        // Looked at before waiting, since the answer may already have come while SendCommand
        // processed events.
        const int v = verdict();
        if (v >= 0) {
            result = v == 1;
            break;
        }
        // Sleeps until something happens; the running timer makes sure that it wakes up even when
        // the modem stays silent.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // A running timer starts over with the short interval, and when it fires onTimer empties the
    // buffer. A caller must therefore read buffer_ before it lets the event loop run again.
    timer_.setInterval(timings_.quietPeriod);
    return result;
}

void clsSMS::onReadyRead()
{
    // Each arrival restarts the timer, so a long reply is not cut off while it is still coming in.
    timer_.stop();
    buffer_ += QString::fromLatin1(port_.readAll());
    examined_ = false;
    timer_.start();
    // A copy that remains after buffer_ has been emptied.
    LastBuffer = buffer_;
}

void clsSMS::onTimer()
{
    timer_.stop();
    // Set also when a mere quiet period ends; it means something only between a SendCommand and
    // its WaitFor, as SendCommand clears it.
    timedOut_ = true;
    // Taken out of the buffer first, because a slot reached by ParseBuffer's signals may send a
    // command that fills the buffer anew.
    const QString reply = buffer_;
    buffer_.clear();
    examined_ = true;
    timer_.setInterval(timings_.quietPeriod);
    ParseBuffer(reply);
}

void clsSMS::ParseBuffer(const QString &reply)
{
    // every indication of the reply, in order
    const QStringList lines = replyLines(reply, true);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // For +CMTI: "SM",3 the signal carries index 3 and the store name with its quotes. Without
        // a comma it carries index 0 and no name.
        if (line.startsWith(u"+CMTI:")) {
            const QString rest = line.mid(6);
            const qsizetype comma = rest.indexOf(u',');
            if (comma < 0) {
                emit smsReceived(0, QString());
                continue;
            }
            bool ok = false;
            const int index = rest.mid(comma + 1).trimmed().toInt(&ok);
            emit smsReceived(ok ? index : 0, rest.left(comma).trimmed());
        } else if (line.startsWith(u"+CDS:")) {
            // "+CDS: <TPDU length>" and the report's PDU on the next line, with or without the
            // centre's part
            if (i + 1 < lines.size()) {
                QString pdu = MyGSMGeneral::RemoveBlanks(lines[i + 1]);
                const int length = line.mid(5).trimmed().toInt();
                // Two hex digits make a byte, so with length 25 a line of 50 digits holds the TPDU
                // alone. The "00" put before it stands for a centre part of no length, which the
                // decoder expects.
                if (length > 0 && pdu.size() == 2 * length)
                    pdu.prepend(u"00"_s);
                MyGSMGeneral::DecodedPDU report;
                // The two low bits give the message type, and 2 is a status report. Only then is
                // the PDU line skipped; otherwise the loop examines it like any other line.
                if (MyGSMGeneral::DecodePDU(pdu, report) && (report.FirstOctet & 3) == 2) {
                    DeliveredSentID = report.Reference;
                    ++i;
                }
            }
            emit DeliveryReport(DeliveredSentID);
        } else if (line == u"RING") {
            emit Ring();
        }
    }
}

// --- opening, closing, sending -----------------------------------------------------------

bool clsSMS::smsOpen(const QString &device, const QString &settings, int timeout)
{
    timer_.setInterval(timings_.quietPeriod);
    commandTimeout_ = timeout;
    // The arguments are checked before the port is touched. Every failure leaves a reason in
    // LastError; an open connection is refused, not replaced, so smsClose has to come first.
    if (device.isEmpty()) {
        LastError = u"No serial device is chosen."_s;
        return false;
    }
    if (port_.isOpen()) {
        LastError = u"The serial device is already open."_s;
        return false;
    }
    if (timeout <= 0) {
        LastError = u"The time-out must be a positive number of milliseconds."_s;
        return false;
    }
    Messaging::LineSettings line;
    if (!Messaging::ParseLineSettings(settings, line)) {
        LastError = u"The serial settings \"%1\" cannot be read."_s.arg(settings);
        return false;
    }
    port_.setPortName(device);
    if (!port_.open(QIODevice::ReadWrite)) {
        LastError = port_.errorString();
        return false;
    }
    if (!Messaging::ApplyLineSettings(port_, line)) {
        LastError = port_.errorString();
        port_.close();
        return false;
    }
    // not every device carries the control lines (a pseudo-terminal has none)
    port_.setDataTerminalReady(true);
    port_.setRequestToSend(true);
    // Drops the error that a refused control line leaves behind, so it is not taken for a fault of
    // the commands that follow.
    port_.clearError();

    port_.setBreakEnabled(true);
    // The pauses keep the event loop running between setting and releasing the break.
    pause(timings_.breakOn);
    port_.setBreakEnabled(false);
    pause(timings_.breakOff);
    port_.clearError();
    QCoreApplication::processEvents();

    bool answered = false;
    // Up to three tries with a short time-out of their own. The bare line end after a failed one
    // closes off a half-received command; its answer is not awaited.
    for (int attempt = 0; attempt < 3 && !answered; ++attempt) {
        SendCommand(u"ATH\r\n"_s, timings_.athTimeout);
        answered = WaitFor(u"OK"_s);
        if (!answered)
            SendCommand(u"\r\n"_s);
    }
    if (!answered) {
        LastError = u"The device did not answer."_s;
        // Otherwise the timer started by the last command would still fire after the port is
        // closed.
        timer_.stop();
        port_.close();
        return false;
    }
    // Started only once the modem has answered; smsClose, lose and the destructor stop it.
    hangupCheck_.start();
    // Chooses PDU mode, on which sending, listing and reading below all depend.
    SendCommand(u"AT+CMGF=0\r\n"_s);
    WaitFor(u"OK"_s);
    // Asks for the +CMTI and +CDS lines that ParseBuffer turns into signals, with a second set of
    // values for a modem that refuses the first. Neither answer decides whether the opening
    // succeeds.
    SendCommand(u"AT+CNMI=2,1,2,1,0\r\n"_s);
    if (!WaitFor(u"OK"_s)) {
        SendCommand(u"AT+CNMI=1,1,2,2,1\r\n"_s);
        WaitFor(u"OK"_s);
    }
    return true;
}

void clsSMS::smsClose()
{
    // Emits no deviceLost, as the caller asked for the end. A WaitFor still running further up the
    // stack sees the closed port and returns false.
    timer_.stop();
    hangupCheck_.stop();
    if (port_.isOpen())
        port_.close();
}

bool clsSMS::hungUp()
{
    if (!port_.isOpen() || port_.handle() < 0)
        return false;
    // No events are requested, because poll reports a hang-up, an error or a bad descriptor in
    // revents anyway. The time-out of 0 makes it answer at once.
    pollfd p{int(port_.handle()), 0, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void clsSMS::lose(const QString &why)
{
    LastError = u"The modem went away: %1"_s.arg(why.isEmpty() ? u"the device was closed"_s : why);
    timer_.stop();
    hangupCheck_.stop();
    // Closed before the signal, so a slot already finds the port closed and a waiting command
    // ends. LastError is set first, for smsSend to hand on as its own reason.
    port_.close();
    emit deviceLost(LastError);
}

bool clsSMS::smsCheck(int timeoutMs)
{
    if (!port_.isOpen()) {
        LastError = u"The device is not open."_s;
        return false;
    }
    // A plain AT changes nothing in the modem and should bring "OK" back.
    SendCommand(u"AT\r\n"_s, timeoutMs);
    if (WaitFor(u"OK"_s))
        return true;
    // When the port was lost during the wait, the reason set by lose() is kept.
    if (port_.isOpen())
        LastError = u"The modem stopped answering."_s;
    return false;
}

QString clsSMS::errorLine() const
{
    // Gives the line with its code, or null for a plain "ERROR" and after a time-out, when onTimer
    // has already emptied the buffer; callers then use a general sentence.
    for (const QString &l : replyLines(buffer_, true)) {
        const QString t = l.trimmed();
        if (t.startsWith(u"+CMS ERROR") || t.startsWith(u"+CME ERROR"))
            return t;
    }
    return QString();
}

bool clsSMS::smsSend(const QString &smsMobile, const QString &smsMessage, bool DeliveryReport, int msgType,
                     const QString &smsCenter, std::uint8_t msgValidity, bool SendNow)
{
    // Sends the message, or stores it in the modem when SendNow is false, part after part. The
    // first failure ends the loop, so false can also mean that earlier parts have already gone.
    const QString number = MyGSMGeneral::CleanNumber(smsMobile.trimmed());
    if (!port_.isOpen()) {
        LastError = u"The device is not open."_s;
        return false;
    }
    MyGSMGeneral::SubmitOptions options;
    options.DeliveryReport = DeliveryReport;
    options.msgType = msgType;
    options.smsCenter = smsCenter;
    options.msgValidity = msgValidity;
    const QList<MyGSMGeneral::SubmitPart> parts = MyGSMGeneral::MakeSubmitPDUs(number, smsMessage, options, concatRef_);
    if (parts.isEmpty()) {
        LastError = u"The number or the message cannot be sent."_s;
        return false;
    }
    // Only a message of several parts uses up a reference. The counter is a single byte and goes
    // from 255 back to 0.
    if (parts.size() > 1)
        ++concatRef_;
    const QString tag = SendNow ? u"+CMGS"_s : u"+CMGW"_s;
    for (const MyGSMGeneral::SubmitPart &part : parts) {
        // The length is that of the TPDU in bytes, without the centre's part at the front of the
        // PDU.
        SendCommand((SendNow ? u"AT+CMGS="_s : u"AT+CMGW="_s) + QString::number(part.tpduLength) + u"\r\n"_s);
        if (!WaitFor(u">"_s)) {
            const QString code = errorLine();
            LastError = !code.isEmpty() ? u"The device refused the message: "_s + code
                : !port_.isOpen()       ? LastError
                                        : u"The device did not ask for the message."_s;
            return false;
        }
        // No line end follows the PDU; Ctrl-Z ends it. This SendCommand also clears the prompt
        // from the buffer before the final answer is awaited.
        SendCommand(part.pdu + kCtrlZ);
        if (!WaitFor(u"OK"_s)) {
            const QString code = errorLine();
            LastError = !code.isEmpty() ? u"The device refused the message: "_s + code
                : !port_.isOpen()       ? LastError
                                        : u"The device did not take the message."_s;
            return false;
        }
        const qsizetype p = buffer_.indexOf(tag);
        if (p < 0) {
            LastError = u"The device did not give the message's reference."_s;
            return false;
        }
        const qsizetype cr = buffer_.indexOf(u'\r', p);
        // The tag and its colon take six characters, so in "+CMGS: 12\r" the text from p + 6 to
        // the CR is " 12", giving 12. The test asks for at least one character there.
        if (cr > p + 6) {
            LastSentID = buffer_.mid(p + 6, cr - p - 6).trimmed().toInt();
            emit smsSent(LastSentID);
        }
    }
    return true;
}

// --- records -----------------------------------------------------------------------------

void clsSMS::smsCommand(int cmd)
{
    // Moves a position that counts from 1 over the messages read so far: 0 goes to the first, 1
    // back, 2 forward, 3 to the last, and 4 empties the list in memory without touching the modem.
    // Other values only repeat the range check below.
    switch (cmd) {
    case 0:
        smsIndex_ = 1;
        bof_ = false;
        eof_ = false;
        break;
    case 1:
        --smsIndex_;
        eof_ = false;
        break;
    case 2:
        ++smsIndex_;
        bof_ = false;
        break;
    case 3:
        smsIndex_ = Count();
        bof_ = false;
        eof_ = false;
        break;
    case 4:
        messages_.clear();
        smsIndex_ = 0;
        break;
    default:
        break;
    }
    // With three records, a step forward from 3 gives 4, which returns to 3 and sets eof_; a step
    // back from 1 gives 0, which returns to 1 and sets bof_. An empty list leaves the position at
    // 0 with eof_ set.
    if (smsIndex_ > Count() || Count() == 0) {
        smsIndex_ = Count();
        eof_ = true;
    } else if (smsIndex_ < 1) {
        smsIndex_ = 1;
        bof_ = true;
    }
}

QVariant clsSMS::smsRecordset(int field) const
{
    // An empty list or an unknown field gives an invalid QVariant. The position counts from 1 and
    // the list from 0, hence the - 1.
    if (smsIndex_ < 1 || smsIndex_ > Count())
        return QVariant();
    const SMSRecord &r = messages_[smsIndex_ - 1];
    switch (field) {
    case 0:
        return r.Index;
    case 1:
        return r.Memory;
    case 2:
        return r.Sender;
    case 3:
        return r.Received;
    case 4:
        return r.Text;
    case 5:
        return r.SMSC;
    case 6:
        return int(r.FirstOctet);
    case 7:
        return r.Deleted;
    default:
        return QVariant();
    }
}

bool clsSMS::AddMessage(int index, const QString &pdu)
{
    MyGSMGeneral::DecodedPDU d;
    // A PDU that cannot be decoded adds no record, and the false result keeps callers from
    // deleting it in the modem.
    if (!MyGSMGeneral::DecodePDU(pdu, d))
        return false;
    SMSRecord r;
    r.Index = index;
    r.Memory = currentMemory_;
    r.Sender = d.Sender;
    r.SMSC = d.SMSC;
    r.Received = d.Received;
    r.Text = d.Text;
    r.FirstOctet = d.FirstOctet;
    messages_.append(r);
    return true;
}

void clsSMS::ReadMessage(int msgNo, bool deleteAfter)
{
    SendCommand(u"AT+CMGR="_s + QString::number(msgNo) + u"\r\n"_s);
    if (!WaitFor(u"OK"_s))
        return;
    // Copied out now, because the deletion command below empties the buffer.
    const QStringList lines = replyLines(buffer_);
    // The PDU stands on the line after +CMGR, so the last line is never tried as a header.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].trimmed().startsWith(u"+CMGR"))
            continue;
        if (!AddMessage(msgNo, lines[i + 1]) || !deleteAfter)
            return;
        // the deletion is confirmed before the record says so, and before the next command
        SendCommand(u"AT+CMGD="_s + QString::number(msgNo) + u"\r\n"_s);
        if (WaitFor(u"OK"_s))
            messages_.last().Deleted = true;
        return;
    }
}

void clsSMS::ReadMessages(int msgType, bool deleteAfter)
{
    SendCommand(u"AT+CMGL="_s + QString::number(msgType) + u"\r\n"_s);
    if (!WaitFor(u"OK"_s)) {
        LastError =
            TimedOut() ? u"The device did not list its messages."_s : u"The device refused to list its messages."_s;
        return;
    }
    // The whole listing is copied before the loop, whose deletions overwrite the buffer.
    const QStringList lines = replyLines(buffer_);
    qsizetype i = 0;
    while (i < lines.size()) {
        const QString line = lines[i].trimmed();
        if (!line.startsWith(u"+CMGL")) {
            ++i;
            continue;
        }
        // From "+CMGL: 3,1,,25" the text after the colon is split, and field 0 gives the index 3.
        const int index = splitFields(line.mid(6)).value(0).toInt();
        QString pdu;
        // Gathers the lines up to the next header or the closing "OK" and stops on that line
        // without passing it, so the outer loop starts there.
        for (++i; i < lines.size(); ++i) {
            const QString next = lines[i].trimmed();
            if (next == u"OK" || next.startsWith(u"+CMGL"))
                break;
            pdu += next + u"\r\n"_s;
        }
        // a message that cannot be read is left in the device rather than lost
        if (!AddMessage(index, pdu) || !deleteAfter)
            continue;
        SendCommand(u"AT+CMGD="_s + QString::number(index) + u"\r\n"_s);
        // The record marked is the one AddMessage has just appended. A failed deletion is noted in
        // LastError and the loop goes on with the next message.
        if (WaitFor(u"OK"_s))
            messages_.last().Deleted = true;
        else
            LastError = u"The device did not delete message %1."_s.arg(index);
    }
}

// --- message stores ----------------------------------------------------------------------

bool clsSMS::SelectMemory(const QString &Mem1, const QString &Mem2, const QString &Mem3)
{
    // All three names are checked before anything is sent, since they go between quotes in the
    // command.
    if (!IsSafeArgument(Mem1) || !IsSafeArgument(Mem2) || !IsSafeArgument(Mem3)) {
        LastError = u"A store name holds a character that cannot be sent."_s;
        return false;
    }
    currentMemory_ = Mem1;
    SendCommand(u"AT+CPMS="_s + quoted(Mem1) + u',' + quoted(Mem2) + u',' + quoted(Mem3) + u"\r\n"_s);
    return WaitFor(u"OK"_s);
}

bool clsSMS::smsMemories(QStringList &Mem1, QStringList &Mem2, QStringList &Mem3)
{
    SendCommand(u"AT+CPMS=?\r\n"_s);
    if (!WaitFor(u"OK"_s))
        return false;
    QString text = fieldLine(buffer_, u"+CPMS:");
    if (text.isNull())
        return false;
    // The group borders are marked before the brackets go: ("ME","SM"),("ME"),("SM") becomes
    // ME,SM$ME$SM, which splits into three lists. The caller's lists are untouched when fewer than
    // three groups are found.
    text.replace(u"),("_s, u"$"_s);
    text.remove(u'(');
    text.remove(u')');
    text.remove(u'"');
    const QStringList groups = text.split(u'$');
    if (groups.size() < 3)
        return false;
    Mem1 = groups[0].trimmed().split(u',');
    Mem2 = groups[1].trimmed().split(u',');
    Mem3 = groups[2].trimmed().split(u',');
    return true;
}

bool clsSMS::smsMemInfo(MemInfo &info)
{
    SendCommand(u"AT+CPMS?\r\n"_s);
    if (!WaitFor(u"OK"_s))
        return false;
    const QString text = fieldLine(buffer_, u"+CPMS:");
    if (text.isNull())
        return false;
    const QStringList f = splitFields(text);
    if (f.size() < 9)
        return false;
    int v[6];
    // The reply holds three groups of name, used and total, as in "ME",3,50,"ME",3,50,"SM",0,20;
    // the names at 0, 3 and 6 are skipped. info is written only after all six numbers have been
    // read.
    const int at[6] = {1, 2, 4, 5, 7, 8};
    for (int k = 0; k < 6; ++k) {
        bool ok = false;
        v[k] = f[at[k]].toInt(&ok);
        if (!ok)
            return false;
    }
    info = MemInfo{v[0], v[1], v[2], v[3], v[4], v[5]};
    return true;
}

// --- phone book --------------------------------------------------------------------------

int clsSMS::smsPhoneBookSize()
{
    SendCommand(u"AT+CPBR=?\r\n"_s);
    if (!WaitFor(u"OK"_s))
        return 0;
    // From "+CPBR: (1-250),40,16" the text between the dash and the bracket gives 250. The result
    // is 0 when the modem gives no such line and -1 when the line's range cannot be read.
    const qsizetype p = buffer_.indexOf(u"+CPBR:");
    if (p < 0)
        return 0;
    const qsizetype dash = buffer_.indexOf(u'-', p);
    const qsizetype close = dash < 0 ? -1 : buffer_.indexOf(u')', dash);
    if (close < 0)
        return -1;
    bool ok = false;
    const int size = buffer_.mid(dash + 1, close - dash - 1).trimmed().toInt(&ok);
    return ok ? size : -1;
}

bool clsSMS::smsReadPhoneBookEntry(int EntryNo, int &smsType, QString &smsNumber, QString &smsName)
{
    SendCommand(u"AT+CPBR="_s + QString::number(EntryNo) + u"\r\n"_s);
    if (!WaitFor(u"OK"_s))
        return false;
    const QString text = fieldLine(buffer_, u"+CPBR:");
    if (text.isNull())
        return false;
    // The fields are entry, number, type and name, as in 5,"+123",145,"Home". The type is
    // converted before any result is assigned, so a failure leaves the caller's variables as they
    // were.
    const QStringList f = splitFields(text);
    if (f.size() < 4)
        return false;
    bool ok = false;
    const int type = f[2].toInt(&ok);
    if (!ok)
        return false;
    smsNumber = f[1];
    smsType = type;
    smsName = f[3];
    return true;
}

bool clsSMS::smsWritePhoneBookEntry(int EntryNo, int smsType, const QString &smsNumber, const QString &smsName)
{
    // the command goes as single bytes: a character beyond them would be stored as "?"
    if (!IsSafeArgument(smsNumber) || !IsSafeArgument(smsName) || !MyGSMGeneral::IsSingleByteText(smsName)
        || !MyGSMGeneral::IsSingleByteText(smsNumber)) {
        LastError = u"The number or the name holds a character that cannot be sent."_s;
        return false;
    }
    // The number and the name go between quotes, the entry and the type as bare numbers; the modem
    // answers "OK" or an error line.
    SendCommand(u"AT+CPBW="_s + QString::number(EntryNo) + u',' + quoted(smsNumber) + u',' + QString::number(smsType)
                + u',' + quoted(smsName) + u"\r\n"_s);
    return WaitFor(u"OK"_s);
}

bool clsSMS::smsPhoneBookMemories(QStringList &Mem)
{
    SendCommand(u"AT+CPBS=?\r\n"_s);
    if (!WaitFor(u"OK"_s))
        return false;
    // Works like smsMemories but with a single group: ("SM","ME") gives SM and ME.
    QString text = fieldLine(buffer_, u"+CPBS:");
    if (text.isNull())
        return false;
    text.remove(u'(');
    text.remove(u')');
    text.remove(u'"');
    Mem = text.trimmed().split(u',');
    return true;
}

bool clsSMS::smsSelectPhoneBookMemory(const QString &Mem)
{
    // Phone book reads and writes that follow apply to the store chosen here, so it has to be
    // selected first.
    if (!IsSafeArgument(Mem)) {
        LastError = u"The store name holds a character that cannot be sent."_s;
        return false;
    }
    SendCommand(u"AT+CPBS="_s + quoted(Mem) + u"\r\n"_s);
    return WaitFor(u"OK"_s);
}
