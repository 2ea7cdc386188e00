#pragma once
// The caller-identification window's state and work, without its widgets: the live caller-ID
// settings (members named after the window's controls), the caller list and call log, the phone
// book's commands, and the watching of the line through a modem on a serial device, a telephony
// line or an ISDN adapter. Every call that one of them notices ends in NewCall.
#include "callerid/capi.h"
#include "callerid/numbers.h"
#include "callerid/phonebook.h"
#include "callerid/tapi.h"

#include <QObject>
#include <QSerialPort>
#include <QSqlDatabase>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace CallerId {

// What the window needs of the rest of the program; src/app implements it.
class CallerIdHost {
public:
    virtual ~CallerIdHost() = default;
    virtual bool arabic() = 0;
    // The country chosen in the settings window.
    virtual QString currentCountry() = 0;
    virtual QSqlDatabase database() = 0;
    // The balloon at the program's tray icon.
    virtual void balloon(const QString &title, const QString &text) = 0;
    virtual bool playerBusy() = 0;
    // Plays the file to its end at the volume, letting the program run meanwhile.
    virtual void play(const QString &file, int volume) = 0;
    // The plain box with OK (title empty: the program's title).
    virtual void report(const QString &title, const QString &text) = 0;
    // The plain box with Yes and No; true for Yes.
    virtual bool askYesNo(const QString &prompt) = 0;
    // The serial devices present, by path.
    virtual QStringList serialDevices() = 0;
};

// Lamp colours, 0x00BBGGRR.
namespace Lamp {
constexpr quint32 Red = 0x0000FF, Green = 0x00C000, Yellow = 0x00FFFF, Olive = 0x008080, DarkRed = 0x0000C0;
}

class CidModel : public QObject {
    Q_OBJECT
public:
    // The waits of the modem dialogue; tests shorten the 2-second settling of the port.
    struct Timings {
        int bufferReset = 5000; // quiet time after which a partial report is dropped
        int portSettle = 2000;  // after opening the port, before the caller-ID command
        int waitRounds = 51;    // rounds of 10 ms for a command's "OK" or "ERROR"
        int capiPoll = 1000;
    };

    CidModel(CallerIdHost &host, TapiLibrary &telephony, QObject *parent = nullptr);
    ~CidModel() override;

    Timings timings;
    // The CAPI library, asked for when CAPI monitoring starts (the system's libcapi20 by default).
    std::function<std::unique_ptr<CapiLibrary>()> capiLoader = [] { return LoadSystemCapi(); };

    // ---- settings (section "CIDOptions") ----
    QString txtAreas, txtArea, txtCountry;
    QStringList cmbCOMEntries; // the serial devices listed
    int cmbCOM = 0;            // index of the chosen device
    QString cmbCID;            // the caller-ID command
    static const QStringList CidCommands;
    int Interface = 0; // 0 opTAPI, 1 opModem, 2 OpCAPI
    struct LineItem {
        QString name;
        int line = 0;
    };
    QList<LineItem> cboLineSel;
    int cboLineSelIndex = -1;
    bool chkCID = false;
    int RingVol = 5;
    bool chkPopUP = false;

    bool Loading = false;
    bool ModemBusy = false;
    QString RxBuffer;
    // the most RxBuffer keeps (a caller's message is under 200 characters)
    static constexpr qsizetype RxBufferMost = 4096;
    QString CallerCountry;
    QStringList AreaList;
    qint64 EntryID = -1;

    QString comDevice() const
    {
        return cmbCOM >= 0 && cmbCOM < cmbCOMEntries.size() ? cmbCOMEntries[cmbCOM] : QString();
    }
    void setAreas(const QString &text); // txtAreas_Change

    // ---- lamps and the caller list ----
    quint32 LedTapiOk = Lamp::Olive, LedLineOK = Lamp::Olive, LedVoiceOK = Lamp::Olive;
    static void SetLed(quint32 &lamp, int state, bool inverted = false);
    QStringList lstCID; // newest first
    int lstCIDIndex = -1;
    static constexpr int MaxListLines = 5000;

    // ---- the response window of the modem test ----
    QString ResponseText;
    quint32 ResponseLed = Lamp::DarkRed, ResponseStatus = Lamp::DarkRed;

    void Form_Load();
    void Form_Unload();
    void SaveOptions();
    void LoadOptions();

    // The Enable switch: the user's click (or the program's untick) saves and starts or stops.
    void chkCID_Click(bool checked);
    void SetMonitoring();
    bool interfaceLocked() const { return chkCID; }

    void NewCall(const QString &number, const QString &name);
    QString FormatUnknownNo(const QString &text);
    void AddToCallerList(const QString &line);
    void ReadLog();
    void ClearLog(); // the list on screen only
    QString logFile() const;

    // ---- direct modem ----
    bool StartModem();
    void StopModem();
    bool portOpen() const { return port_.isOpen(); }
    void ParseModemBuffer();
    void Timer1_Timer();
    void cmdCheckModem_Click();
    void cmdCheckAll_Click();
    int getModemName();

    // ---- telephony line ----
    void InitTAPI();
    void AddTAPILine(int i);
    void cboLineSel_Click(int index);
    bool StartTAPI();
    void StopTAPI();
    QImage lineIcon; // the chosen line's icon, null for the default picture
    void cmdConfigDlg_Click();
    void cmdCheckTAPI_Click();

    // ---- ISDN ----
    bool StartCAPI();
    void StopCAPI();
    void Timer2_Timer();
    CapiMonitor &capi() { return capi_; }

    void PlayRing();

    // ---- phone book ----
    PhoneBook &phoneBook() { return book_; }
    // Searches as the boxes ask; mode comes back as used ("Phone No" without a number searches
    // as "Normal").
    QList<PhoneEntry> Search(int &mode, const QString &name, const EntryBoxes &boxes);
    // Saves the boxes as entry EntryID (a new one when there is none); confirm is asked before an
    // existing entry changes. False when nothing was saved; error tells why when the database
    // refused.
    bool Update(const EntryBoxes &boxes, const QString &name, const std::function<bool()> &confirm, PhoneEntry &saved,
                QString &error);
    bool Delete(const std::function<bool()> &confirm, QString &error);

signals:
    void changed();         // settings, lamps or the list
    void popUpRequested();  // a call with "PopUP Window" ticked
    void responseReady();   // the modem test's answer
    void busyChanged(bool); // the hourglass of the automatic setup

private:
    void onReadyRead();
    void onPortError(QSerialPort::SerialPortError e);
    bool openPort(const QString &path);
    void closePort();
    void setEnabled(bool on); // the program ticks or unticks Enable as a click would
    bool waitForAnswer();
    void fillDefaultsFromCountries();

    CallerIdHost &host_;
    TapiLibrary &telephony_;
    std::unique_ptr<clsTAPI> tapi_;
    std::unique_ptr<CapiLibrary> capiLib_;
    CapiMonitor capi_;
    PhoneBook book_;
    QSerialPort port_;
    bool opening_ = false;
    QTimer Timer1_, Timer2_;
};

} // namespace CallerId
