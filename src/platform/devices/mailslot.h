#pragma once
// MailslotClass: whole-message request channels between the program and its starter. A slot is
// an AF_UNIX datagram socket named after the slot in the user's runtime folder
// ($XDG_RUNTIME_DIR/rovuzu, mode 0700; without a runtime folder /tmp/rovuzu-<uid>), so only this
// machine and this user reach it. Messages are windows-1256 text without a terminator; one send
// is one datagram, one read one whole message, polled without waiting.
#include <QString>

class MailslotClass {
public:
    MailslotClass() = default;
    ~MailslotClass();
    MailslotClass(const MailslotClass &) = delete;
    MailslotClass &operator=(const MailslotClass &) = delete;

    // Largest message accepted in either direction; larger ones are refused.
    static constexpr int MaxMessageBytes = 64 * 1024;

    // The full host name; empty when it cannot be read.
    QString pcName() const;
    bool isOpen() const { return isOpen_; }
    // Descriptor of the read socket: 0 before the first open, -1 after a failed one; a close
    // does not reset it.
    int Handle() const { return handle_; }

    // Creates the slot; a slot of that name that another live process holds makes it fail.
    bool openMailSlot(const QString &slotName);
    void closeMailSlot();
    // computerName empty or "*" or this machine's name: the local slot. Other machines cannot be
    // reached from here and the message is lost, as a slot nobody opened loses it. Nothing is
    // sent unless the slot folder is this user's with mode 0700 and the slot is this user's
    // socket. The send never waits: a slot whose queue is full loses the message (logged).
    bool SendMessage(const QString &message, const QString &computerName, const QString &slotName);
    // The next waiting message from this user, whole. Messages of other users and oversized
    // ones are read and dropped. False (message untouched) when none waits.
    bool ReadMessage(QString &message);

    // The folder of the slots; created with mode 0700 on demand.
    static QString slotFolder();
    static QString slotPath(const QString &slotName);

private:
    int handle_ = 0;
    bool isOpen_ = false;
    QString path_;
};
