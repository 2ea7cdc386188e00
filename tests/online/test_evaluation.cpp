// The evaluation report: its body field by field, its POST to a server on 127.0.0.1, and the
// window in both languages.
#include "checksfake.h"
#include "testserver.h"

#include "core/msgbox.h"
#include "core/uistate.h"
#include "online/evaluation.h"
#include "online/onlinestamps.h"
#include "online/windows/frmopenion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace OnlineTest;

namespace {

// Fixed facts, so that the body can be compared byte for byte. The service pack is left empty on
// purpose: its place in "WinVer" stays, which gives the two dots in a row in
// "12.x.Desktop..64bit".
Online::InstallationFacts facts()
{
    Online::InstallationFacts f;
    f.machineId = QStringLiteral("(0A1B)");
    f.version = Online::ProgramVersionFact(false);
    f.osName = QStringLiteral("Debian GNU/Linux 12");
    f.editionExtra = QStringLiteral("x");
    f.edition = QStringLiteral("Desktop");
    f.servicePack = QString();
    f.bits = 64;
    f.runTimes = QStringLiteral("17");
    f.country = QStringLiteral("Jordan");
    f.city = QStringLiteral("Amman");
    return f;
}

TEST(EvaluationBody, FieldsInTheirOrderWithTheFactsInsideTheNote)
{
    Online::EvaluationForm form;
    form.rating = 2;
    // The CR LF pair must come out as one "^^", not two. That "^^" goes out as it stands, while
    // the pair in front of "UserEmail" is escaped to "%5E%5E"; the expected text below pins both
    // spellings.
    form.note = QStringLiteral("a\r\nb");
    // The blanks around the address are trimmed in both places that carry it, the "Email" field
    // and the "UserEmail" part of the note.
    form.email = QStringLiteral(" abc ");
    // A bare "&" would start a new form field in the middle of the note, so it has to arrive as
    // "%26", with the blanks around it as "+".
    form.source = QStringLiteral("Radio & TV");
    const QByteArray body = Online::EvaluationBody(form, facts());
    EXPECT_EQ(body,
              QByteArray("ID=(0A1B)&Rating=2&Email=abc&Note=a^^b%5E%5EUserEmail%3Dabc"
                         "^^QorviVer=4.63.1828.MDB^^WinVer=Debian+GNU%2FLinux+12.x.Desktop..64bit"
                         "^^Source=Radio+%26+TV^^Runtimes=17^^Country=Jordan^^City=Amman"));

    // a distributor's request ends the body; an address keeps "@", "." and "-"; Arabic goes in
    // the Arabic code page
    form.distribute = true;
    // With the distribute flag unset, as in the body above, the text ends at "City=Amman"; neither
    // "Distribute" nor "Address" is sent.
    form.address = QStringLiteral("Main St 5");
    form.email = QStringLiteral("a.b-c@d.org");
    // One letter is enough to tell the encodings apart: alef is the single byte C7 in
    // Windows-1256, where UTF-8 would give the two bytes D8 A7.
    form.note = QStringLiteral("ا");
    const QByteArray withAddress = Online::EvaluationBody(form, facts());
    EXPECT_TRUE(withAddress.endsWith("^^Distribute=1^^Address=Main+St+5"));
    EXPECT_TRUE(withAddress.contains("&Email=a.b-c@d.org&Note=%C7%5E%5EUserEmail%3Da.b-c@d.org^^"));
    EXPECT_EQ(Online::ProgramVersionFact(true), QStringLiteral("4.63.1828.SQL"));

    // a line break goes out as the server has always read it, "^^", whatever ends the box's lines
    form.distribute = false;
    form.email = QStringLiteral("abc");
    for (const QString &note : {QStringLiteral("a\nb"), QStringLiteral("a\r\nb"), QStringLiteral("a\rb")}) {
        form.note = note;
        EXPECT_TRUE(Online::EvaluationBody(form, facts()).contains("&Note=a^^b%5E%5EUserEmail%3Dabc^^QorviVer="))
            << note.toStdString();
    }
}

// The server is a member, so it exists before SetUp asks for its address. The one fake host is
// passed for both host parameters of the functions and windows under test.
struct EvaluationFixture : ::testing::Test {
    TestServer server;
    ChecksFake host;
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
    void SetUp() override
    {
        host.site = server.base();
        // The setting lives outside the fixture and a finished test can leave "4" in it. Starting
        // from "0" makes sure that a "4" found later was written by the test that looks for it.
        Online::SaveSetting(QStringLiteral("Openion"), QStringLiteral("0"));
    }
};

TEST_F(EvaluationFixture, TheServerReceivesTheBodyAndOnlyA200EndsTheOffers)
{
    const QByteArray body = Online::EvaluationBody(Online::EvaluationForm{}, facts());
    // The 500 reply has a body too, so this send can't be taken for a success just because some
    // text came back.
    server.route(QStringLiteral("/Evaluate.asp"),
                 {{QStringLiteral("status"), 500}, {QStringLiteral("body"), QStringLiteral("oops")}});
    // This is the answer to the connection hint. With 6 the host is asked to show its settings,
    // which settingsShown counts below.
    host.answers = {6};
    EXPECT_EQ(Online::SendEvaluation(host, host, body), Online::EvaluationSent::Failed);
    // A failed send must leave the setting alone, or the user would not be offered the evaluation
    // again.
    EXPECT_EQ(Online::Setting(QStringLiteral("Openion")), QStringLiteral("0"));
    ASSERT_EQ(host.boxes.size(), 1); // online: the connection hint, after every failure
    EXPECT_EQ(host.boxes[0].title, QStringLiteral("Internet Connection"));
    EXPECT_EQ(host.settingsShown, 1);

    server.route(QStringLiteral("/Evaluate.asp"), {{QStringLiteral("body"), QStringLiteral("Thank you")}});
    EXPECT_EQ(Online::SendEvaluation(host, host, body), Online::EvaluationSent::Sent);
    EXPECT_EQ(Online::Setting(QStringLiteral("Openion")), QStringLiteral("4"));
    const QStringList requests = server.requests();
    // The server notes a POST as two entries, the request line and then a "BODY " line. Two sends
    // make four, so entries 2 and 3 belong to the second one.
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[2], QStringLiteral("POST /Evaluate.asp direct Qorvi Rovuzu"));
    // Latin-1 maps each byte to one character, so this compares the received body with the sent
    // one byte for byte.
    EXPECT_EQ(requests[3], QStringLiteral("BODY ") + QString::fromLatin1(body));
}

