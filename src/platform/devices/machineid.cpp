/*
 * Builds the machine identifier from the root file system's serial, label and size, the start of
 * the host name and the system name. GetMachineID gathers these and MachineIdOf joins them: serial
 * and label make a 13-character plain text, the rest makes the key, and the installed cipher turns
 * them into 26 digits. The cipher and the host name source are shared globals, so they must be set
 * before the identifier is asked for.
 */
#include "platform/devices/machineid.h"

#include "platform/system/files.h"
#include "platform/system/osinfo.h"

#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QStorageInfo>

namespace AuthID {

namespace {
Cipher cipher;
std::function<QString()> hostNameSource;

QString hostName() { return hostNameSource ? hostNameSource() : QHostInfo::localHostName(); }
} // namespace

void setCipher(Cipher c) { cipher = std::move(c); }

void setHostNameSource(std::function<QString()> source) { hostNameSource = std::move(source); }

QString GetMachineName()
{
    const QString h = hostName();
    return h.isEmpty() ? QString() : h.left(1);
}

QString SerialPiece(quint32 serial)
{
    QString s = QString::number(serial, 16).toUpper();
    // Leading zeros keep the piece at eight digits: 0x1A2B becomes 00001A2B.
    while (s.size() < 8)
        s.prepend(u'0');
    return s.left(8);
}

QString LabelPiece(const QString &label)
{
    QString s = label;
    // DATA becomes DATA*, and SYSTEM is cut to SYSTE.
    while (s.size() < 5)
        s += u'*';
    return s.left(5);
}

qint32 MegabytesOf(quint64 clusters, quint64 bytesPerSector, quint64 sectorsPerCluster)
{
    // Dividing by 1024 first drops a partial group of blocks: 1000000 blocks of 4096 bytes give
    // 976 * 4096 / 1024 = 3904. A result too large for qint32 becomes 0.
    const quint64 mb = ((clusters / 1024) * bytesPerSector * sectorsPerCluster) / 1024;
    return mb > 0x7FFFFFFFull ? 0 : static_cast<qint32>(mb);
}

QString MachineIdOf(quint32 serial, const QString &label, const QString &machineName, qint32 totalMB,
                    const QString &osName)
{
    const QString plain = SerialPiece(serial) + LabelPiece(label);
    const QString key = machineName + QString::number(totalMB) + osName;
    QString digits = cipher ? cipher(plain, key) : QString();
    // the identifier keeps its shape even if the cipher is missing or answers short
    if (digits.size() != 26)
        digits = (digits + QString(26, u'0')).left(26);
    return u'(' + digits + u')';
}

qint32 GetDriveInfo(const QString &root, qint32 &totalMB, qint32 &driveType, QString &volumeLabel)
{
    const QString path = root.startsWith(u'/') ? root : QStringLiteral("/");
    QStorageInfo si(path);
    // The outputs are left untouched on this path, so callers must initialize them.
    if (!si.isValid() || !si.isReady() || si.blockSize() <= 0)
        return 0;
    const quint64 block = static_cast<quint64>(si.blockSize());
    totalMB = MegabytesOf(static_cast<quint64>(si.bytesTotal()) / block, block, 1);
    const QByteArray fs = si.fileSystemType();
    if (fs == "nfs" || fs == "nfs4" || fs == "cifs" || fs == "smb3" || fs == "sshfs")
        driveType = 4;
    else if (fs == "tmpfs" || fs == "ramfs")
        driveType = 6;
    else
        driveType = 3;
    volumeLabel = si.name();
    return MegabytesOf(static_cast<quint64>(si.bytesFree()) / block, block, 1);
}

QString GetMachineID()
{
    qint32 total = 0;
    qint32 type = 0;
    QString label;
    // If the drive cannot be measured, the zeros and the empty label set above go into the
    // identifier. The free space returned is ignored, since it would change the identifier as
    // files come and go.
    GetDriveInfo(QStringLiteral("/"), total, type, label);
    const quint32 serial = CommonMethods::GetVolumeSerial(QStringLiteral("/"));
    const QString os = mOS::GetOSInfo(true).Name;
    return MachineIdOf(serial, label, GetMachineName(), total, os);
}

} // namespace AuthID
