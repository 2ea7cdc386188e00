// The notifier in the started program: the main window's Message button opens it, it shows the
// same times as the main window for the same city (its city window asks nothing of a user who
// only looks), a day's times leave by e-mail and by the web SMS service to local peers, from its
// own timers, and a modem unplugged under the Direct SMS window shows there while the web
// account takes the notifier's SMS. The notifier, the Direct SMS and the
// test-message windows are grabbed in English and Arabic (notifier_*.png, directsms_*.png,
// sendtest_*.png in the build folder).
#include "app/messagingwiring.h"
#include "core/windows/formhelpers.h"
#include "engine/windows/frmcitysetup.h"
#include "mainwindow/automation.h"
#include "messaging/directsms.h"
#include "messaging/failuretext.h"
#include "messaging/notifier.h"
#include "messaging/windows/frmdirectsms.h"
#include "messaging/windows/frmemailsms.h"
#include "messaging/windows/frmsend.h"
#include "../messaging/peers.h"
#include "../messaging/scriptedmodem.h"
#include "core/msgbox.h"
#include "platform/devices/password.h"
#include "settings/setupmodel.h"
#include "startedprogram.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QJsonArray>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Three passes, because handling one event can post others, such as the layout and repaint that
// follow a show. The checks after it then read widgets that have caught up.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Finds an open window by its type. Hidden windows are passed over, so one that was closed but
// still exists is not mistaken for an open one. It gives null when none is visible, which callers
// must test before use. With two visible windows of one type, either may come back, so tests close
// theirs before they end.
template <class W>
W *TopLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<W *>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// Switches the whole program's language, not just this window's, and leaves it switched. The last
// call therefore decides which language later text checks see.
QImage GrabIn(Settings::SetupModel &settings, QWidget *w, bool arabic, const char *file)
{
    settings.OpArabic.setValue(arabic);
    settings.OpEnglish.setValue(!arabic);
    // The cast gives null for a widget that is not a skinned window. Such a widget skips this step
    // and relies on the settings and the event passes below.
    if (auto *s = qobject_cast<Messaging::SkinnedWindow *>(w))
        s->Form_Paint();
    settle();
    const QImage img = w->grab().toImage();
    img.save(QString::fromLatin1(ROVUZU_BUILD_DIR "/") + QString::fromLatin1(file));
    return img;
}

// One started program serves all tests of this fixture, so whatever a test changes is still there
// for the next. Tests put back the city, language, queues, message handler and windows they
// touched. A test added here has to do the same.
class StartedNotifier : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The result of the start is kept in a flag,
    // and each test asserts it first, so a failed start stops them all before they use a
    // half-loaded program.
    static void SetUpTestSuite()
    {
        // Comes before the program is made, so that nothing in its start can turn to the desktop's
        // secret service.
        Platform::Secrets::setSecretServiceEnabled(false);
        program = new StartedProgram;
        loaded = program->start(1);
    }
    static inline StartedProgram *program = nullptr;
    static inline bool loaded = false;
};

TEST_F(StartedNotifier, TheMessageButtonOpensItOnTheSameTimesAsTheMainWindow)
{
    ASSERT_TRUE(loaded);
    Messaging::Notifier *n = App::ProgramNotifier(program->hosts);
    ASSERT_NE(n, nullptr);
    ASSERT_NE(App::ProgramDirectSms(program->hosts), nullptr);
    QPushButton *button = program->form->buttons.value(QStringLiteral("cmdSMSEmail"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    settle();
    auto *w = TopLevel<Messaging::frmEmailSMS>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(n->Timer1.isEnabled());
    EXPECT_TRUE(n->Timer2.isEnabled());
    // the shown window reads the city's clock each second
    EXPECT_EQ(n->watched(), w->isVisible());
    EXPECT_TRUE(n->watched());
    // the notifier starts on the current city, and one road gives both windows the same times
    EXPECT_EQ(n->city(), program->settings.cmbCity.Text());
    EXPECT_EQ(n->country(), program->settings.cmbCountry.Text());
    // Three places have to agree on each of the six times: the scheduler behind the main window,
    // the notifier's own values, and the labels the notifier's window shows.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(n->RT[i], program->scheduler->scheduler().lT[i].Caption) << i;
        EXPECT_EQ(w->RT[i]->text(), n->RT[i]);
    }
    EXPECT_EQ(n->Qibla, program->scheduler->scheduler().QiblaD);

    const QImage english = GrabIn(program->settings, w, false, "notifier_english.png");
    EXPECT_EQ(w->opSMS[0]->text(), QStringLiteral("Do Not Send"));
    // The position is read while the window is in English. The Arabic grab below lays the same
    // window out again, and the old number would be lost.
    const int leftEnglish = w->cmbCountry1->x();
    const QImage arabic = GrabIn(program->settings, w, true, "notifier_arabic.png");
    EXPECT_EQ(w->opSMS[0]->text(), QStringLiteral("عدم ارسال"));
    EXPECT_NE(w->cmbCountry1->x(), leftEnglish); // mirrored
    EXPECT_NE(english, arabic);
    // the times keep their text through the switch
    EXPECT_EQ(w->RT[1]->text(), n->RT[1]);

    // the test window and the Direct SMS window from the notifier's buttons
    w->cmdTestEmail->click();
    settle();
    auto *send = TopLevel<Messaging::frmSend>();
    ASSERT_NE(send, nullptr);
    GrabIn(program->settings, send, true, "sendtest_arabic.png");
    // English is grabbed second on purpose: the check of the caption below expects the English
    // text.
    GrabIn(program->settings, send, false, "sendtest_english.png");
    EXPECT_EQ(send->Label1->text(), QStringLiteral("Email Test"));
    send->txtMessage->setPlainText(QStringLiteral("hello"));
    send->cmdSend->click();
    settle();
    EXPECT_EQ(n->qEmail.last(), QStringLiteral("hello"));
    // The notifier is shared, so "hello" must not stay queued: the mail test further down expects
    // exactly one mail.
    n->cmdDelMsgs_Click();

    w->cmdDirect->click();
    settle();
    auto *direct = TopLevel<Messaging::frmDirectSMS>();
    ASSERT_NE(direct, nullptr);
    GrabIn(program->settings, direct, false, "directsms_english.png");
    GrabIn(program->settings, direct, true, "directsms_arabic.png");
    EXPECT_FALSE(direct->cmdSendSMS->isEnabled()); // not connected
    direct->close();
    // The last grab left the program in Arabic. Later tests look for English texts such as " Zuhr
    // " and "The modem went away".
    program->settings.OpArabic.setValue(false);
    program->settings.OpEnglish.setValue(true);

    // the City button shows the notifier's own city in a city window, and looking at it asks
    // nothing, neither at the opening nor at the closing
    QStringList asked;
    // Any box is recorded and answered at once, so the test never waits for a user, and an empty
    // list at the end proves that nothing was asked.
    program->msgBoxes.setHandler([&asked](const QString &prompt, int, const QString &title) {
        asked << title + QStringLiteral(": ") + prompt;
        return 7;
    });
    w->cmdCity->click();
    settle();
    auto *city = TopLevel<frmCitySetup>();
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->store.txtCity.Text, n->city());
    city->imgClose_Click();
    settle();
    EXPECT_TRUE(asked.isEmpty()) << qPrintable(asked.join(QLatin1Char('\n')));
    // The recording handler holds a reference to a local list, so it has to be replaced before
    // this test returns.
    program->msgBoxes.setHandler([](const QString &, int, const QString &) { return 1; });
    w->imgClose_Click();
}

// Compares two routes to the same times: the notifier set to another city, and the automation's
// Times object asked for that city by name.
TEST_F(StartedNotifier, AnotherCityGetsTheTimesAClientOfTheAutomationGetsForItsDay)
{
    ASSERT_TRUE(loaded);
    Messaging::Notifier *n = App::ProgramNotifier(program->hosts);
    ASSERT_NE(n, nullptr);
    const QString country = n->country(), city = n->city();
    ASSERT_TRUE(n->SelectCountry(QStringLiteral("Spain")));
    ASSERT_TRUE(n->SelectCity(QStringLiteral("Madrid")));
    // The date passed is the day in the notifier's city, not the machine's, since around midnight
    // the two can differ and the times would then belong to different days.
    Times times(program->automation->program(), program->program);
    const QStringList f =
        times.getTimes(QStringLiteral("Spain"), QStringLiteral("Madrid"), n->CityNow().date()).split(u',');
    ASSERT_GE(f.size(), 7);
    // the client's order: Fajer, Sunrise, Zuhr, Asr, Maghrib, Isha
    EXPECT_EQ(f[0], n->RT[0]);
    // The client's list has Sunrise second, while the notifier keeps it last, at index 5. From
    // Zuhr on the client's index is therefore one higher: f[2] pairs with RT[1], and f[5] with
    // RT[4].
    EXPECT_EQ(f[1], n->RT[5]);
    EXPECT_EQ(f[2], n->RT[1]);
    EXPECT_EQ(f[3], n->RT[2]);
    EXPECT_EQ(f[4], n->RT[3]);
    EXPECT_EQ(f[5], n->RT[4]);
    // Guards against a selection that had no effect, in which case both routes could agree on the
    // wrong city.
    EXPECT_NE(n->RT[1], program->scheduler->scheduler().lT[1].Caption); // not the current city's
    n->SelectCountry(country);
    n->SelectCity(city);
}

TEST_F(StartedNotifier, TheDaysTimesReachTheLocalMailServerAndWebSmsServiceFromItsTimers)
{
    ASSERT_TRUE(loaded);
    Messaging::Notifier *n = App::ProgramNotifier(program->hosts);
    ASSERT_NE(n, nullptr);
    Peer mail(QStringLiteral("smtp"));
    Peer web(QStringLiteral("web"));
    ASSERT_NE(mail.port(), 0);
    ASSERT_NE(web.port(), 0);
    n->smtp().setTimeout(10000);
    n->webSms().setTimeout(10000);
    // The format drops the seconds, so the minute begins 61 to 120 seconds from now. At 10:15:20
    // it gives 10:17, which is 100 seconds away. The loop below advances up to 180 seconds,
    // leaving at least a minute for the sending pass.
    const QString at = n->CityNow().addSecs(120).toString(QStringLiteral("HH:mm"));
    n->opEmail = 2;
    n->txtEmailTime = at;
    n->txtEmail = QStringLiteral("you@example.org");
    n->txtSMTP = mail.address();
    n->opSMS = 2;
    n->txtSMSTime = at;
    n->txtMobile = QStringLiteral("962790000000");
    n->txtUser = QStringLiteral("ali");
    n->txtPass = QStringLiteral("pw");
    n->txtService = QStringLiteral("http://127.0.0.1:%1").arg(web.port());
    // three minutes of the program's clock: the daily minute comes, the pump's next pass sends
    for (int i = 0; i < 180 && (mail.received().isEmpty() || web.received().size() < 2); ++i)
        Platform::TimerHub::instance().advance(1000);
    const QList<QJsonObject> mails = mail.received();
    ASSERT_EQ(mails.size(), 1);
    const QString body = mails[0][QStringLiteral("body")].toString().trimmed();
    EXPECT_EQ(body, n->DailyText());
    EXPECT_TRUE(body.contains(QStringLiteral(" Zuhr ") + n->RT[1]));
    EXPECT_TRUE(body.startsWith(n->country() + QLatin1Char('/') + n->city()));
    const QList<QJsonObject> posts = web.received();
    // One SMS makes two posts to the web service, and its text is in the second.
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[1][QStringLiteral("fields")].toObject()[QStringLiteral("message")].toArray().first().toString(),
              n->DailyText());
    EXPECT_TRUE(n->qSMS.isEmpty());
    EXPECT_TRUE(n->qEmail.isEmpty());
    EXPECT_EQ(n->sEmail, Messaging::Notifier::Green);
    // Switched off again, or the daily sending would stay on for the tests that follow.
    n->opEmail = 0;
    n->opSMS = 0;
}

TEST_F(StartedNotifier, AFailureUnderItsQueueIsShownWholeInBothLanguages)
{
    ASSERT_TRUE(loaded);
    Messaging::Notifier *n = App::ProgramNotifier(program->hosts);
    ASSERT_NE(n, nullptr);
    program->form->buttons.value(QStringLiteral("cmdSMSEmail"))->click();
    settle();
    auto *w = TopLevel<Messaging::frmEmailSMS>();
    ASSERT_NE(w, nullptr);
    // One short failure, and one with a long address that offers few places to break a line, the
    // harder case for the label.
    const QString failures[] = {
        QStringLiteral("The device refused the message: +CMS ERROR: 330"),
        QStringLiteral("the server refused RCPT TO:<someone.with.a.long.name@mail.example.org>: "
                       "550 5.1.1 <someone.with.a.long.name@mail.example.org>: Recipient address rejected"),
    };
    for (const bool arabic : {false, true}) {
        for (const QString &english : failures) {
            SCOPED_TRACE(english.toStdString() + (arabic ? " (Arabic)" : ""));
            n->qSMS = {QStringLiteral("waiting")};
            n->qEmail = {QStringLiteral("waiting")};
            // The language is passed in directly, so the text changes while the program's own
            // setting stays as it is.
            n->SMSFailure = Messaging::FailureText(english, arabic);
            n->EmailFailure = n->SMSFailure;
            // The fields were set from outside, so the signal has to be sent by hand for the
            // window to show them.
            emit n->changed();
            settle();
            for (QLabel *l : {w->lblSMSFailure, w->lblEmailFailure}) {
                // The label's text may hold zero-width spaces (U+200B), which let a long word
                // wrap. They are invisible, so they are taken out before comparing.
                ASSERT_EQ(QString(l->text()).remove(QChar(0x200B)), n->SMSFailure);
                // Measures the room the text needs at the label's width, with a height of 100000
                // standing for no limit. A wrapping label that is too low fails on height, and one
                // that does not wrap fails on width.
                const QRect need = QFontMetrics(l->font()).boundingRect(
                    QRect(0, 0, l->width(), 100000), (l->wordWrap() ? Qt::TextWordWrap : 0) | Qt::AlignLeft, l->text());
                EXPECT_LE(need.width(), l->width());
                EXPECT_LE(need.height(), l->height());
                EXPECT_LE(l->geometry().bottom(), w->height());
            }
        }
    }
    // A leftover "waiting" would be sent in the next test, which counts on exactly two posts for
    // its single message.
    n->qSMS.clear();
    n->qEmail.clear();
    n->SMSFailure.clear();
    n->EmailFailure.clear();
    emit n->changed();
    w->imgClose_Click();
}

TEST_F(StartedNotifier, AnUnpluggedModemShowsInTheDirectSmsWindowAndTheWebAccountTakesOver)
{
    ASSERT_TRUE(loaded);
    Messaging::Notifier *n = App::ProgramNotifier(program->hosts);
    Messaging::DirectSms *d = App::ProgramDirectSms(program->hosts);
    ASSERT_NE(n, nullptr);
    ASSERT_NE(d, nullptr);
    ScriptedModem modem;
    ASSERT_TRUE(modem.ok());
    answerOpening(modem);
    modem.replies.insert("AT", "\r\nOK\r\n");
    // Short timings, set before connecting, keep the opening and the discovery of the lost modem
    // brief.
    clsSMS::Timings fast;
    fast.athTimeout = 300;
    fast.quietPeriod = 80;
    fast.breakOn = 5;
    fast.breakOff = 1;
    d->Modem.setTimings(fast);
    d->setWatch(100, 150);

    // connected through the Direct SMS window the notifier opens
    program->form->buttons.value(QStringLiteral("cmdSMSEmail"))->click();
    settle();
    auto *w = TopLevel<Messaging::frmEmailSMS>();
    ASSERT_NE(w, nullptr);
    w->cmdDirect->click();
    settle();
    auto *direct = TopLevel<Messaging::frmDirectSMS>();
    ASSERT_NE(direct, nullptr);
    direct->cmbComPort->setText(modem.path());
    // QLineEdit's setText does not emit textEdited, which stands for typing by the user. It is
    // sent by hand, after the text is set, so the window takes the value as typed.
    emit direct->cmbComPort->textEdited(modem.path());
    direct->txtSmsTimeout->setText(QStringLiteral("300"));
    emit direct->txtSmsTimeout->textEdited(QStringLiteral("300"));
    direct->chkConnect->click();
    settle();
    ASSERT_TRUE(d->smsOK) << qPrintable(d->LastError);
    EXPECT_TRUE(direct->chkConnect->isChecked());
    EXPECT_EQ(Messaging::SkinnedWindow::BackColorOf(direct->ledConnected), Messaging::DirectSms::Green);

    modem.hangUp();
    // The loss is noticed while events are handled, so the loop keeps processing them and ends as
    // soon as the connection is given up, after 300 passes at most.
    for (int i = 0; i < 300 && d->smsOK; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    settle();
    EXPECT_FALSE(d->smsOK);
    EXPECT_FALSE(direct->chkConnect->isChecked());
    EXPECT_FALSE(direct->cmdSendSMS->isEnabled());
    EXPECT_EQ(Messaging::SkinnedWindow::BackColorOf(direct->ledConnected), Messaging::DirectSms::Red);
    EXPECT_TRUE(direct->lblError->text().startsWith(QLatin1String("The modem went away")))
        << qPrintable(direct->lblError->text());

    // the notifier's SMS go by the web account now
    Peer web(QStringLiteral("web"));
    ASSERT_NE(web.port(), 0);
    n->webSms().setTimeout(10000);
    n->txtMobile = QStringLiteral("962790000000");
    n->txtUser = QStringLiteral("ali");
    n->txtPass = QStringLiteral("pw");
    n->txtService = QStringLiteral("http://127.0.0.1:%1").arg(web.port());
    n->QueueTest(1, QStringLiteral("after the modem"));
    // The sending pass is called directly instead of waiting for its timer. With the modem gone,
    // the queued text leaves through the web account, and the posts can be read right afterwards.
    n->Timer2_Timer();
    EXPECT_TRUE(n->qSMS.isEmpty());
    ASSERT_EQ(web.received().size(), 2);
    EXPECT_EQ(
        web.received()[1][QStringLiteral("fields")].toObject()[QStringLiteral("message")].toArray().first().toString(),
        QStringLiteral("after the modem"));
    direct->close();
    w->imgClose_Click();
}

} // namespace

// Hands over the step that fills the program folder. It has to run before the fixture starts the
// program, which works from that folder.
const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });
