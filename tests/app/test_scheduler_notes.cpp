// The started program's minute pass in virtual time never waits for a box: a Shutdown memo on a
// computer that may not be switched off (no system bus) shows its failure as a note that does not
// wait, and the memo due the next minute and the athan the minute after still come on time.
#include "mainwindow/openers.h"
#include "app/automationwiring.h"
#include "app/programhosts.h"
#include "app/programwiring.h"
#include "app/schedulerwiring.h"
#include "core/database/database.h"
#include "core/database/memotable.h"
#include "core/msgbox.h"
#include "core/windows/balloon.h"
#include "core/windows/windowkit.h"
#include "mainwindow/mainload.h"
#include "mainwindow/windows/frmmain.h"
#include "platform/system/clock.h"
#include "platform/system/locale.h"
#include "platform/system/report.h"
#include "platform/system/timerhub.h"
#include "platform/windows/modal.h"
#include "scheduler/dates.h"
#include "scheduler/mci.h"
#include "scheduler/mcivirtual.h"
#include "scheduler/player.h"
#include "settings/setupmodel.h"
#include "support/programfolder.h"
#include "support/testmain.h"
#include "platform/windows/systray.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// logind's answers on a machine without a system bus
class NoSystemBus final : public exWindows::PowerControl {
public:
    void canPowerOff(Answer answer) override { answer(QStringLiteral("no system bus")); }
    void powerOff(Done done) override
    {
        ++asked;
        done(false, QString());
    }
    int asked = 0;
};

void addMemo(const QDateTime &at, const QString &note, bool shutdown)
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("cnDozade")));
    ASSERT_TRUE(q.prepare(QStringLiteral(
        "INSERT INTO Memos (mDate, Notify, Sound, Done, Note, Program, Shutdown, SMS, Email, Occurring, Quran, "
        "StrictDate) VALUES (?, 1, 0, 0, ?, '', ?, 0, 0, 0, 0, 1)")));
    q.addBindValue(MemoTable::DateText(at));
    q.addBindValue(note);
    q.addBindValue(shutdown ? 1 : 0);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

QList<QMessageBox *> openNotes()
{
    QList<QMessageBox *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
            out << b;
    return out;
}

} // namespace

TEST(SchedulerNotes, AFailingShutdownMemoHoldsUpNeitherTheNextMemoNorTheAthan)
{
    // Makkah, the first start's city: Zuhr comes a little after noon
    Platform::VirtualClock clock{QDateTime(QDate(2024, 6, 3), QTime(11, 55))};
    auto *sound = new Mci::VirtualSoundBackend([](const QString &) { return qint64(2000); });
    Platform::TimerHub::instance().useVirtualTime(&clock);
    Common::MsgBoxes msgBoxes([](const QString &, int, const QString &) { return 1; });
    Common::ProgramState program;
    Common::PlayerState player;
    mSystray::Tray tray{Platform::TimerHub::instance()};
    DataBase::Databases databases;
    App::AutomationWiring automation(program);
    Settings::SetupModel settings{Settings::SetupModel::Role::Live};
    App::SchedulerWiring scheduler(player, databases, settings);
    scheduler.player().Sound.setBackend(std::unique_ptr<Mci::SoundBackend>(sound));
    MainWindow::Openers openers;
    App::ProgramHosts hosts(settings, openers);
    MainLoad::Sequence load{program};
    App::WireProgram(load, {}, nullptr, automation, scheduler, databases, tray, hosts);
    ASSERT_TRUE(load.run());

    // the program's own notes from here on, shown as real windows; a box that would wait is
    // recorded
    QStringList noted;
    msgBoxes.setNoteHandler([&](const QString &prompt, int style, const QString &title) {
        noted << prompt;
        Platform::setShowModalsHeadless(true);
        Common::ShowNoteBox(prompt, style, title);
        Platform::setShowModalsHeadless(false);
    });
    QStringList waited;
    msgBoxes.setHandler([&](const QString &prompt, int style, const QString &title) {
        waited << title + QStringLiteral(": ") + prompt;
        return Common::DefaultMsgBoxAnswer(style);
    });
    // the system wrappers report through the report box, as the program's start-up wires them
    Platform::setReportSink([](const QString &prompt, const QString &title) { Common::ShowMsgBox(prompt, 0, title); });
    NoSystemBus power;
    exWindows::setPowerControl(&power);
    settings.OpArabic.setValue(false);
    settings.OpEnglish.setValue(true);

    const QTime zuhr = Sched::ParseTimeText(scheduler.scheduler().TimeText[1]);
    ASSERT_TRUE(zuhr.isValid());
    const QDate today = clock.now().date();
    const QDateTime athan(today, zuhr);
    ASSERT_GT(clock.now().secsTo(athan), 5 * 60);
    ASSERT_LT(clock.now().secsTo(athan), 60 * 60);
    addMemo(athan.addSecs(-120), QStringLiteral("Switch off"), true);
    addMemo(athan.addSecs(-60), QStringLiteral("Water the garden"), false);

    auto &hub = Platform::TimerHub::instance();
    auto advanceTo = [&](const QDateTime &t) { hub.advance(clock.now().msecsTo(t)); };
    auto memoBalloons = [&] {
        int n = 0;
        for (frmBalloon *b : scheduler.display().balloons())
            n += b->Caller == QLatin1String("Notes") && b->lblText->toPlainText() == QLatin1String("Water the garden");
        return n;
    };
    auto athans = [&] {
        int n = 0;
        for (const auto &p : sound->plays)
            n += QFileInfo(p.path).fileName().startsWith(QLatin1String("ATH_"))
                && p.startedAt >= clock.monotonicMs() - 60000;
        return n;
    };

    // the Shutdown memo's minute: the refusal is a note, nothing waits, the program goes on
    msgBoxes.clearRecent();
    advanceTo(athan.addSecs(-120 + 5));
    EXPECT_EQ(power.asked, 1);
    EXPECT_FALSE(program.Closing);
    QStringList notes;
    for (const Common::ShownBox &b : msgBoxes.recent()) {
        EXPECT_TRUE(b.note) << b.prompt.toStdString();
        notes << b.prompt;
    }
    EXPECT_TRUE(notes.contains(QStringLiteral("CanPowerOff error==no system bus"))) << notes.join(u'|').toStdString();
    EXPECT_EQ(noted, notes);
    EXPECT_TRUE(notes.contains(QStringLiteral("Memo shutdown: the power-off was refused")))
        << notes.join(u'|').toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const QList<QMessageBox *> shown = openNotes();
    ASSERT_FALSE(shown.isEmpty());
    for (QMessageBox *b : shown)
        EXPECT_FALSE(b->isModal());

    // the next minute's memo, with the notes still open and unanswered
    EXPECT_EQ(memoBalloons(), 0);
    advanceTo(athan.addSecs(-60 + 5));
    EXPECT_EQ(memoBalloons(), 1);

    // the athan at its minute
    EXPECT_EQ(athans(), 0);
    advanceTo(athan.addSecs(5));
    EXPECT_EQ(athans(), 1);
    EXPECT_TRUE(waited.isEmpty()) << waited.join(u'|').toStdString();
    EXPECT_FALSE(openNotes().isEmpty()); // the notes stay until the user closes them
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // a box the user's own action raises outside the pass still asks
    EXPECT_EQ(Common::ShowMsgBox(QStringLiteral("Are you sure?"), 4, QStringLiteral("Question")), 6);
    EXPECT_EQ(waited, QStringList{QStringLiteral("Question: Are you sure?")});

    for (QMessageBox *b : openNotes())
        b->close();
    exWindows::setPowerControl(nullptr);
    msgBoxes.setNoteHandler({});
    Platform::setReportSink({});
}

namespace {
const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });
} // namespace
