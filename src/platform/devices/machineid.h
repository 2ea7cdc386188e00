#pragma once
// AuthID: the machine's short name (the mailslot prefix) and the enciphered machine
// identifier of the evaluation report.
#include <QString>

#include <functional>

namespace AuthID {

// The first character of the host name; empty when there is none.
QString GetMachineName();
// "(" + field cipher of (serial piece + label piece) under (machine name + drive megabytes +
// system name) + ")": 28 characters.
QString GetMachineID();
// Free megabytes of the file system holding root (0 when it cannot be measured); total
// megabytes, a drive-type code (3 fixed, 2 removable, 4 network, 6 memory, 0 unknown) and the
// volume label go to the outputs.
qint32 GetDriveInfo(const QString &root, qint32 &totalMB, qint32 &driveType, QString &volumeLabel);

// The pieces, as pure functions.
QString SerialPiece(quint32 serial);
QString LabelPiece(const QString &label);
QString MachineIdOf(quint32 serial, const QString &label, const QString &machineName, qint32 totalMB,
                    const QString &osName);
// Megabytes of a count of blocks, the way the original arithmetic truncates.
qint32 MegabytesOf(quint64 clusters, quint64 bytesPerSector, quint64 sectorsPerCluster);

// The field cipher (plain text, key text -> two hexadecimal digits per character). It lives
// in the core; the program installs it at start-up.
using Cipher = std::function<QString(const QString &plain, const QString &key)>;
void setCipher(Cipher cipher);

// Host name source (tests); empty function: the real host name.
void setHostNameSource(std::function<QString()> source);

} // namespace AuthID
