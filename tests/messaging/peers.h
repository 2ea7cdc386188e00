#pragma once
// The notifier's peers on 127.0.0.1 (peers.py beside this file): an SMTP server and a web SMS
// service, each started by a test and ended with it. What they receive is read back as JSON.
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

class Peer {
public:
    // kind "smtp", "smtp-helo" (EHLO refused), "smtp-slow-bye" (QUIT never answered) or "web"; extra: the certificate
    // and key files for STARTTLS.
    explicit Peer(const QString &kind, const QStringList &extra = {})
    {
        proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc_.start(QStringLiteral("/usr/bin/python3"), // Debian's, with its aiosmtpd
                    QStringList{QStringLiteral(ROVUZU_PEERS_SCRIPT), kind, dir_.path()} + extra);
        if (!proc_.waitForStarted(10000))
            return;
        QByteArray out;
        for (int i = 0; i < 100 && port_ == 0 && proc_.state() == QProcess::Running; ++i) {
            proc_.waitForReadyRead(100);
            out += proc_.readAllStandardOutput();
            const qsizetype at = out.indexOf("PORT ");
            const qsizetype end = out.indexOf('\n', at);
            if (at >= 0 && end > at)
                port_ = out.mid(at + 5, end - at - 5).trimmed().toUShort();
        }
    }
    ~Peer()
    {
        proc_.closeWriteChannel();
        if (!proc_.waitForFinished(5000)) {
            proc_.kill();
            proc_.waitForFinished(2000);
        }
    }
    quint16 port() const { return port_; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    // What arrived, oldest first.
    QList<QJsonObject> received() const
    {
        QList<QJsonObject> out;
        const QStringList files = QDir(dir_.path()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        for (const QString &f : files) {
            QFile file(dir_.filePath(f));
            if (file.open(QIODevice::ReadOnly))
                out << QJsonDocument::fromJson(file.readAll()).object();
        }
        return out;
    }

private:
    QTemporaryDir dir_;
    QProcess proc_;
    quint16 port_ = 0;
};
