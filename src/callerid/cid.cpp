/*
 * Turns incoming calls into lines of a call list, a balloon and a log file, and keeps the settings
 * and phone book entries behind them. Calls come from a modem on a serial port, a telephony line
 * or an ISDN adapter, chosen by Interface, and the three paths meet in NewCall. The Enable switch
 * runs through chkCID_Click to SetMonitoring, which starts or stops the chosen source; a source
 * that fails switches Enable off again by the same route. Several methods run a local event loop
 * while they wait, so timers, port signals and user actions can come in the middle of them. The
 * flags Loading, ModemBusy and opening_ guard those moments.
 */
#include "callerid/cid.h"

#include "callerid/modemsetup.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "messaging/serialline.h"
#include "platform/numbers/numbers.h"
#include "platform/system/paths.h"
#include "platform/system/userstore.h"
#include "platform/system/savefile.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>

#include <poll.h>

namespace CallerId {

namespace {

// LoadOptions and SaveOptions must use the same spelling for a key, or a stored value may not be
// found again.
const QString kSection = QStringLiteral("CIDOptions");
const QString kSectionLower = QStringLiteral("CIDoptions"); // the same section, as two keys spell it

QString Get(const QString &section, const QString &key, const QString &def)
{
    return Platform::GetSetting(Platform::AppName, section, key, def);
}
void Put(const QString &section, const QString &key, const QString &value)
{
    Platform::SaveSetting(Platform::AppName, section, key, value); // a failing write is skipped
}

// A message in the interface language.
QString Say(bool arabic, const char *ar, const char *en)
{
    return arabic ? QString::fromUtf8(ar) : QString::fromUtf8(en);
}

// Why the device went, as the user reads it. A device whose other end hung up (a modem switched
// off, a cable pulled) reads as "Resource temporarily unavailable" or the like from the system,
// which says nothing to the user; what the system says of any other fault is kept.
QString LossReason(bool hungUp, QSerialPort::SerialPortError e, const QString &system, bool arabic)
{
    if (hungUp || e == QSerialPort::ResourceError)
        return Say(arabic, "فُصل الجهاز أو أُغلق", "the device hung up or was unplugged");
    return system;
}

// The descriptor says its other end has gone.
bool HungUp(const QSerialPort &port)
{
    if (!port.isOpen() || port.handle() < 0)
        return false;
    // No events are asked for, since poll reports hang-up, error and invalid descriptor anyway,
    // and the zero timeout keeps it from waiting. The port must still be open, so this has to be
    // called before closePort.
    pollfd p{int(port.handle()), 0, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

QString Stamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")); }

} // namespace

// cmdCheckAll_Click tries these in this order after the user's own command. The trailing spaces
// never reach the modem, because the command is trimmed before it is written.
const QStringList CidModel::CidCommands = {
    QStringLiteral("AT#CID=1"),
    QStringLiteral("AT%CCID=1"),
    QStringLiteral("AT+VCID=1"),
    QStringLiteral("AT#CC1"),
    QStringLiteral("AT*ID1"),
    QStringLiteral("AT#CLS=8#CID=1 "),
    QStringLiteral("AT+FCLASS=8;+VCID=1 "),
};

// The phone book's callbacks hold the host by reference, so the host must outlive this object.
// Timer1_ fires once per start and clears the modem buffer after a silence; Timer2_ repeats and
// polls the ISDN adapter.
CidModel::CidModel(CallerIdHost &host, TapiLibrary &telephony, QObject *parent)
    : QObject(parent),
      host_(host),
      telephony_(telephony),
      book_([&host] { return host.database(); },
            [&host](const QString &title, const QString &text) { host.report(title, text); })
{
    cmbCID = QStringLiteral("AT#CCID=1");
    txtArea = QStringLiteral("02");
    Timer1_.setSingleShot(true);
    connect(&Timer1_, &QTimer::timeout, this, &CidModel::Timer1_Timer);
    connect(&Timer2_, &QTimer::timeout, this, &CidModel::Timer2_Timer);
    connect(&port_, &QSerialPort::readyRead, this, &CidModel::onReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &CidModel::onPortError);
}

// Uses closePort and not StopModem, so that no changed signal goes out from an object being
// destroyed. Options are not saved here; Form_Unload does that.
CidModel::~CidModel()
{
    Timer2_.stop();
    capi_.Stop();
    closePort();
}

void CidModel::SetLed(quint32 &lamp, int state, bool inverted)
{
    // Only red and green trade places; any state other than 0 and 1 is yellow, inverted or not.
    if (inverted && (state == 0 || state == 1))
        state = 1 - state;
    lamp = state == 0 ? Lamp::Red : state == 1 ? Lamp::Green : Lamp::Yellow;
}

void CidModel::setAreas(const QString &text)
{
    // The text is what gets saved and the list is what FormatUnknownNo searches, so both are set
    // together here.
    txtAreas = text;
    AreaList = AreaListOf(text);
}

// ---- load, settings -------------------------------------------------------------------------------

void CidModel::Form_Load()
{
    // While Loading is set, SaveOptions does nothing. LoadOptions goes through cboLineSel_Click
    // and chkCID_Click, which both save, and would otherwise overwrite stored options that it has
    // not read yet. InitTAPI comes first because the saved line name is looked up among the lines
    // it collects.
    Loading = true;
    EntryID = -1;
    InitTAPI();
    LoadOptions();
    Loading = false;
    emit changed();
}

void CidModel::Form_Unload()
{
    // The Stop calls leave chkCID as it is, so watching that is enabled now starts again at the
    // next load. StopTAPI uses tapi_, which is therefore released last.
    SaveOptions();
    StopModem();
    StopTAPI();
    StopCAPI();
    tapi_.reset();
}

void CidModel::SaveOptions()
{
    // ModemBusy covers the wait for a modem's answer, during which events run and Auto Setup may
    // have a trial port and command in the fields.
    if (ModemBusy || Loading)
        return;
    Put(kSection, QStringLiteral("Areas"), txtAreas.trimmed());
    Put(kSection, QStringLiteral("COM"), QString::number(cmbCOM));
    // the device itself, since the list of devices present changes from one start to the next
    Put(kSection, QStringLiteral("COM Device"), comDevice());
    Put(kSection, QStringLiteral("AT"), cmbCID);
    Put(kSection, QStringLiteral("Area"), txtArea.trimmed());
    Put(kSection, QStringLiteral("Country"), txtCountry.trimmed());
    Put(kSectionLower, QStringLiteral("Interface"), QString::number(Interface == 1 ? 1 : Interface == 2 ? 2 : 0));
    Put(kSectionLower, QStringLiteral("TAPI Name"),
        cboLineSelIndex >= 0 && cboLineSelIndex < cboLineSel.size() ? cboLineSel[cboLineSelIndex].name : QString());
    Put(kSection, QStringLiteral("Enabled"), chkCID ? QStringLiteral("1") : QStringLiteral("0"));
    Put(kSection, QStringLiteral("RingVol"), QString::number(RingVol));
    Put(kSection, QStringLiteral("PopUP"), chkPopUP ? QStringLiteral("1") : QStringLiteral("0"));
}

void CidModel::LoadOptions()
{
    setAreas(Get(kSection, QStringLiteral("Areas"), QString()));
    cmbCOMEntries = host_.serialDevices();
    const QString device = Get(kSection, QStringLiteral("COM Device"), QString());
    // A stored device path wins over the stored index. The index is used only when there is no
    // path, and one outside the present list leaves cmbCOM unchanged.
    if (!device.isEmpty()) {
        if (!cmbCOMEntries.contains(device))
            cmbCOMEntries << device; // a device of an earlier start stays chosen, though absent now
        cmbCOM = int(cmbCOMEntries.indexOf(device));
    } else {
        const double i = Common::Val(Get(kSection, QStringLiteral("COM"), QStringLiteral("0")));
        if (i >= 0 && i < cmbCOMEntries.size())
            cmbCOM = int(i);
    }
    cmbCID = Get(kSection, QStringLiteral("AT"), QStringLiteral("AT#CCID=1"));
    txtArea = Get(kSection, QStringLiteral("Area"), QStringLiteral("02"));
    txtCountry = Get(kSection, QStringLiteral("Country"), QString());
    // Any other stored value leaves Interface as it was.
    const double iface = Common::Val(Get(kSectionLower, QStringLiteral("Interface"), QStringLiteral("1")));
    if (iface == 1)
        Interface = 1;
    else if (iface == 2)
        Interface = 2;
    else if (iface == 0)
        Interface = 0;
    const QString line = Get(kSectionLower, QStringLiteral("TAPI Name"), QString());
    // With no stored name the first line is chosen. A stored name must match exactly, and of two
    // lines with the same name the first is taken.
    if (line.isEmpty()) {
        if (!cboLineSel.isEmpty())
            cboLineSel_Click(0);
    } else {
        for (int i = 0; i < cboLineSel.size(); ++i)
            if (cboLineSel[i].name == line) {
                cboLineSel_Click(i);
                break;
            }
    }
    // Kept within 0 to 25: a stored 40 becomes 25, and -3 becomes 0, which PlayRing treats as
    // silent.
    RingVol = qBound(0, int(Common::Val(Get(kSection, QStringLiteral("RingVol"), QStringLiteral("5")))), 25);
    chkPopUP = Common::Val(Get(kSection, QStringLiteral("PopUP"), QStringLiteral("0"))) == 1;
    // Read after the port, the command, the interface and the line, because chkCID_Click starts
    // watching at once with whatever these hold.
    const bool enabled = Common::Val(Get(kSection, QStringLiteral("Enabled"), QStringLiteral("0"))) == 1;
    if (enabled != chkCID)
        chkCID_Click(enabled);
    fillDefaultsFromCountries();
}

// Fills only those of the two fields that are empty, so a value of the user's is never replaced.
// Exactly one matching country row is needed; with none or several, the fixed defaults are used. A
// country code above 999 is stored as 1, so 1242 gives "1".
void CidModel::fillDefaultsFromCountries()
{
    if (!txtAreas.isEmpty() && !txtCountry.isEmpty())
        return;
    bool failed = false;
    const QList<CountryRow> rows = book_.CountriesByName(host_.currentCountry().trimmed(), failed);
    if (rows.size() == 1) {
        if (txtCountry.isEmpty())
            txtCountry = QString::number(rows[0].CountryCode > 999 ? 1 : rows[0].CountryCode);
        if (txtAreas.isEmpty())
            setAreas(ExtractAreaCodes(rows[0].AreaCodes));
    } else {
        if (txtCountry.isEmpty())
            txtCountry = QStringLiteral("966");
        if (txtAreas.isEmpty())
            setAreas(QStringLiteral("1,2,3,4,7"));
    }
}

// ---- the Enable switch ------------------------------------------------------------------------------

void CidModel::chkCID_Click(bool checked)
{
    // The new state is set and saved before SetMonitoring acts on it. If the source cannot start,
    // setEnabled(false) enters this method a second time, saves the switch as off and runs the
    // stopping branch, which never calls setEnabled, so the nesting ends there.
    chkCID = checked;
    SaveOptions();
    SetMonitoring();
    emit changed();
}

void CidModel::setEnabled(bool on)
{
    // Setting the state it already has does nothing, which lets several failure paths each call
    // setEnabled(false) without stopping or saving twice.
    if (chkCID != on)
        chkCID_Click(on);
}

void CidModel::SetMonitoring()
{
    // The stopping branch goes by the current Interface, so Interface must not change while Enable
    // is on, or the wrong source would be stopped. StartModem and StartTAPI report a failure and
    // switch Enable off themselves; StartCAPI only returns false, so that is done here.
    if (chkCID) {
        const bool arabic = host_.arabic();
        if (Interface == 1) {
            StartModem();
        } else if (Interface == 0) {
            if (cboLineSel.isEmpty()) {
                // nothing of the kind on this computer: Enable would watch nothing
                host_.report(QString(),
                             Say(arabic,
                                 "لا يوجد خط هاتف (TAPI) للمراقبة على هذا الجهاز. اختر \"مباشر\" ومخرج الموديم.",
                                 "There is no telephony (TAPI) line to watch on this computer. "
                                 "Choose \"Direct\" and the modem's port."));
                setEnabled(false);
            } else {
                StartTAPI();
            }
        } else if (!StartCAPI()) {
            host_.report(QString(),
                         Say(arabic, "لا يستجيب محول ISDN (CAPI) على هذا الجهاز.",
                             "No ISDN adapter (CAPI) answers on this computer."));
            setEnabled(false);
        }
    } else {
        if (Interface == 1)
            StopModem();
        else if (Interface == 0)
            StopTAPI();
        else
            StopCAPI();
    }
}

// ---- the call -------------------------------------------------------------------------------------

void CidModel::NewCall(const QString &numberIn, const QString &nameIn)
{
    // Cleared for each call, because FormatUnknownNo sets it only when it finds a country;
    // otherwise the balloon would show the country of an earlier caller.
    CallerCountry.clear();
    if (chkPopUP)
        emit popUpRequested();
    QString number = numberIn;
    // The rest of the code knows the international form by its leading 00, so +96611234567 becomes
    // 0096611234567.
    if (number.startsWith(u'+'))
        number = QStringLiteral("00") + number.mid(1);
    QString shown, name;
    if (!HasNumber(number)) {
        shown = QStringLiteral("PRIVATE");
    } else if (!nameIn.isEmpty()) {
        // A name delivered with the call is taken as it is: no phone book lookup and no formatting
        // of the number.
        name = nameIn;
        shown = number;
    } else {
        const Normalised n = Normalise(number, txtCountry, txtArea);
        if (n.number.isEmpty()) {
            shown = QStringLiteral("PRIVATE");
        } else {
            PhoneEntry e;
            if (book_.Lookup(n.number, n.zeros != 0, e)) {
                name = e.Name;
                shown = DispNo(e.PhoneNo, e.PhoneInfo);
            } else {
                // Normalise hands back the leading zeros as a count apart from the digits. They
                // are put back here, since FormatUnknownNo tells international from national
                // numbers by them: zeros 2 and 96611234567 give 0096611234567.
                shown = FormatUnknownNo(QString(n.zeros, u'0') + n.number);
            }
        }
    }
    if (name.isEmpty())
        name = host_.arabic() ? QStringLiteral("اسم غير معروف") : QStringLiteral("Unknown Name");
    const QString lineText = FixPhoneLen(shown) + u' ' + name;
    const QString callLine = Stamp() + QStringLiteral(" : ") + lineText;
    AddToCallerList(callLine);
    const QString balloonText = CallerCountry.isEmpty() ? lineText : CallerCountry + QStringLiteral("\r\n") + lineText;
    host_.balloon(QStringLiteral("Qorvi Rovuzu - New Call مكالمة جديدة"), balloonText);
    QString why;
    // Written after the list and the balloon, so a log that cannot be written does not hide the
    // call. ReadLog strips the same line end again.
    if (!Platform::appendWhole(logFile(), (callLine + QStringLiteral("\r\n")).toUtf8(), &why))
        Platform::reportWriteFailure(logFile(), why);
    Common::WriteLog(QStringLiteral("New Call ") + shown);
}

// Splits a number that is not in the phone book into country, area and local part, and as a side
// effect sets CallerCountry for NewCall's balloon. A number that fits no rule comes back
// unchanged.
QString CidModel::FormatUnknownNo(const QString &text)
{
    if (text.startsWith(QStringLiteral("00"))) {
        // Tries one, two, then three digits, and the shortest code with a row wins. For
        // 0096611234567, with rows for 966 but none for 9 or 96, the rest is 11234567; if the row
        // lists area 1, the result is "(966) [1] " and then 1234567 passed through DashNo.
        for (int n = 1; n <= 3; ++n) {
            const QString digits = text.mid(2, n);
            const qint64 code = qint64(Common::Val(digits));
            const QList<CountryRow> rows = book_.CountriesByCode(code);
            if (rows.isEmpty())
                continue;
            const CountryRow &row = rows.front();
            CallerCountry = row.Country;
            QString result = u'(' + QString::number(row.CountryCode > 999 ? 1 : row.CountryCode) + QStringLiteral(") ");
            const QString rest = text.mid(2 + n);
            for (const QString &area : ExtractAreaCodes(row.AreaCodes).split(u',', Qt::SkipEmptyParts))
                if (rest.startsWith(area))
                    return result + u'[' + area + QStringLiteral("] ") + DashNo(rest.mid(area.size()));
            // No listed area fits. The last seven digits are taken as the local number and what
            // precedes them as the area: 501234567 gives [50] and 1234567. With fewer than eight
            // digits nothing would be left for an area.
            if (rest.size() < 8)
                return result + DashNo(rest);
            return result + u'[' + rest.left(rest.size() - 7) + QStringLiteral("] ") + DashNo(rest.right(7));
        }
        return text;
    }
    if (text.startsWith(u'0')) {
        const QString rest = text.mid(1);
        // Areas are tried in the order of the user's list and the first prefix that fits wins, so
        // with 1 listed before 11 the latter is never reached.
        for (const QString &area : AreaList)
            if (!area.isEmpty() && rest.startsWith(area))
                return u'[' + area + QStringLiteral("] ") + DashNo(rest.mid(area.size()));
        return text;
    }
    return text;
}

void CidModel::AddToCallerList(const QString &line)
{
    lstCID.prepend(line);
    // More than one line may have to go: ReadLog adds its marker after trimming, which can leave
    // the list one line over the limit.
    while (lstCID.size() > MaxListLines)
        lstCID.removeLast();
    lstCIDIndex = 0;
    emit changed();
}

void CidModel::ReadLog()
{
    lstCID.clear();
    QFile log(logFile());
    if (log.open(QIODevice::ReadOnly)) {
        // The file runs from oldest to newest, so putting each line in front leaves the newest on
        // top. Trimming inside the loop keeps a long log from being held in memory whole. A log
        // that cannot be opened leaves just the marker line.
        while (!log.atEnd()) {
            QString line = QString::fromUtf8(log.readLine());
            while (line.endsWith(u'\n') || line.endsWith(u'\r'))
                line.chop(1);
            lstCID.prepend(line);
            if (lstCID.size() > MaxListLines)
                lstCID.removeLast();
        }
    }
    lstCID.prepend(MarkerLine(Stamp()));
    lstCIDIndex = 0;
    emit changed();
}

void CidModel::ClearLog()
{
    // Empties only the list on show. The log file is not touched, and ReadLog brings its lines
    // back.
    lstCID.clear();
    lstCIDIndex = -1;
    emit changed();
}

QString CidModel::logFile() const { return Platform::Paths::inProgram(QStringLiteral("CID.log")); }

// ---- direct modem ---------------------------------------------------------------------------------

bool CidModel::openPort(const QString &path)
{
    closePort();
    if (path.isEmpty())
        return false;
    port_.setPortName(path);
    // errorOccurred can be raised from within open; the flag makes onPortError ignore it, so that
    // the caller alone deals with the failure.
    opening_ = true;
    const bool opened = port_.open(QIODevice::ReadWrite);
    opening_ = false;
    if (!opened)
        return false;
    Messaging::LineSettings line;
    line.baudRate = 115200;
    Messaging::ApplyLineSettings(port_, line);
    return true;
}

void CidModel::closePort()
{
    if (port_.isOpen())
        port_.close();
}

bool CidModel::StartModem()
{
    StopModem();
    const QString path = comDevice();
    if (!openPort(path)) {
        SetLed(LedLineOK, 0);
        const bool arabic = host_.arabic();
        host_.report(QString(),
                     path.isEmpty()
                         ? Say(arabic, "اختر مخرج الموديم اولا.", "Choose the modem's port first.")
                         : Say(arabic, "تعذر فتح مخرج الموديم %1: %2", "The modem's port %1 cannot be opened: %2")
                               .arg(path, port_.errorString()));
        setEnabled(false);
        emit changed();
        return false;
    }
    // The device gets time to settle while events go on running. In that time the port can fail or
    // the user can switch Enable off, which is why the port, the switch and the interface are
    // tested again before the command is sent.
    QEventLoop wait;
    QTimer::singleShot(timings.portSettle, &wait, &QEventLoop::quit);
    wait.exec();
    if (!port_.isOpen()) {
        // the device failed while it settled: the error handler has said so
        return false;
    }
    if (chkCID && Interface == 1)
        port_.write((cmbCID.trimmed() + QStringLiteral("\r\n")).toLatin1());
    SetLed(LedLineOK, 1);
    emit changed();
    return true;
}

void CidModel::StopModem()
{
    closePort();
    // Half a message left over must not be joined to the first bytes of the next session.
    RxBuffer.clear();
    SetLed(LedLineOK, 0);
    emit changed();
}

void CidModel::onReadyRead()
{
    // Latin-1 maps each byte to one character, so a message split anywhere between two reads is
    // joined again without loss.
    RxBuffer += QString::fromLatin1(port_.readAll());
    // Line noise keeps the buffer from ever going quiet long enough to be cleared: only its
    // tail is kept, far more than a caller's message or a command's answer takes
    if (RxBuffer.size() > RxBufferMost)
        RxBuffer.remove(0, RxBuffer.size() - RxBufferMost / 2);
    // The shortest message with a number, such as NMBR=5 and its carriage return, is seven
    // characters long. While ModemBusy is set the buffer holds the answer to a command and is left
    // to waitForAnswer.
    if (RxBuffer.size() > 6 && !ModemBusy)
        ParseModemBuffer();
    // Restarted at every read, so the timer measures silence after the last byte, not the age of
    // the message.
    Timer1_.start(timings.bufferReset);
}

void CidModel::onPortError(QSerialPort::SerialPortError e)
{
    if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError)
        return;
    if (opening_)
        return; // an opening that failed is reported by its caller
    // the device is gone or broken: closed before anything else, so that it raises no further
    // error while this one is handled; the line is not watched any longer, and the window says so
    const QString why = port_.errorString();
    const bool hungUp = HungUp(port_);
    closePort();
    port_.clearError();
    Common::WriteLog(QStringLiteral("CID serial error ") + why);
    // Queued, so the work runs after the port's own signal has returned: setEnabled(false) goes
    // through StopModem and handles the port again. With this object as the context, the call is
    // dropped if the object is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, why, hungUp, e] {
            const QString device = comDevice(); // the controls are locked while the line is watched
            SetLed(LedLineOK, 0);
            // said once: the errors that follow find Enable off already
            if (Interface == 1 && chkCID) {
                setEnabled(false);
                const bool arabic = host_.arabic();
                host_.balloon(Say(arabic, "كاشف الرقم", "Caller ID"),
                              Say(arabic, "توقف الموديم على %1 عن العمل (%2)، ولم يعد الخط مراقبا.",
                                  "The modem on %1 stopped working (%2); the line is no longer watched.")
                                  .arg(device, LossReason(hungUp, e, why, arabic)));
            }
            emit changed();
        },
        Qt::QueuedConnection);
}

