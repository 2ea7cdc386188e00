#pragma once
// Line settings of a serial device in the text form the settings keep ("19200,n,8,1": speed,
// parity n/e/o/m/s, data bits 5-8, stop bits 1, 1.5 or 2), applied to a QSerialPort.
#include <QSerialPort>
#include <QString>

namespace Messaging {

struct LineSettings {
    qint32 baudRate = 19200;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// False when the text is not four such fields.
bool ParseLineSettings(const QString &text, LineSettings &out);
// Sets the port's line settings and no flow control; false when the port refuses one.
bool ApplyLineSettings(QSerialPort &port, const LineSettings &settings);

} // namespace Messaging
