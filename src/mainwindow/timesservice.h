#pragma once
// The automation class on the D-Bus session bus: object /Times, interface org.rovuzu.Times,
// under the program's bus name org.rovuzu.Rovuzu (owning that name is also what keeps a second
// start from running). Requests that would open windows are served after the call has answered,
// so a client never waits for a window.
#include "mainwindow/automation.h"

#include <QDBusConnection>
#include <QObject>

class TimesService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.rovuzu.Times")
public:
    static inline const QString ServiceName = QStringLiteral("org.rovuzu.Rovuzu");
    static inline const QString ObjectPath = QStringLiteral("/Times");
    static inline const QString InterfaceName = QStringLiteral("org.rovuzu.Times");

    explicit TimesService(Times &times, QObject *parent = nullptr);
    // Registers the object (not the name) on the bus; false when the bus refused it.
    bool registerObject(QDBusConnection bus);

public slots:
    bool isStarted();
    // dt as "yyyy-MM-dd".
    QString getTimes(const QString &Country, const QString &City, const QString &dt);
    QString getLocalTimes();
    void TranslateWord(const QString &w);
    void PopUp();

private:
    Times &times_;
};
