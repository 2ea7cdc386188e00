#pragma once
// A peer on 127.0.0.1 for the targets whose input comes over the network: every connection made
// to port() is answered with the bytes of the current input, all at once, and then closed for
// writing; what the client sends is read and dropped until it closes its end. It runs on a thread
// of its own, so that a client that blocks or waits in its own event loop is served all the same.
#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Fuzz {

class LoopbackPeer {
public:
    LoopbackPeer()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0
            || ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
        thread_.detach(); // lives as long as the process
    }

    quint16 port() const { return port_; }

    // What every connection from now on is answered with.
    void answer(const uint8_t *data, size_t size)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    }
    void answer(const QByteArray &bytes)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = bytes;
    }

private:
    void serve()
    {
        for (;;) {
            const int c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            QByteArray bytes;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                bytes = reply_;
            }
            timeval t{2, 0};
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
            ::setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
            for (qsizetype done = 0; done < bytes.size();) {
                const ssize_t n = ::send(c, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                done += n;
            }
            // closed for writing only: the client reads every byte before it sees the end
            ::shutdown(c, SHUT_WR);
            char sink[4096];
            while (::recv(c, sink, sizeof sink, 0) > 0) {}
            ::close(c);
        }
    }

    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    QByteArray reply_;
};

} // namespace Fuzz
