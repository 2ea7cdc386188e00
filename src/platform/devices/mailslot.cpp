#include "platform/devices/mailslot.h"
#include "platform/system/savefile.h"

#include "platform/system/codepage.h"
#include "platform/system/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <vector>

namespace {

bool validSlotName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool fillAddress(const QString &path, sockaddr_un &addr, socklen_t &len)
{
    const QByteArray native = QFile::encodeName(path);
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (native.isEmpty() || native.size() >= int(sizeof addr.sun_path))
        return false;
    std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
    len = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(native.size()) + 1);
    return true;
}

// The folder must be ours and closed to everyone else: it is what keeps other users away.
bool ensurePrivateFolder(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    if (!Platform::makeFolder(folder))
        return false;
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        // someone else made it first (the fallback lies in the shared temporary folder): the
        // slot stays off, and the log says why
        Platform::logLine(
            QStringLiteral("Slot folder %1 is not a folder of this user's alone (owner %2): the slots are off")
                .arg(folder)
                .arg(::lstat(native.constData(), &st) == 0 ? QString::number(st.st_uid) : QStringLiteral("?")));
        return false;
    }
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        Platform::logLine(QStringLiteral("Slot folder %1 cannot be made private: the slots are off").arg(folder));
        return false;
    }
    return true;
}

// Before anything is sent into the folder it must still be ours and closed to everyone else:
// another user who made the folder first (the fallback lies in the shared temporary folder)
// could otherwise stand in for the peer, read what we send and hold our answers up.
bool folderIsPrivate(const QString &folder)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 0777) == 0700;
}

bool peerIsOurs(const char *path)
{
    struct stat st {};
    return ::lstat(path, &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
}

// A socket file left by a process that ended refuses connections; a live slot accepts them.
bool slotIsLive(const sockaddr_un &addr, socklen_t len)
{
    const int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return true;
    const bool live = ::connect(probe, reinterpret_cast<const sockaddr *>(&addr), len) == 0;
    ::close(probe);
    return live;
}

} // namespace

MailslotClass::~MailslotClass() { closeMailSlot(); }

QString MailslotClass::pcName() const { return QSysInfo::machineHostName(); }

QString MailslotClass::slotFolder()
{
    const QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty()) // no login session: a private folder of this user in the temporary folder
        return QDir::tempPath() + QStringLiteral("/rovuzu-") + QString::number(::geteuid());
    return QDir(base).filePath(QStringLiteral("rovuzu"));
}

QString MailslotClass::slotPath(const QString &slotName) { return slotFolder() + QLatin1Char('/') + slotName; }

bool MailslotClass::openMailSlot(const QString &slotName)
{
    closeMailSlot();
    int fd = -1;
    const QString path = slotPath(slotName);
    sockaddr_un addr{};
    socklen_t len = 0;
    if (validSlotName(slotName) && ensurePrivateFolder(slotFolder()) && fillAddress(path, addr, len))
        fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
        bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), len) == 0;
        if (!bound && errno == EADDRINUSE && !slotIsLive(addr, len)) {
            ::unlink(addr.sun_path);
            bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), len) == 0;
        }
        if (!bound) {
            ::close(fd);
            fd = -1;
        }
    }
    handle_ = fd;
    if (fd < 0)
        return false;
    path_ = path;
    isOpen_ = true;
    return true;
}

void MailslotClass::closeMailSlot()
{
    if (isOpen_) {
        ::close(handle_);
        ::unlink(QFile::encodeName(path_).constData());
        path_.clear();
    }
    isOpen_ = false;
}

bool MailslotClass::SendMessage(const QString &message, const QString &computerName, const QString &slotName)
{
    const QString computer = computerName.isEmpty() ? QStringLiteral("*") : computerName;
    // Answers never leave this machine and this user: every other name is unreachable.
    if (computer != QLatin1String("*") && computer.compare(pcName(), Qt::CaseInsensitive) != 0
        && computer != QLatin1String("."))
        return false;
    if (!validSlotName(slotName))
        return false;
    const QByteArray bytes = Platform::toAnsi(message);
    if (bytes.size() > MaxMessageBytes)
        return false;
    sockaddr_un addr{};
    socklen_t len = 0;
    if (!fillAddress(slotPath(slotName), addr, len))
        return false;
    const QString folder = slotFolder();
    if (!folderIsPrivate(folder)) {
        if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink())
            Platform::logLine(QStringLiteral("Slot message to %1 not sent: the folder %2 is not this user's "
                                             "private folder")
                                  .arg(slotName, folder));
        return false;
    }
    if (!peerIsOurs(addr.sun_path)) {
        if (QFileInfo::exists(slotPath(slotName)))
            Platform::logLine(QStringLiteral("Slot message to %1 not sent: the slot is not this user's").arg(slotName));
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // never wait for a peer that does not read: its answer is dropped instead
    ssize_t sent;
    do
        sent = ::sendto(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT,
                        reinterpret_cast<const sockaddr *>(&addr), len);
    while (sent < 0 && errno == EINTR);
    const int why = errno;
    ::close(fd);
    if (sent < 0 && (why == EAGAIN || why == EWOULDBLOCK))
        Platform::logLine(QStringLiteral("Slot message to %1 dropped: the slot's queue is full").arg(slotName));
    return sent == bytes.size();
}

bool MailslotClass::ReadMessage(QString &message)
{
    if (!isOpen_)
        return false;
    std::vector<char> buffer;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(16 * sizeof(int))];
    for (;;) {
        // the next datagram's own length, so that a short request does not cost a buffer of the
        // largest one; one byte more lets an oversized datagram show as cut and be dropped
        ssize_t pending;
        do
            pending = ::recv(handle_, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
        while (pending < 0 && errno == EINTR);
        if (pending < 0)
            return false; // EAGAIN: nothing waits
        buffer.resize(size_t(std::min<ssize_t>(pending, MaxMessageBytes)) + 1);
        iovec iov{buffer.data(), buffer.size()};
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(handle_, &msg, MSG_DONTWAIT | MSG_TRUNC | MSG_CMSG_CLOEXEC);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false; // EAGAIN: nothing waits
        }
        bool sameUser = false;
        for (cmsghdr *c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS
                && c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
                ucred cred{};
                std::memcpy(&cred, CMSG_DATA(c), sizeof cred);
                sameUser = cred.uid == ::geteuid();
            } else if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
                // descriptors are never part of a request: do not keep them open
                const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
                for (size_t i = 0; i < count; ++i) {
                    int fd = -1;
                    std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
                    ::close(fd);
                }
            }
        }
        if (!sameUser || n == 0 || n > MaxMessageBytes || (msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC)))
            continue; // refused: read and dropped
        message = Platform::fromAnsi(QByteArray(buffer.data(), int(n)));
        return true;
    }
}
