/*
 * Turns a comma-separated text into serial line settings and puts such settings on a port. Parsing
 * and applying are separate steps, so a text can be checked without a port.
 */
#include "messaging/serialline.h"

#include <QStringList>

namespace Messaging {

bool ParseLineSettings(const QString &text, LineSettings &out)
{
    // Empty fields count: "19200,,8,1" has four and fails at the parity, while "19200,n,8" has
    // three and fails here.
    const QStringList f = text.split(u',');
    if (f.size() != 4)
        return false;
    bool ok = false;
    const int baud = f[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0)
        return false;
    // Filled aside, so out keeps its old values on failure.
    LineSettings s;
    s.baudRate = baud;

    const QString parity = f[1].trimmed().toLower();
    if (parity == u"n")
        s.parity = QSerialPort::NoParity;
    else if (parity == u"e")
        s.parity = QSerialPort::EvenParity;
    else if (parity == u"o")
        s.parity = QSerialPort::OddParity;
    else if (parity == u"m")
        s.parity = QSerialPort::MarkParity;
    else if (parity == u"s")
        s.parity = QSerialPort::SpaceParity;
    else
        return false;

    const int bits = f[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return false;
    // The enumerators equal their bit counts, so the range check makes this cast valid.
    s.dataBits = QSerialPort::DataBits(bits);

    const QString stop = f[3].trimmed();
    if (stop == u"1")
        s.stopBits = QSerialPort::OneStop;
    else if (stop == u"1.5")
        s.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == u"2")
        s.stopBits = QSerialPort::TwoStop;
    else
        return false;
    out = s;
    return true;
}

bool ApplyLineSettings(QSerialPort &port, const LineSettings &settings)
{
    // Stops at the first refusal; settings already made stay.
    return port.setBaudRate(settings.baudRate) && port.setParity(settings.parity) && port.setDataBits(settings.dataBits)
        && port.setStopBits(settings.stopBits) && port.setFlowControl(QSerialPort::NoFlowControl);
}

} // namespace Messaging
