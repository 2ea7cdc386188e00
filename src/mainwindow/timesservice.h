#pragma once
// The automation class on the D-Bus session bus: object /Times, interface org.rovuzu.Times,
// under the program's bus name org.rovuzu.Rovuzu (owning that name is also what keeps a second
// start from running). Requests that would open windows are served after the call has answered,
// so a client never waits for a window.
//
// Calls are taken in by a front desk on the bus connection's own thread, which only checks and
// counts them and hands them to the program's thread in arrival order; every answer is computed
// there and sent from there, one request at a time in arrival order, each after the one before
// has finished and never inside another (one per event round, so timers and the program's end
// come between them; once the program ends, what still waits is dropped). Past the limit of calls waiting, a call is
// refused at once with the service's own error (BusyError), so a flood is neither lost in the bus's time-out nor piled
// up without end; arguments longer than any country, city, date or word are refused at the door (TooLongError). A call
// whose client has left the bus before its turn is dropped unserved.
//
// The bus library counts the bytes of the calls it has read and not yet released, stops reading
// past its limit and starts again when they are released: that restart must come from the
// connection's own thread, so every call (and the reply made from it) is released there, never on
// the program's thread.
#include "mainwindow/automation.h"
#include "platform/system/lane.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>

#include <atomic>
#include <functional>
#include <memory>

class TimesService;

// The object the bus calls, living on the front desk's thread.
class TimesDesk : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.rovuzu.Times")
public:
    explicit TimesDesk(TimesService &service) : service_(service) {}

public slots:
    bool isStarted();
    // dt as "yyyy-MM-dd".
    QString getTimes(const QString &Country, const QString &City, const QString &dt);
    QString getLocalTimes();
    void TranslateWord(const QString &w);
    void PopUp();

private slots:
    void nameOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);

private:
    friend class TimesService;
    // Admits the call being delivered and hands it over, or refuses it (arguments of more than
    // MaxArgumentChars characters, or past the limit of calls waiting).
    void take(qsizetype argumentChars, std::function<QVariant()> serve, bool answersNothing);
    TimesService &service_;
};

class TimesService : public QObject {
    Q_OBJECT
public:
    static inline const QString ServiceName = QStringLiteral("org.rovuzu.Rovuzu");
    static inline const QString ObjectPath = QStringLiteral("/Times");
    static inline const QString InterfaceName = QStringLiteral("org.rovuzu.Times");
    // The error of a call refused because too many are waiting.
    static inline const QString BusyError = QStringLiteral("org.rovuzu.Times.Error.Busy");
    // The error of a call whose arguments are longer than any the members take.
    static inline const QString TooLongError = QStringLiteral("org.rovuzu.Times.Error.TooLong");
    // Characters of all of a call's arguments together: far more than a country, a city and a
    // date, or a word to translate.
    static constexpr qsizetype MaxArgumentChars = 4096;
    // Calls waiting at most: three times a client's 10,000 at once, all of them answered well
    // inside the bus's 25 s even on a loaded machine.
    static constexpr int DefaultLimit = 30000;

    explicit TimesService(Times &times, QObject *parent = nullptr, int limit = DefaultLimit);
    ~TimesService() override;
    // Registers the object (not the name) on the bus, its front desk on the connection's thread;
    // false when the bus refused it.
    bool registerObject(QDBusConnection bus);

    // Calls taken in and not yet answered; calls refused so far.
    int waiting() const { return waiting_.load(); }
    int refused() const { return refused_.load(); }
    // Calls dropped unserved because their client had left; clients that left with calls
    // still waiting.
    int dropped() const { return dropped_.load(); }
    int clientsGone();

    // The members, on the program's thread.
    bool isStarted();
    QString getTimes(const QString &Country, const QString &City, const QString &dt);
    QString getLocalTimes();
    void TranslateWord(const QString &w);
    void PopUp();

private:
    friend class TimesDesk;
    struct Pending {
        QDBusConnection bus{QString()};
        QDBusMessage call;
        std::function<QVariant()> serve;
        bool answersNothing = false;
    };
    // On the program's thread: serves a call taken in, unless its client has left, and hands the
    // call and its reply back to the desk's thread to be released there.
    void serve(const std::shared_ptr<Pending> &pending);
    void serveNow(const std::shared_ptr<Pending> &pending);
    void releaseOnDeskThread(QDBusMessage call, QDBusMessage reply);
    void clientLeft(const QString &name);

    Times &times_;
    const int limit_;
    std::atomic<int> waiting_{0}, refused_{0}, dropped_{0};
    QMutex clientsLock_;
    QHash<QString, int> clientCalls_; // calls waiting by client
    QSet<QString> gone_;              // clients that left with calls waiting
    // the requests on the program's thread, one per event round: timers and the program's end
    // get their turn between them however many wait
    Platform::Lane requests_{QStringLiteral("automation requests"), false};
    TimesDesk *desk_ = nullptr;
    QDBusConnection bus_{QString()};
    bool registered_ = false;
};