TEST_F(EvaluationFixture, TheWindowSendsWhatWasEnteredAndClosesInBothLanguages)
{
    server.route(QStringLiteral("/Evaluate.asp"), {{QStringLiteral("body"), QStringLiteral("OK")}});
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        // The language is set before the window is built, here and in the host, because the texts
        // and the layout are checked right after it is shown.
        Common::setInterface({arabic, !arabic, false, false});
        host.arabic = arabic;
        // The QPointer turns null if the window is deleted when it closes, so the check after
        // sending can ask about it without touching freed memory.
        QPointer<frmOpenion> w = new frmOpenion(host, host);
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(w->cmbSource->count(), 14);
        EXPECT_EQ(w->cmbSource->currentIndex(), 0);
        EXPECT_EQ(w->cmdSendEval->text(), arabic ? QStringLiteral("ارسل الان") : QStringLiteral("Send Now"));
        EXPECT_FALSE(w->txtAddress->isEnabled());
        // click() goes through the button's own signals as a user's press would, and that is what
        // has to enable the address box.
        w->chkDistribute->click();
        EXPECT_TRUE(w->txtAddress->isEnabled());
        w->opEval[1]->setChecked(true);
        // Entry 11 is "Friend" in the English list. The Arabic window sends its own Arabic text
        // for the same entry, in Windows-1256, not a common key.
        w->cmbSource->setCurrentIndex(11);
        w->txtNote->setPlainText(arabic ? QStringLiteral("برنامج مفيد") : QStringLiteral("Useful"));
        w->txtEmail->setText(QStringLiteral("me@example.org"));
        w->txtAddress->setPlainText(QStringLiteral("Main St 5"));
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/evaluation-%1.png")
                                       .arg(arabic ? QStringLiteral("arabic") : QStringLiteral("english"))));
        // the right-hand note of the Arabic design sits on the left in English
        EXPECT_EQ(w->txtNote->x() > w->width() / 2, arabic);

        w->cmdSendEval->click();
        QApplication::processEvents();
        // Deleted and merely hidden both count as closed.
        EXPECT_TRUE(w.isNull() || !w->isVisible());
        const QString sent = server.requests().last();
        EXPECT_TRUE(sent.startsWith(QStringLiteral("BODY ID=")));
        EXPECT_TRUE(sent.contains(QStringLiteral("&Rating=1&Email=me@example.org&Note=")));
        EXPECT_TRUE(sent.contains(arabic ? QStringLiteral("^^Source=%C7%CE%C8%D1%E4%ED+%D5%CF%ED%DE^^")
                                         : QStringLiteral("^^Source=Friend^^")));
        EXPECT_TRUE(sent.endsWith(QStringLiteral("^^Distribute=1^^Address=Main+St+5")));
        EXPECT_EQ(Online::Setting(QStringLiteral("Openion")), QStringLiteral("4"));
        // Back to "0", so that the second language has to write its own "4".
        Online::SaveSetting(QStringLiteral("Openion"), QStringLiteral("0"));
    }
    // The interface language is global, so English is put back for the tests that run after this
    // one.
    Common::setInterface({false, true, false, false});
}

TEST_F(EvaluationFixture, WithoutAReplyTheWindowStaysOpenWithEverythingTyped)
{
    // nothing listens there: the connection is refused, as on a machine without a network
    host.site = QStringLiteral("http://127.0.0.1:1");
    QPointer<frmOpenion> w = new frmOpenion(host, host);
    w->show();
    w->opEval[2]->setChecked(true);
    w->cmbSource->setCurrentIndex(4);
    w->txtNote->setPlainText(QStringLiteral("first line\nsecond line"));
    w->txtEmail->setText(QStringLiteral("me@example.org"));
    w->chkDistribute->click();
    w->txtAddress->setPlainText(QStringLiteral("Main St 5"));
    // Counted just before the press, so that a box recorded earlier can't pass for the error
    // message.
    const qsizetype before = msgBoxes.recent().size();
    w->cmdSendEval->click();
    QApplication::processEvents();

    // ASSERT, not EXPECT: the lines below dereference the window.
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtNote->toPlainText(), QStringLiteral("first line\nsecond line"));
    EXPECT_EQ(w->txtEmail->text(), QStringLiteral("me@example.org"));
    EXPECT_TRUE(w->opEval[2]->isChecked());
    EXPECT_EQ(w->cmbSource->currentIndex(), 4);
    EXPECT_TRUE(w->chkDistribute->isChecked());
    EXPECT_EQ(w->txtAddress->toPlainText(), QStringLiteral("Main St 5"));
    EXPECT_EQ(Online::Setting(QStringLiteral("Openion")), QStringLiteral("0"));
    // the error path's own box, not the hint about a server that answered
    ASSERT_EQ(msgBoxes.recent().size(), before + 1);
    EXPECT_TRUE(msgBoxes.recent().last().prompt.startsWith(
        QStringLiteral("Error Sending Evaluation, Possible no internet connection or ")))
        << msgBoxes.recent().last().prompt.toStdString();
    // A refused connection is reported through the message boxes. The hint seen after the 500
    // reply goes through the host's own list, which has to stay empty here.
    EXPECT_TRUE(host.boxes.isEmpty());

    // once the server is there again, the same entries go with the next press
    host.site = server.base();
    // The same window is used again with nothing retyped, so the body checked below can only come
    // from the entries that survived the failure.
    server.route(QStringLiteral("/Evaluate.asp"), {{QStringLiteral("body"), QStringLiteral("OK")}});
    w->cmdSendEval->click();
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_TRUE(server.requests().last().contains(QStringLiteral("&Note=first+line^^second+line%5E%5E")));
    EXPECT_EQ(Online::Setting(QStringLiteral("Openion")), QStringLiteral("4"));
}

// "Later" leaves the setting at "0". "Never" writes "4", the same value as a successful send, yet
// neither button contacts the server.
TEST_F(EvaluationFixture, LaterKeepsTheOfferAndNeverEndsIt)
{
    QPointer<frmOpenion> later = new frmOpenion(host, host);
    later->show();
    later->cmdEvalLater->click();
    QApplication::processEvents();
    EXPECT_EQ(Online::Setting(QStringLiteral("Openion")), QStringLiteral("0"));
    QPointer<frmOpenion> never = new frmOpenion(host, host);
    never->show();
    never->cmdNeverEval->click();
    QApplication::processEvents();
    EXPECT_EQ(Online::Setting(QStringLiteral("Openion")), QStringLiteral("4"));
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
