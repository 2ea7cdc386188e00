#pragma once
// The stand-in mirror site of the online tests: tests/fixtures/online/http_server.py on
// 127.0.0.1 in a folder of its own, with scripted replies (see the script's head for the
// route fields). Made once per test or fixture; the server ends with the object.
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <stdexcept>

namespace OnlineTest {

class TestServer {
public:
    TestServer()
    {
        QDir().mkpath(dir_.filePath(QStringLiteral("files")));
        proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc_.start(QStringLiteral("python3"),
                    {QStringLiteral(ROVUZU_TEST_FIXTURES "/online/http_server.py"), dir_.path()});
        // generous: python starting on a loaded two-core machine has taken over 10 s
        if (!proc_.waitForStarted(30000) || !proc_.waitForReadyRead(30000))
            throw std::runtime_error("the test HTTP server did not start");
        port_ = proc_.readLine().trimmed().toInt();
        if (port_ <= 0)
            throw std::runtime_error("the test HTTP server gave no port");
    }
    ~TestServer()
    {
        proc_.kill();
        proc_.waitForFinished(3000);
    }
    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    QString url(const QString &path) const { return base() + path; }

    // A plain 200 reply with the exact length for GET path.
    void putFile(const QString &path, const QByteArray &bytes)
    {
        const QString target = dir_.filePath(QStringLiteral("files") + path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile f(target);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write a served file");
    }
    // A scripted reply for path, e.g. {{"status", 200}, {"body", "abc"}, {"length", 4}}.
    void route(const QString &path, const QJsonObject &reply)
    {
        routes_[path] = reply;
        QFile f(dir_.filePath(QStringLiteral("routes.json")));
        if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(routes_).toJson()) < 0)
            throw std::runtime_error("cannot write the routes");
    }
    // Drops the scripted reply of path (the served files answer again).
    void unroute(const QString &path)
    {
        routes_.remove(path);
        QFile f(dir_.filePath(QStringLiteral("routes.json")));
        if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(routes_).toJson()) < 0)
            throw std::runtime_error("cannot write the routes");
    }
    // The requests so far, one "<METHOD> <path> <proxy|direct> <user agent>" each (a POST adds
    // "BODY <body>").
    QStringList requests() const
    {
        QFile f(dir_.filePath(QStringLiteral("requests.log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir_;
    QProcess proc_;
    QJsonObject routes_;
    int port_ = 0;
};

} // namespace OnlineTest
