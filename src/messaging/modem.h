#pragma once
// clsSMS: a GSM phone or modem on a serial device, driven with the AT commands of GSM 07.05 /
// 07.07 in PDU mode. It opens and closes the device, sends an SMS (or stores it in the device),
// reads and deletes the stored messages into records with a cursor, serves the message stores
// and the phone book, and reports what the device announces by itself as signals.
//
// One timer serves as each command's time-out and as the quiet period that ends an exchange:
// a command fails when the device stays silent for its whole time-out, counted from the command
// or from the last data received; after each wait, a quiet period without data ends the exchange
// and the reply is examined for unsolicited indications. The waits run the event loop, so
// everything else of the program goes on meanwhile; callers issue one command at a time.
#include "messaging/pdu.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <cstdint>

class clsSMS : public QObject {
    Q_OBJECT
public:
    // The driver's fixed waits, in milliseconds; tests shorten them.
    struct Timings {
        int athTimeout = 3000;  // each "ATH" try at opening
        int quietPeriod = 1000; // silence that ends an exchange
        int breakOn = 500;      // the break signal at opening
        int breakOff = 25;      // the pause after it
    };

    // One message read from the device. smsRecordset reads the fields by these numbers:
    // Index 0, Memory 1, Sender 2, Received 3, Text 4, SMSC 5, FirstOctet 6, Deleted 7.
    struct SMSRecord {
        int Index = 0;
        QString Memory;
        QString Sender;
        QString SMSC;
        QDateTime Received;
        QString Text;
        std::uint8_t FirstOctet = 0;
        bool Deleted = false;
    };

    struct MemInfo {
        int Mem1Count = 0, Mem1Size = 0, Mem2Count = 0, Mem2Size = 0, Mem3Count = 0, Mem3Size = 0;
    };

    explicit clsSMS(QObject *parent = nullptr);
    ~clsSMS() override; // closes the device

    void setTimings(const Timings &timings) { timings_ = timings; }
    const Timings &timings() const { return timings_; }

    // Public state, as the caller reads and sets it.
    QString LastError;     // the last failure of smsOpen, smsSend, the readers and the checks
    qint32 LastSentID = 0; // reference of the last message sent (storage index when stored); -1 after a failed send
    qint32 DeliveredSentID = 0; // reference of the last delivery report
    QString LastBuffer;         // the reply as it stood after the last received data

    // The records and their cursor (moved only by smsCommand).
    int Count() const { return int(messages_.size()); }
    int smsIndex() const { return smsIndex_; }
    bool isEOF() const { return eof_; }
    bool isBOF() const { return bof_; }

    // device: the serial device's path; settings: "19200,n,8,1"; timeout: the default command
    // time-out in milliseconds. True when the device answered "ATH"; then PDU mode and the
    // new-message indications are asked for.
    bool smsOpen(const QString &device, const QString &settings, int timeout);
    void smsClose();
    bool isOpen() const { return port_.isOpen(); }
    // Asks the device whether it is there ("AT"); false when it stays silent for timeoutMs or
    // is gone. A device gone closes the connection (deviceLost).
    bool smsCheck(int timeoutMs);

    // Sends (SendNow) or stores the message; a text longer than one message goes as the parts of
    // a concatenated message, each acknowledged with its reference (LastSentID: the last part's).
    // msgType: 0 7-bit, 1 7-bit shown at once, 2 UCS2; a character outside the GSM tables makes
    // it UCS2. smsCenter empty: the device's own centre. msgValidity: relative validity code.
    bool smsSend(const QString &smsMobile, const QString &smsMessage, bool DeliveryReport, int msgType,
                 const QString &smsCenter, std::uint8_t msgValidity, bool SendNow);

    static MyGSMGeneral::Validity MessageValidity(std::uint8_t msgCode)
    {
        return MyGSMGeneral::MessageValidity(msgCode);
    }

    // Records: 0 first, 1 previous, 2 next, 3 last, 4 clear.
    void smsCommand(int cmd);
    // The current record's field (numbers above), or a null value with no current record or
    // another number.
    QVariant smsRecordset(int field) const;

    // Message stores. Names holding a double quote, CR, LF or Ctrl-Z are refused.
    bool SelectMemory(const QString &Mem1, const QString &Mem2, const QString &Mem3);
    bool smsMemories(QStringList &Mem1, QStringList &Mem2, QStringList &Mem3);
    bool smsMemInfo(MemInfo &info);
    // Reads one stored message (or all of one status: 0 unread, 1 read, 2 unsent, 3 sent, 4 all)
    // into records; with deleteAfter, each message read is deleted from the device and its record
    // marked Deleted once the device confirms. A message that cannot be decoded is left stored.
    void ReadMessage(int msgNo, bool deleteAfter);
    void ReadMessages(int msgType, bool deleteAfter);

    // Phone book. Numbers and names holding a double quote, CR, LF or Ctrl-Z are refused, and so
    // are characters beyond Latin-1, which the command's bytes cannot carry.
    int smsPhoneBookSize(); // entries; 0 without an answer, -1 on a reply it cannot read
    bool smsReadPhoneBookEntry(int EntryNo, int &smsType, QString &smsNumber, QString &smsName);
    bool smsWritePhoneBookEntry(int EntryNo, int smsType, const QString &smsNumber, const QString &smsName);
    bool smsPhoneBookMemories(QStringList &Mem);
    bool smsSelectPhoneBookMemory(const QString &Mem);

    // The command mechanism, for AT dialogues of other callers too. SendCommand writes the
    // command (every CR LF sent as CR) after emptying the reply; timeoutMs < 0 takes the default.
    // WaitFor: true once the reply holds the text as a line of its own (">" anywhere), false
    // when a line reports an error or the time-out passes. Nothing happens while closed.
    void SendCommand(const QString &command, int timeoutMs = -1);
    bool WaitFor(const QString &text);
    bool TimedOut() const { return timedOut_; }

    // True when the text can stand inside a quoted AT argument.
    static bool IsSafeArgument(QStringView text);

signals:
    void Ring();
    void smsReceived(int index, const QString &store);
    void DeliveryReport(qint32 reference);
    void smsSent(qint32 reference);
    // The device went away (unplugged, switched off, its pseudo-terminal closed): the
    // connection is closed and why is in LastError.
    void deviceLost(const QString &why);

private:
    void onReadyRead();
    void onTimer();
    void ParseBuffer(const QString &reply);
    bool AddMessage(int index, const QString &pdu);
    void pause(int ms);
    // The text between tag and the next line end, or a null text.
    static QString fieldLine(const QString &reply, QStringView tag);
    // The reply's "+CMS ERROR: n" or "+CME ERROR: n" line, or a null text.
    QString errorLine() const;
    void lose(const QString &why);
    // The descriptor reports that the device hung up or failed.
    bool hungUp();

    QSerialPort port_;
    QTimer timer_;
    QTimer hangupCheck_; // while open: whether the device is still there
    Timings timings_;
    int commandTimeout_ = 15000;
    QString buffer_;
    bool timedOut_ = false;
    bool examined_ = true; // the reply holds nothing ParseBuffer has not seen
    QString currentMemory_;
    QList<SMSRecord> messages_;
    int smsIndex_ = 0;
    bool eof_ = false;
    bool bof_ = false;
    std::uint8_t concatRef_ = 0;
};
