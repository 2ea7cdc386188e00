#pragma once
// The program around the online checks, as the tests see it: live settings as fields, boxes
// answered from a script and recorded, pages recorded instead of opened, and a time service that
// only notes what it was asked.
#include "online/checkshost.h"
#include "online/onlinehost.h"
#include "online/servertime.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace OnlineTest {

struct Box {
    QString prompt;
    int buttons;
    QString title;
    int timeoutMs;
};

class ChecksFake final : public Online::ChecksHost, public Online::OnlineHost {
public:
    // OnlineHost
    Online::Proxy proxy() override { return {}; }
    bool OpArabic() override { return arabic; }

    // ChecksHost
    bool ProgramReady() override { return ready; }
    bool AccessInternet() override { return online; }
    QString MirrorSite() override
    {
        ++mirrorAsks;
        return site;
    }
    QString ClockServer() override { return site; }
    QString VersionServer() override { return site; }
    QString FeedbackServer() override { return site; }
    QString txtTimeSync() override { return timeSync; }
    void setTxtTimeSync(const QString &t) override { timeSync = t; }
    QString txtUpgrade() override { return upgrade; }
    void setTxtUpgrade(const QString &t) override { upgrade = t; }
    bool opHijri() override { return hijri; }
    bool CityGmt(float &g) override
    {
        g = gmt;
        return true;
    }
    bool CitySummerOn(const QDate &d) override { return summer && summer(d); }
    QString CurrentCountry() override { return country; }
    QString CurrentCityName() override { return city; }
    int MBox(const QString &prompt, int, int buttons, int, const QString &title, int timeoutMs, bool *timedOut) override
    {
        boxes.append({prompt, buttons, title, timeoutMs});
        const int answer = answers.isEmpty() ? 7 : answers.takeFirst();
        // 0 in the script: the box closed itself
        if (timedOut)
            *timedOut = answer == 0;
        return answer == 0 ? 7 : answer;
    }
    void ShowSettings() override { ++settingsShown; }
    bool OpenUrl(const QString &url) override
    {
        opened << url;
        return true;
    }
    void ShowWebView(const QString &address) override { webView << address; }
    void OpenApp() override { ++appShown; }
    void AdjustHijri() override { ++hijriChecks; }
    void SetTips(const QStringList &t) override { tips = t; }

    bool arabic = false;
    bool ready = true;
    bool online = true;
    QString site;
    int mirrorAsks = 0;
    QString timeSync = QStringLiteral("0");
    QString upgrade = QStringLiteral("0");
    bool hijri = false;
    float gmt = 2;
    std::function<bool(const QDate &)> summer;
    QString country = QStringLiteral("Jordan");
    QString city = QStringLiteral("Amman");
    QList<int> answers; // 6 first button, 7 second, 2 third, 0 time-out
    QList<Box> boxes;
    int settingsShown = 0;
    QStringList opened;
    QStringList webView; // addresses the web view window was sent to
    int appShown = 0;
    int hijriChecks = 0;
    QStringList tips;
};

class FakeTimeService final : public Online::TimeService {
public:
    void AdjustClock(qint64 usec, Answer answer) override
    {
        asked << usec;
        if (hold)
            held << answer;
        else
            answer(refusal.isEmpty(), refusal);
    }
    QList<qint64> asked;
    QString refusal;
    bool hold = false; // the answers wait in held until the test gives them
    QList<Answer> held;
};

} // namespace OnlineTest
