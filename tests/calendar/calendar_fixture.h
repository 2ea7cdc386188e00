/*
 * Stands in for the program and for the web while calendar code is tested. FakeCalendarHost
 * answers from plain fields that a test sets beforehand and appends what the calendar asks or
 * saves to lists that the test reads afterwards. It also feeds its adjust text to the process-wide
 * Hijri conversion, so only one host should be alive at a time. NewsSite runs a Python server in a
 * child process and shares a temporary folder with it.
 */
#pragma once
// A calendar host that records what the calendar asks of the program, and a news site on
// 127.0.0.1 that serves the page a test writes.
#include "calendar/calendarhost.h"
#include "core/calendar/hijri.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <set>
#include <QTemporaryDir>

#include <tuple>

struct FakeCalendarHost : Calendar::CalendarHost {
    bool arabic = false;
    bool hijri = false;
    QString adjust = "0";
    QString proxyText;
    QStringList sites{"site-zero.invalid", "site-one.invalid"};
    QString siteChoice = "0";
    bool online = true;
    bool answerYes = true;
    std::set<std::tuple<int, int, int>> memos;
    // what the calendar did
    QStringList asked; // every box's text
    QList<bool> askedYesNo;
    QStringList applied; // adjust texts saved
    QList<bool> modesSaved;
    QList<int> siteChoicesSaved;
    QStringList memoEditorOpened;

    FakeCalendarHost()
    {
        // The lambda reads adjust afresh each time it is called, so a new value needs no second
        // registration. It holds this, which is why the destructor must take the source away
        // again.
        M_convert::setHijriAdjustSource([this] { return adjust; });
    }
    ~FakeCalendarHost() override { M_convert::setHijriAdjustSource(nullptr); }

    bool OpArabic() const override { return arabic; }
    bool opHijri() const override { return hijri; }
    void setCalendarMode(bool h) override
    {
        hijri = h;
        modesSaved << h;
    }
    QString hijriAdjustText() const override { return adjust; }
    bool applyHijriAdjust(const QString &text) override
    {
        adjust = text;
        applied << text;
        return true;
    }
    QString proxy() const override { return proxyText; }
    QStringList hijriSites() const override { return sites; }
    QString hijriSiteChoice() const override { return siteChoice; }
    // Unlike the mode and the adjust text, the choice is only recorded here: siteChoice keeps its
    // value.
    void saveHijriSiteChoice(int index) override { siteChoicesSaved << index; }
    bool hasMemo(int y, int m, int d) override { return memos.count({y, m, d}) > 0; }
    bool openMemoEditor(const QString &dateText) override
    {
        memoEditorOpened << dateText;
        return true;
    }
    bool canCheckTime() const override { return false; }
    bool checkTime() override { return false; }
    bool accessInternet() override { return online; }
    bool ask(const QString &prompt, bool yesNo) override
    {
        asked << prompt;
        askedYesNo << yesNo;
        // A plain notice returns false whatever answerYes says.
        return yesNo && answerYes;
    }
};

class NewsSite {
public:
    NewsSite()
    {
        proc.start("python3", {ROVUZU_TEST_FIXTURES "/newspage_server.py", dir.path()});
        // The first line the server prints is its port number; with no output within 10 seconds,
        // port stays 0.
        if (proc.waitForReadyRead(10000))
            port = QString::fromLatin1(proc.readLine()).trimmed().toInt();
    }
    ~NewsSite() { stop(); }
    void stop()
    {
        // A second call does nothing, so a test may stop the site early and the destructor can
        // still call this.
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(5000);
        }
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port); }
    void serve(const QByteArray &page, int status = 200)
    {
        QFile f(dir.filePath("page.html"));
        f.open(QIODevice::WriteOnly);
        f.write(page);
        QFile s(dir.filePath("status"));
        s.open(QIODevice::WriteOnly);
        s.write(QByteArray::number(status));
    }
    QStringList requests() const
    {
        QFile f(dir.filePath("requests.log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QProcess proc;
    int port = 0;
};
