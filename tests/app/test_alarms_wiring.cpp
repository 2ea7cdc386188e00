// The memos, the remembrance sounds and the occasion line in the started program, in virtual
// time: the load fills the occasions table, the first tick shows the day's line with its balloon,
// a memo written into the main database comes due at its minute with its balloon and its SMS
// handed through the outbox to the notifier's queue, and the azkar play from the program
// folder's Azkar folder. The main window is grabbed with the day's line in English and in
// Arabic (occasion_english.png, occasion_arabic.png in the build folder, and
// occasion_<code>_<language>.png with the longest lines), and the memo's balloon
// (memo_balloon.png).
#include "startedprogram.h"

#include "app/alarmswiring.h"
#include "app/messagingwiring.h"
#include "core/common.h"
#include "messaging/notifier.h"
#include "core/windows/balloon.h"
#include "core/windows/formhelpers.h"
#include "scheduler/dates.h"
#include "settings/setupmodel.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QTextEdit>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

QDate hijriNewYear()
{
    for (QDate d(2024, 7, 1); d <= QDate(2024, 7, 15); d = d.addDays(1)) {
        std::int16_t hd = 0, hm = 0, hy = 0;
        if (Sched::GetHijriDate(d, hd, hm, hy) && hm == 1 && hd == 1)
            return d;
    }
    return {};
}

QImage grabIn(Settings::SetupModel &settings, frmMain &f, bool arabic)
{
    settings.OpArabic.setValue(arabic);
    settings.OpEnglish.setValue(!arabic);
    f.Form_Paint();
    f.AdjustButtons();
    Platform::TimerHub::instance().advance(2000);
    return f.grab().toImage();
}