void CidModel::Timer1_Timer()
{
    // A slow modem's answer must not be cleared from under waitForAnswer, so the timer is only put
    // off while a command is running.
    if (!ModemBusy)
        RxBuffer.clear();
    else
        Timer1_.start(timings.bufferReset);
}

void CidModel::ParseModemBuffer()
{
    const qsizetype p = RxBuffer.indexOf(QStringLiteral("NMBR"));
    // A message can arrive in pieces. With "NMBR=0112" and no carriage return yet the number may
    // go on, so the buffer is kept until a later read completes the line.
    if (p < 0 || RxBuffer.indexOf(u'\r', p) < 0)
        return;
    const QString number = GetModemField(QStringLiteral("NMBR"), RxBuffer);
    // Emptied before the call is announced, so that further bytes of the same message cannot
    // announce it a second time.
    RxBuffer.clear();
    NewCall(number, QString());
}

// Waits in steps of 10 ms, running events so that onReadyRead can fill RxBuffer; 100 rounds would
// be about a second. The caller must have set ModemBusy, or the buffer could be parsed or cleared
// meanwhile. ERROR counts as an answer too, and the last test catches one that came in the final
// round.
bool CidModel::waitForAnswer()
{
    for (int i = 0; i < timings.waitRounds; ++i) {
        if (RxBuffer.contains(QStringLiteral("OK")) || RxBuffer.contains(QStringLiteral("ERROR")))
            return true;
        QEventLoop wait;
        QTimer::singleShot(10, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return RxBuffer.contains(QStringLiteral("OK")) || RxBuffer.contains(QStringLiteral("ERROR"));
}

void CidModel::cmdCheckModem_Click()
{
    if (!port_.isOpen()) {
        host_.report(QString(), Say(host_.arabic(), "يجب تفعيل المراقبة اولا", "Enable the watching first"));
        return;
    }
    // An OK left from an earlier command would otherwise pass for the answer to this one.
    RxBuffer.clear();
    port_.write((cmbCID.trimmed() + QStringLiteral("\r\n")).toLatin1());
    ModemBusy = true;
    ResponseStatus = Lamp::Red;
    waitForAnswer();
    QString text = RxBuffer;
    // Brings mixed line ends to one form by way of a bare line feed: "AT\r\r\nOK\r\n" becomes
    // "AT\r\n\r\nOK\r\n". A silent modem leaves ResponseText empty, which cmdCheckAll_Click takes
    // as a reason to give up on the device.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    ResponseText = text.replace(u'\n', QStringLiteral("\r\n"));
    ResponseLed = RxBuffer.contains(QStringLiteral("OK")) ? Lamp::Green : Lamp::Red;
    ModemBusy = false;
    ResponseStatus = Lamp::Green;
    RxBuffer.clear();
    emit responseReady();
}

void CidModel::cmdCheckAll_Click()
{
    emit busyChanged(true);
    // Watching stops before cmbCOM and Interface change, so the source that is running is the one
    // stopped, and its port is free for the tests.
    setEnabled(false);
    // what the user chose stays unless a modem that answers is found
    const QStringList keptEntries = cmbCOMEntries;
    const int keptCOM = cmbCOM;
    const QString keptDevice = comDevice();
    const QString keptCommand = cmbCID;
    cmbCOMEntries = host_.serialDevices();
    if (!keptDevice.isEmpty() && !cmbCOMEntries.contains(keptDevice))
        cmbCOMEntries << keptDevice; // a device typed by the user is tried too
    for (int c = 0; c < cmbCOMEntries.size(); ++c) {
        cmbCOM = c;
        closePort();
        if (!openPort(cmbCOMEntries[c]))
            continue;
        // every device gets the user's own command first, then the listed ones
        cmbCID = keptCommand;
        // The first pass sends the user's command, and each failure loads the next listed one.
        // With seven listed commands that makes eight tests: the eighth runs with i = 7, and i = 8
        // then ends the device. A device that says nothing at all is left after that one test,
        // while one that answers ERROR gets the next command.
        for (int i = 0;;) {
            cmdCheckModem_Click();
            if (ResponseLed == Lamp::Green) {
                emit busyChanged(false);
                if (cboLineSel.isEmpty()) {
                    // no telephony line to watch the modem through: it is read directly
                    closePort();
                    Interface = 1;
                } else {
                    Interface = 0;
                    // cmbCOM still points at the device that answered, and getModemName opens it
                    // again to find the matching telephony line.
                    cboLineSel_Click(getModemName());
                }
                SaveOptions();
                setEnabled(true);
                emit changed();
                return;
            }
            if (i < CidCommands.size())
                cmbCID = CidCommands[i];
            ++i;
            if (i > CidCommands.size() || ResponseText.isEmpty()) {
                closePort();
                break;
            }
        }
    }
    // The index belongs to the old list, so the two are restored together. Enable stays off after
    // an unsuccessful search.
    cmbCOMEntries = keptEntries;
    cmbCOM = keptCOM;
    cmbCID = keptCommand;
    SaveOptions();
    emit busyChanged(false);
    emit changed();
    const bool arabic = host_.arabic();
    host_.report(QString(),
                 Say(arabic, "لم يجد الاعداد التلقائي موديما يستجيب لأمر كاشف الرقم. بقي المخرج والأمر كما كانا.",
                     "Auto Setup found no modem that answers a caller-ID command. "
                     "The port and the command are left as they were."));
}

// Finds the telephony line that belongs to the modem by asking ATI1 to ATI9 and comparing each
// answer with the line names. The answer must equal a name exactly. Without a match the result is
// 0, the same as for the first line. The port is closed on return.
int CidModel::getModemName()
{
    closePort();
    openPort(comDevice());
    int found = 0;
    bool matched = false;
    for (int k = 1; k <= 9 && !matched && port_.isOpen(); ++k) {
        RxBuffer.clear();
        port_.write(QStringLiteral("ATI%1\r\n").arg(k).toLatin1());
        ModemBusy = true;
        waitForAnswer();
        ModemBusy = false;
        if (!RxBuffer.contains(QStringLiteral("OK")))
            continue;
        QString rest = RxBuffer;
        // The OK goes together with its line break first; once the breaks were removed it could
        // not be told from the text. "\r\nFax Modem\r\n\r\nOK\r\n" leaves "Fax Modem".
        rest.remove(QStringLiteral("\r\nOK"));
        rest.remove(QStringLiteral("\r\n"));
        for (int i = 0; i < cboLineSel.size(); ++i)
            if (cboLineSel[i].name == rest) {
                found = i;
                matched = true;
                break;
            }
    }
    closePort();
    return found;
}

// ---- telephony line ---------------------------------------------------------------------------------

void CidModel::InitTAPI()
{
    tapi_ = std::make_unique<clsTAPI>(telephony_);
    // The signal carries the name first, whereas NewCall takes the number first.
    connect(tapi_.get(), &clsTAPI::CallerID, this,
            [this](const QString &name, const QString &number) { NewCall(number, name); });
    connect(tapi_.get(), &clsTAPI::Ringing, this, [this](qint32) { PlayRing(); });
    cboLineSel.clear();
    cboLineSelIndex = -1;
    tapi_->LowAPI = 0x10003;
    tapi_->HiAPI = 0x30000;
    SetLed(LedTapiOk, 0);
    bool ok = tapi_->Create();
    // A second attempt with a lower upper limit, for a telephony system that refuses the wider
    // range. If this fails too, the line list stays empty and SetMonitoring refuses the telephony
    // interface.
    if (!ok) {
        tapi_->LowAPI = 0x10003;
        tapi_->HiAPI = 0x10004;
        ok = tapi_->Create();
    }
    if (ok) {
        for (int i = 0; i < tapi_->numLines(); ++i)
            AddTAPILine(i);
        SetLed(LedTapiOk, 1);
    }
}

void CidModel::AddTAPILine(int i)
{
    tapi_->setCurrentLineID(i);
    if (tapi_->NegotiatedAPIVersion() != 0 && tapi_->LineSupportsVoiceCalls())
        cboLineSel.append({tapi_->LineName, i});
}

void CidModel::cboLineSel_Click(int index)
{
    if (cboLineSel.isEmpty() || index < 0 || index >= cboLineSel.size())
        return;
    cboLineSelIndex = index;
    if (!cboLineSel[index].name.isEmpty())
        tapi_->setCurrentLineID(cboLineSel[index].line);
    tapi_->PaintDevIcon(lineIcon);
    SaveOptions();
    emit changed();
}

bool CidModel::StartTAPI()
{
    if (cboLineSel.isEmpty())
        return false;
    SetLed(LedLineOK, 1);
    if (cboLineSelIndex >= 0)
        tapi_->setCurrentLineID(cboLineSel[cboLineSelIndex].line);
    // an error left by an earlier operation (the line's icon, say) is not this opening's
    tapi_->LastError();
    tapi_->OpenLine(Line::CALLPRIVILEGE_OWNER, Line::MEDIAMODE_AUTOMATEDVOICE);
    SetLed(LedVoiceOK, 1);
    // If the line does not open for automated voice, it is tried as a data modem. LedVoiceOK shows
    // which of the two was used, and only a failure of the second is reported to the user.
    if (tapi_->LastError() != 0) {
        tapi_->OpenLine(Line::CALLPRIVILEGE_OWNER, Line::MEDIAMODE_DATAMODEM);
        SetLed(LedVoiceOK, 0);
    }
    const qint32 code = tapi_->LastError();
    if (code == 0) {
        emit changed();
        return true;
    }
    SetLed(LedLineOK, 0);
    SetLed(LedVoiceOK, 0);
    host_.report(QStringLiteral("TAPI "), tapi_->ErrorString(code));
    setEnabled(false);
    emit changed();
    return false;
}

void CidModel::StopTAPI()
{
    // tapi_ is null once Form_Unload has run, and with no lines nothing can have been opened.
    if (cboLineSel.isEmpty() || !tapi_)
        return;
    tapi_->CloseLine();
    SetLed(LedLineOK, 0);
    emit changed();
}

void CidModel::cmdConfigDlg_Click()
{
    if (!tapi_->ConfigDialog(QString()))
        host_.report(QString(), tapi_->ErrorString(tapi_->LastError()));
}

void CidModel::cmdCheckTAPI_Click()
{
    const QString line =
        cboLineSelIndex >= 0 && cboLineSelIndex < cboLineSel.size() ? cboLineSel[cboLineSelIndex].name : QString();
    ModemSetupAsk ask;
    ask.arabic = host_.arabic();
    ask.yesNo = [this](const QString &p) { return host_.askYesNo(p); };
    ask.notice = [this](const QString &p) { host_.report(QString(), p); };
    // the keys are those of the newer family of systems, the one the program describes itself as
    SetupModemCallerID(line, cmbCID, 2, ask);
}

// ---- ISDN -----------------------------------------------------------------------------------------

bool CidModel::StartCAPI()
{
    // Start forgets an earlier registration without releasing it, so it is released here first.
    capi_.Stop();
    // The library is loaded at the first start and kept for later ones, as capi_ holds a plain
    // pointer to it. A load that gave nothing is tried again the next time.
    if (!capiLib_)
        capiLib_ = capiLoader ? capiLoader() : nullptr;
    if (!capi_.Start(capiLib_.get())) {
        // a library that is missing or refuses us watches nothing: the lamp says so
        SetLed(LedLineOK, 0);
        emit changed();
        return false;
    }
    SetLed(LedLineOK, 1);
    Timer2_.start(timings.capiPoll);
    emit changed();
    return true;
}

void CidModel::StopCAPI()
{
    Timer2_.stop();
    capi_.Stop();
    // The lamp is shared by the three interfaces, and Form_Unload stops them all, so it is changed
    // only when ISDN is the chosen one.
    if (Interface == 2)
        SetLed(LedLineOK, 0);
}

void CidModel::Timer2_Timer()
{
    QString number;
    switch (capi_.PollMessage(number)) {
    case CapiMonitor::Poll::NewCall:
        NewCall(number, QString());
        // ISDN has no ringing signal of its own here, so the sound goes with the call; on a
        // telephony line PlayRing is driven by the Ringing signal instead.
        PlayRing();
        break;
    case CapiMonitor::Poll::ListenRefused:
        // The adapter took the request but then declined to report calls, so polling ends and
        // Enable goes off. StopCAPI runs once more through setEnabled, which does no harm since
        // library_ is already null.
        Timer2_.stop();
        capi_.Stop();
        SetLed(LedLineOK, 0);
        setEnabled(false);
        emit changed();
        break;
    case CapiMonitor::Poll::Nothing:
        break;
    }
}

void CidModel::PlayRing()
{
    // A sound that is already playing is not interrupted.
    if (RingVol <= 0 || host_.playerBusy())
        return;
    host_.play(Platform::Paths::inProgram(QStringLiteral("Ring.wav")), RingVol);
}

// ---- phone book -----------------------------------------------------------------------------------

QList<PhoneEntry> CidModel::Search(int &mode, const QString &nameIn, const EntryBoxes &boxes)
{
    const QString name = nameIn.trimmed();
    int info = 0;
    const QString number = BuildPhoneNo(boxes.country, boxes.area, boxes.local, txtCountry, txtArea, info);
    // no number to look for: the name's plain search; a name mode chosen by the user stays
    if (number.isEmpty() && mode == 0)
        mode = 1;
    return book_.Search(SearchMode(qBound(0, mode, 6)), name, number);
}

bool CidModel::Update(const EntryBoxes &boxes, const QString &nameIn, const std::function<bool()> &confirm,
                      PhoneEntry &saved, QString &error)
{
    error.clear();
    int info = 0;
    const QString number = BuildPhoneNo(boxes.country, boxes.area, boxes.local, txtCountry, txtArea, info);
    const QString name = nameIn.trimmed();
    // False with an empty error means that nothing was attempted: a missing number or name, or a
    // refused confirmation. Only a failed write fills error.
    if (number.isEmpty() || name.isEmpty())
        return false;
    PhoneEntry e;
    // A selected entry that still exists is overwritten after confirmation, keeping its other
    // fields. If it has gone meanwhile, the data is saved as a new entry, without asking.
    if (EntryID >= 0 && book_.Find(EntryID, e)) {
        if (confirm && !confirm())
            return false;
    } else {
        e = PhoneEntry();
    }
    e.PhoneNo = number;
    e.PhoneInfo = info;
    e.Name = name;
    if (!book_.Save(e, error)) {
        error = Common::DatabaseWriteFailure(error, host_.arabic());
        return false;
    }
    saved = e;
    // The selection ends with the save, so the next Update adds an entry and does not overwrite
    // this one.
    EntryID = -1;
    return true;
}

bool CidModel::Delete(const std::function<bool()> &confirm, QString &error)
{
    error.clear();
    PhoneEntry e;
    // No selection, or an entry that has already gone, returns false with error empty, as a
    // refused confirmation does. EntryID is reset only after the removal succeeds, so a failed one
    // can be repeated.
    if (EntryID < 0 || !book_.Find(EntryID, e))
        return false;
    if (confirm && !confirm())
        return false;
    if (!book_.Remove(e.ID, error)) {
        error = Common::DatabaseWriteFailure(error, host_.arabic());
        return false;
    }
    EntryID = -1;
    return true;
}

} // namespace CallerId
