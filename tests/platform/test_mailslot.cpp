/*
 * Exercises MailslotClass, which passes short text messages between processes of one user over
 * Unix datagram sockets. A slot is a socket file in a private folder; a reader opens it by name
 * and polls with ReadMessage, while a writer needs no slot of its own and calls SendMessage with a
 * host and a slot name. Most checks pair a reader and a writer inside one process, and raw sockets
 * stand in for one side where the exact bytes or a foreign peer matter. The slot folder is derived
 * from environment variables, so these must be set before a slot path is asked for.
 */
#include "platform/devices/mailslot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class MailslotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime_.isValid());
        // Every test gets its own empty runtime folder, so slots of other tests or of the user's
        // running programs cannot mix in.
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    }

    // A raw datagram socket bound or connected to a slot path, for what the class must not hide.
    static int rawSocket(const QString &path, bool bindIt)
    {
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        // The terminator is not copied; the zeroed structure supplies it, as long as the path is
        // shorter than sun_path.
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        // Binding creates the socket file and makes this end the receiver; connecting needs a slot
        // that is already bound. The caller closes the descriptor.
        const int rc = bindIt ? ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr)
                              : ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        EXPECT_EQ(rc, 0) << std::strerror(errno);
        return fd;
    }

    QTemporaryDir runtime_;
};

TEST_F(MailslotTest, ReadsNothingWithoutTouchingTheCallersText)
{
    MailslotClass slot;
    QString text = QStringLiteral("kept");
    EXPECT_FALSE(slot.ReadMessage(text)); // closed: no system call
    // The handle tells the states apart: 0 before the first open, positive while open, and -1
    // after a failed open.
    EXPECT_EQ(slot.Handle(), 0);
    ASSERT_TRUE(slot.openMailSlot(QStringLiteral("QorviDozade")));
    EXPECT_TRUE(slot.isOpen());
    EXPECT_GT(slot.Handle(), 0);
    EXPECT_FALSE(slot.ReadMessage(text));
    EXPECT_EQ(text, QStringLiteral("kept"));

    const QFileInfo folder(MailslotClass::slotFolder());
    EXPECT_EQ(folder.absoluteFilePath(), QDir(runtime_.path()).filePath(QStringLiteral("rovuzu")));
    // The mask keeps the user, group and other bits and leaves out Qt's separate owner bits, so
    // equality means mode 0700.
    EXPECT_EQ(folder.permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

TEST_F(MailslotTest, MessagesArriveWholeAndInOrderAsAnsiText)
{
    MailslotClass reader, writer;
    ASSERT_TRUE(reader.openMailSlot(QStringLiteral("QorviDozade")));
    const QString arabic = QStringLiteral("$pc$Translate:\u0633\u0644\u0627\u0645 world");
    const QString host = writer.pcName();
    ASSERT_FALSE(host.isEmpty());
    // An empty host, "*" and this machine's own name all lead to the local slot.
    EXPECT_TRUE(writer.SendMessage(QStringLiteral("first message"), QString(), QStringLiteral("QorviDozade")));
    EXPECT_TRUE(writer.SendMessage(arabic, QStringLiteral("*"), QStringLiteral("QorviDozade")));
    EXPECT_TRUE(writer.SendMessage(QStringLiteral("third"), host, QStringLiteral("QorviDozade")));
    // another machine cannot be reached from here: the message is lost, nothing is delivered
    EXPECT_FALSE(
        writer.SendMessage(QStringLiteral("far"), QStringLiteral("OTHER-PC-X"), QStringLiteral("QorviDozade")));

    QString got;
    ASSERT_TRUE(reader.ReadMessage(got));
    EXPECT_EQ(got, QStringLiteral("first message"));
    ASSERT_TRUE(reader.ReadMessage(got));
    EXPECT_EQ(got, arabic);
    ASSERT_TRUE(reader.ReadMessage(got));
    EXPECT_EQ(got, QStringLiteral("third"));
    // The queue is now drained, which also shows that the message to the other machine was not put
    // into it. The caller's text keeps its last value.
    EXPECT_FALSE(reader.ReadMessage(got));
    EXPECT_EQ(got, QStringLiteral("third"));
}

TEST_F(MailslotTest, SendsExactlyTheTextBytesWithoutTerminator)
{
    // The raw bind needs the folder to exist, and mkpath follows the umask, so the mode is set to
    // 0700 explicitly; a folder open to others would make the writer refuse.
    QDir().mkpath(MailslotClass::slotFolder());
    ::chmod(QFile::encodeName(MailslotClass::slotFolder()).constData(), 0700);
    const int raw = rawSocket(MailslotClass::slotPath(QStringLiteral("QorviStarter")), true);
    MailslotClass writer;
    EXPECT_TRUE(writer.SendMessage(QStringLiteral("$PC$UAC1 abc"), QString(), QStringLiteral("QorviStarter")));
    char buf[64];
    // The text has 12 characters; a terminator sent along would make it 13. MSG_DONTWAIT turns a
    // lost message into a failure instead of a hang.
    EXPECT_EQ(::recv(raw, buf, sizeof buf, MSG_DONTWAIT), 12);
    EXPECT_EQ(QByteArray(buf, 12), QByteArray("$PC$UAC1 abc"));
    ::close(raw);
}

TEST_F(MailslotTest, RefusesOversizedMessagesAndKeepsReadingAfterThem)
{
    MailslotClass reader, writer;
    ASSERT_TRUE(reader.openMailSlot(QStringLiteral("QorviDozade")));
    // One byte over the limit is refused by the sender, while exactly the limit passes.
    const QString big(MailslotClass::MaxMessageBytes + 1, QLatin1Char('a'));
    EXPECT_FALSE(writer.SendMessage(big, QString(), QStringLiteral("QorviDozade")));
    EXPECT_TRUE(writer.SendMessage(QString(MailslotClass::MaxMessageBytes, QLatin1Char('b')), QString(),
                                   QStringLiteral("QorviDozade")));

    // a peer that writes the socket directly is refused by the reader as well
    const int raw = rawSocket(MailslotClass::slotPath(QStringLiteral("QorviDozade")), false);
    const QByteArray bytes = big.toLatin1();
    ASSERT_EQ(::send(raw, bytes.constData(), size_t(bytes.size()), 0), bytes.size());
    // An empty datagram is legal on this socket type, and the reader must not take it for an empty
    // queue.
    ASSERT_EQ(::send(raw, "", 0, 0), 0);
    ASSERT_EQ(::send(raw, "after", 5, 0), 5);
    ::close(raw);

    QString got;
    ASSERT_TRUE(reader.ReadMessage(got));
    EXPECT_EQ(got.size(), MailslotClass::MaxMessageBytes);
    // The oversized and the empty datagram are both passed over within this single call, which
    // goes on to the next usable message.
    ASSERT_TRUE(reader.ReadMessage(got));
    EXPECT_EQ(got, QStringLiteral("after"));
    EXPECT_FALSE(reader.ReadMessage(got));
}

TEST_F(MailslotTest, ReopenClosesFirstAndAHeldNameFails)
{
    MailslotClass first, second;
    ASSERT_TRUE(first.openMailSlot(QStringLiteral("QorviDozade")));
    EXPECT_FALSE(second.openMailSlot(QStringLiteral("QorviDozade"))); // held by a live reader
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(second.Handle(), -1);

    // reopening under another name gives the first name free
    ASSERT_TRUE(first.openMailSlot(QStringLiteral("Other")));
    // Closing a slot removes its socket file too; otherwise the name would still be there after
    // the reader has moved on.
    EXPECT_FALSE(QFileInfo::exists(MailslotClass::slotPath(QStringLiteral("QorviDozade"))));
    EXPECT_TRUE(second.openMailSlot(QStringLiteral("QorviDozade")));
    // a failed open leaves the object closed, its old slot released
    EXPECT_FALSE(first.openMailSlot(QStringLiteral("QorviDozade")));
    EXPECT_FALSE(first.isOpen());
    EXPECT_EQ(first.Handle(), -1);
    EXPECT_FALSE(QFileInfo::exists(MailslotClass::slotPath(QStringLiteral("Other"))));
    // A slot name may not lead out of the slot folder.
    EXPECT_FALSE(first.openMailSlot(QStringLiteral("../escape")));

    second.closeMailSlot();
    const int handle = second.Handle();
    second.closeMailSlot(); // closing twice is harmless and keeps the handle value
    EXPECT_EQ(second.Handle(), handle);
}

TEST_F(MailslotTest, ASocketLeftByAnEndedProcessIsTakenOver)
{
    // Closing a bound Unix socket does not delete its file. The name therefore exists with nobody
    // behind it, unlike the name held by a live reader, and opening must tell the two apart.
    QDir().mkpath(MailslotClass::slotFolder());
    ::close(rawSocket(MailslotClass::slotPath(QStringLiteral("QorviDozade")), true)); // file stays
    ASSERT_TRUE(QFileInfo::exists(MailslotClass::slotPath(QStringLiteral("QorviDozade"))));
    MailslotClass slot;
    EXPECT_TRUE(slot.openMailSlot(QStringLiteral("QorviDozade")));
}

TEST_F(MailslotTest, SendsOnlyIntoThisUsersPrivateFolderAndSlot)
{
    // without a runtime folder the slots live in the shared temporary folder, where another
    // user may have made the folder first
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmpDir = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", runtime_.path().toLocal8Bit());
    const QString folder = MailslotClass::slotFolder();
    // The fallback folder carries the user's numeric id, so that users sharing the temporary
    // folder get different names.
    ASSERT_EQ(folder, runtime_.path() + QStringLiteral("/rovuzu-") + QString::number(::geteuid()));
    const QByteArray nativeFolder = QFile::encodeName(folder);
    ASSERT_EQ(::mkdir(nativeFolder.constData(), 0700), 0);
    const QString slot = MailslotClass::slotPath(QStringLiteral("QorviStarter"));
    const QByteArray nativeSlot = QFile::encodeName(slot);
    const int raw = rawSocket(slot, true);
    // Sends one message and looks at once whether it arrived. It also checks that SendMessage's
    // result agrees with what the socket received, and by reading the message it leaves the queue
    // empty for the next call.
    const auto delivered = [&] {
        MailslotClass writer;
        const bool sent =
            writer.SendMessage(QStringLiteral("$PC$LocalTimes"), QString(), QStringLiteral("QorviStarter"));
        char buf[64];
        const bool got = ::recv(raw, buf, sizeof buf, MSG_DONTWAIT) > 0;
        EXPECT_EQ(sent, got);
        return got;
    };
    EXPECT_TRUE(delivered());

    ASSERT_EQ(::chmod(nativeFolder.constData(), 0755), 0); // others may look in
    EXPECT_FALSE(delivered());
    // Delivery works again once the mode is back, so the mode alone was the reason for the
    // refusal.
    ASSERT_EQ(::chmod(nativeFolder.constData(), 0700), 0);
    EXPECT_TRUE(delivered());
    // Giving files to another user needs root, so this part is left out for ordinary users.
    if (::geteuid() == 0) {
        // a folder, or a slot in it, that belongs to another user ("nobody")
        ASSERT_EQ(::lchown(nativeSlot.constData(), 65534, 65534), 0);
        EXPECT_FALSE(delivered());
        // The slot goes back to root before the folder is changed, so each refusal has a single
        // cause.
        ASSERT_EQ(::lchown(nativeSlot.constData(), 0, 0), 0);
        ASSERT_EQ(::chown(nativeFolder.constData(), 65534, 65534), 0);
        EXPECT_FALSE(delivered());
        MailslotClass reader; // nor does a slot open in it
        EXPECT_FALSE(reader.openMailSlot(QStringLiteral("QorviDozade")));
        ASSERT_EQ(::chown(nativeFolder.constData(), 0, 0), 0);
        EXPECT_TRUE(delivered());
    }
    ::close(raw);
    qputenv("XDG_RUNTIME_DIR", runtimeDir);
    // qgetenv gives a null array for an unset variable, and setting TMPDIR to an empty text would
    // not be the same as removing it.
    if (tmpDir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpDir);
}

TEST_F(MailslotTest, ASlotThatIsNotReadLosesMessagesInsteadOfHoldingTheSender)
{
    MailslotClass reader, writer;
    ASSERT_TRUE(reader.openMailSlot(QStringLiteral("QorviStarter")));
    int sent = 0;
    // The cap ends the loop if the queue never fills. A sender that blocked would hang here, since
    // nobody reads in the meantime.
    while (sent < 10000 && writer.SendMessage(QStringLiteral("answer"), QString(), QStringLiteral("QorviStarter")))
        ++sent;
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, 10000); // the queue filled and the next send came back at once
    QString got;
    ASSERT_TRUE(reader.ReadMessage(got));
    // Taking one message out made one place free, so the slot recovers without being reopened.
    EXPECT_TRUE(writer.SendMessage(QStringLiteral("room again"), QString(), QStringLiteral("QorviStarter")));
}

TEST_F(MailslotTest, MessagesOfAnotherUserAreDropped)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to send as another user";
    MailslotClass reader;
    ASSERT_TRUE(reader.openMailSlot(QStringLiteral("QorviDozade")));
    const pid_t child = ::fork();
    // The child leaves through _exit on each path, so it runs no destructors and does not delete
    // the temporary folder the parent still uses. Each exit code names the step that failed.
    if (child == 0) {
        // connected while still privileged, then sending as "nobody"
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(MailslotClass::slotPath(QStringLiteral("QorviDozade")));
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
            ::_exit(2);
        // The group is changed first, because after giving up the root user id the process may no
        // longer change it.
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(3);
        ::_exit(::send(fd, "$pc$PopUp:", 10, 0) == 10 ? 0 : 4);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 0 proves that the foreign message was really sent, so its absence below is the
    // reader's doing.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    MailslotClass writer;
    ASSERT_TRUE(writer.SendMessage(QStringLiteral("mine"), QString(), QStringLiteral("QorviDozade")));
    QString got;
    // The foreign message was queued first, yet the first read gives the user's own one.
    ASSERT_TRUE(reader.ReadMessage(got));
    EXPECT_EQ(got, QStringLiteral("mine"));
    EXPECT_FALSE(reader.ReadMessage(got));
}

} // namespace