TEST(AlarmsWiring, OccasionLineMemoAndAzkarInTheStartedProgram)
{
    StartedProgram p;
    const QDate day = hijriNewYear();
    ASSERT_TRUE(day.isValid());
    p.clock.setNow(QDateTime(day, QTime(9, 0)));
    ASSERT_TRUE(p.start());
    EXPECT_EQ(p.scheduler->occasions().OccasionCount(), 53);
    auto *sound = dynamic_cast<Mci::VirtualSoundBackend *>(&p.scheduler->player().Sound.backend());
    ASSERT_NE(sound, nullptr);
    auto &hub = Platform::TimerHub::instance();
    hub.advance(3000); // the first scheduler tick

    const bool arabic = Common::FormTag(p.form) == QLatin1String("Arabic");
    EXPECT_EQ(p.form->Occasions->text(),
              arabic ? QStringLiteral("راس السنة الهجرية") : QStringLiteral("Hijri New Year"));
    QStringList notes;
    for (frmBalloon *b : p.scheduler->display().balloons())
        if (b->Caller == QLatin1String("Notes"))
            notes << b->lblText->toPlainText();
    ASSERT_EQ(notes.size(), 1) << notes.join('|').toStdString();

    // a memo written as the memo editor writes it
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("cnDozade")));
    ASSERT_TRUE(
        q.prepare(QStringLiteral("INSERT INTO Memos (mDate, Notify, Sound, Done, Note, Program, Shutdown, SMS, "
                                 "Email, Occurring, Quran, StrictDate) VALUES (?, 1, 0, 0, ?, '', 0, 1, 0, 1, 0, 1)")));
    q.addBindValue(day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:02:00"));
    q.addBindValue(QStringLiteral("Call the family"));
    ASSERT_TRUE(q.exec());
    p.settings.txtAzkar.setText(QStringLiteral("1"));
    const size_t before = sound->plays.size();
    hub.advance(QDateTime(day, QTime(9, 0)).msecsTo(QDateTime(day, QTime(9, 3, 30))) - 3000 - 2000);

    int memoBalloons = 0;
    for (frmBalloon *b : p.scheduler->display().balloons())
        if (b->Caller == QLatin1String("Notes") && b->lblText->toPlainText() == QLatin1String("Call the family")) {
            ++memoBalloons;
            EXPECT_TRUE(b->grab().toImage().save(QStringLiteral(ROVUZU_BUILD_DIR "/memo_balloon.png")));
        }
    EXPECT_EQ(memoBalloons, 1);
    // the SMS went to the notifier's queue, and stays in the outbox until it is sent
    ASSERT_EQ(p.scheduler->outbox().pending(Outbox::Kind::SMS).size(), 1);
    ASSERT_NE(App::ProgramNotifier(p.hosts), nullptr);
    EXPECT_EQ(App::ProgramNotifier(p.hosts)->qSMS, QStringList{QStringLiteral("Call the family")});
    EXPECT_TRUE(App::ProgramNotifier(p.hosts)->qEmail.isEmpty());
    // a later hand-over does not take it twice
    App::HandOverToNotifier(p.scheduler->outbox(), App::ProgramNotifier(p.hosts));
    EXPECT_EQ(App::ProgramNotifier(p.hosts)->qSMS.size(), 1);
    QSqlQuery rows(QSqlDatabase::database(QStringLiteral("cnDozade")));
    ASSERT_TRUE(
        rows.exec(QStringLiteral("SELECT mDate, Done FROM Memos WHERE Note = 'Call the family' ORDER BY mDate")));
    QStringList got;
    while (rows.next())
        got << rows.value(0).toString() + QLatin1Char(' ') + rows.value(1).toString();
    EXPECT_EQ(got,
              (QStringList{day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:02:00 1"),
                           day.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:02:00 0")}));

    QStringList azkar;
    for (size_t i = before; i < sound->plays.size(); ++i)
        if (QFileInfo(sound->plays[i].path).dir().dirName() == QLatin1String("Azkar"))
            azkar << QFileInfo(sound->plays[i].path).fileName();
    ASSERT_GE(azkar.size(), 2);
    EXPECT_EQ(azkar.mid(0, 2), (QStringList{QStringLiteral("001.mp3"), QStringLiteral("002.mp3")}));

    // the main window with the day's line, in both languages
    for (frmBalloon *b : p.scheduler->display().balloons())
        b->close();
    p.form->OpenApp();
    const QImage english = grabIn(p.settings, *p.form, false);
    EXPECT_EQ(p.form->Occasions->text(), QStringLiteral("Hijri New Year"));
    const QImage arabicPicture = grabIn(p.settings, *p.form, true);
    EXPECT_EQ(p.form->Occasions->text(), QStringLiteral("راس السنة الهجرية"));
    EXPECT_TRUE(english.save(QStringLiteral(ROVUZU_BUILD_DIR "/occasion_english.png")));
    EXPECT_TRUE(arabicPicture.save(QStringLiteral(ROVUZU_BUILD_DIR "/occasion_arabic.png")));
    // the longest lines of the table keep inside the window, clear of the guide's button, in
    // both languages
    OccasionTable table;
    table.LoadOccasions();
    QPushButton *guide = p.form->buttons.value(QStringLiteral("cmdRuruz"));
    ASSERT_NE(guide, nullptr);
    for (int code : {912, 1015}) {
        const OccasionText text = DayOccasion(table, code);
        for (bool inArabic : {false, true}) {
            grabIn(p.settings, *p.form, inArabic);
            Label line;
            line.Caption = inArabic ? text.ArabicName : text.EnglishName;
            line.Tag = inArabic ? text.EnglishName : text.ArabicName;
            p.scheduler->display().showOccasion(line);
            const QImage picture = p.form->grab().toImage();
            picture.save(
                QStringLiteral(ROVUZU_BUILD_DIR "/occasion_%1_%2.png").arg(code).arg(inArabic ? "arabic" : "english"));
            const QRect place = p.form->Occasions->geometry();
            const QString shown = p.form->Occasions->text();
            EXPECT_EQ(shown, line.Caption);
            EXPECT_TRUE(p.form->rect().contains(place)) << code;
            EXPECT_FALSE(place.intersects(guide->geometry().translated(guide->parentWidget()->mapTo(p.form, QPoint()))))
                << code << (inArabic ? " Arabic" : " English");
            const int needed =
                p.form->Occasions->fontMetrics()
                    .boundingRect(QRect(0, 0, place.width(), 1000), Qt::TextWordWrap | Qt::AlignCenter, shown)
                    .height();
            EXPECT_GE(place.height(), needed) << code;
        }
    }
    Platform::TimerHub::instance().useVirtualTime(nullptr);
}

} // namespace

// The shipped settings and content.
const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });
