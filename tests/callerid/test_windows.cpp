// The caller-ID window and the modem test's response window, shown on a model with a listed
// call, switched between the interface languages and grabbed (callerid_*.png, response_*.png in
// the build folder); the phone-book commands, a failed automatic setup and a modem unplugged
// while watched, through the window's own controls.
#include "callerid/windows/frmcid.h"
#include "callerid/windows/frmresponse.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "fakehost.h"
#include "../messaging/scriptedmodem.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace CallerId;

namespace {

bool g_arabic = false;

void settle()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

QImage GrabIn(Common::SkinnedWindow *w, bool arabic, const char *file)
{
    g_arabic = arabic;
    w->Form_Paint();
    settle();
    const QImage img = w->grab().toImage();
    img.save(QString::fromLatin1(ROVUZU_BUILD_DIR "/") + QString::fromLatin1(file));
    return img;
}

struct Windows : ::testing::Test {
    void SetUp() override
    {
        Common::setInterfaceSource([] {
            Common::InterfaceChoices c;
            c.OpArabic = g_arabic;
            c.OpEnglish = !g_arabic;
            return c;
        });
        host.clear();
        host.addCountry(QStringLiteral("Egypt"), 20, QStringLiteral("Cairo 2"));
        model.Form_Load();
        model.txtCountry = QStringLiteral("966");
        model.txtArea = QStringLiteral("2");
    }
    FakeHost host;
    std::unique_ptr<TapiLibrary> none = NoTelephony();
    CidModel model{host, *none};
};

} // namespace

TEST_F(Windows, TheWindowInBothLanguages)
{
    host.addPhone(QStringLiteral("4561234"), QStringLiteral("عبد الله"), 0);
    model.NewCall(QStringLiteral("024561234"), QString());
    model.NewCall(QStringLiteral("+20212345678"), QString());
    auto *w = new frmCID(model);
    Common::ShowForm(w);
    settle();
    EXPECT_EQ(w->lstCID->count(), 2);
    const QImage arabic = GrabIn(w, true, "callerid_arabic.png");
    EXPECT_EQ(w->cmdSearch->text(), QStringLiteral("بحث"));
    EXPECT_EQ(w->cmbSearch->itemText(2), QStringLiteral("بحث مطابق"));
    const int leftArabic = w->txtName->x();
    const QImage english = GrabIn(w, false, "callerid_english.png");
    EXPECT_EQ(w->cmdSearch->text(), QStringLiteral("Search"));
    EXPECT_EQ(w->opModem->text(), QStringLiteral("Direct"));
    EXPECT_EQ(w->cmbSearch->itemText(2), QStringLiteral("Exact"));
    EXPECT_NE(w->txtName->x(), leftArabic); // mirrored
    EXPECT_NE(english, arabic);
    EXPECT_EQ(w->lstCID->item(0)->text(), model.lstCID[0]); // the list keeps its lines

    // the Enable switch locks the interface while the line is watched
    model.Interface = 2;
    model.capiLoader = [] { return std::unique_ptr<CapiLibrary>(); };
    w->chkCID->click();
    settle();
    EXPECT_FALSE(w->chkCID->isChecked()); // no CAPI library: unticked again
    EXPECT_TRUE(w->OpCAPI->isEnabled());

    // "Add Phone" reads the number back from the list; Update stores it; Search finds it
    w->lstCID->setCurrentRow(0);
    w->mAddPhone_Click();
    EXPECT_EQ(w->txtPhoneCountry->text(), QStringLiteral("20"));
    EXPECT_EQ(w->txtPhoneArea->text(), QStringLiteral("2"));
    EXPECT_EQ(w->txtPhoneNo->text(), QStringLiteral("12345678"));
    w->txtName->setText(QStringLiteral("Cairo Office"));
    w->cmdUpdate->click();
    EXPECT_EQ(w->lvPhones->topLevelItemCount(), 1);
    EXPECT_EQ(w->lvPhones->topLevelItem(0)->text(1), QStringLiteral("(20) [2] 12345678"));
    EXPECT_TRUE(w->txtName->text().isEmpty());
    w->cmdNew->click();
    w->txtName->setText(QStringLiteral("office"));
    w->cmdSearch->click();
    ASSERT_EQ(w->lvPhones->topLevelItemCount(), 1);
    EXPECT_EQ(w->cmbSearch->currentIndex(), 1);                  // no number typed: "Normal"
    EXPECT_EQ(w->txtPhoneCountry->text(), QStringLiteral("20")); // the first row fills the boxes
    EXPECT_EQ(w->txtName->text(), QStringLiteral("Cairo Office"));
    EXPECT_GE(model.EntryID, 0);
    w->close();
}

TEST_F(Windows, TheResponseWindowInBothLanguages)
{
    model.ResponseText = QStringLiteral("AT#CID=1\r\n\r\nOK\r\n");
    model.ResponseLed = Lamp::Green;
    model.ResponseStatus = Lamp::Green;
    auto *r = new frmResponse(model);
    Common::ShowForm(r);
    settle();
    GrabIn(r, true, "response_arabic.png");
    GrabIn(r, false, "response_english.png");
    EXPECT_EQ(Common::SkinnedWindow::BackColorOf(r->Led), Lamp::Green);
    EXPECT_TRUE(r->txtResponse->toPlainText().contains(QStringLiteral("OK")));
    r->close();
}

TEST_F(Windows, AFailedAutoSetupAndADyingModemAreToldThroughTheWindow)
{
    model.timings.portSettle = 30;
    model.timings.waitRounds = 5;
    auto modem = std::make_unique<ScriptedModem>();
    ASSERT_TRUE(modem->ok());
    modem->answer = [](const QByteArray &) { return QByteArray(); }; // a modem that says nothing
    host.devices = {modem->path()};
    auto *w = new frmCID(model);
    w->setAttribute(Qt::WA_DeleteOnClose);
    Common::ShowForm(w);
    settle();

    // the user's own device and command, on the direct interface
    w->opModem->click();
    w->cmbCOM->setEditText(QStringLiteral("/dev/ttyTyped0"));
    emit w->cmbCOM->lineEdit()->editingFinished();
    w->cmbCID->setEditText(QStringLiteral("AT+MINE=1"));
    host.reports.clear();
    w->cmdCheckAll->click();
    settle();
    ASSERT_EQ(host.reports.size(), 1);
    EXPECT_TRUE(host.reports[0].contains(QLatin1String("Auto Setup found no modem"))) << qPrintable(host.reports[0]);
    EXPECT_EQ(w->cmbCOM->currentText(), QStringLiteral("/dev/ttyTyped0"));
    EXPECT_EQ(w->cmbCID->currentText(), QStringLiteral("AT+MINE=1"));
    EXPECT_TRUE(w->opModem->isChecked());
    EXPECT_FALSE(w->chkCID->isChecked());

    // the modem's own device, watched, then unplugged: one balloon, the window shows it
    w->cmbCOM->setEditText(modem->path());
    emit w->cmbCOM->lineEdit()->editingFinished();
    w->chkCID->click();
    settle();
    ASSERT_TRUE(w->chkCID->isChecked()) << qPrintable(host.reports.join(QLatin1Char('\n')));
    EXPECT_EQ(Common::SkinnedWindow::BackColorOf(w->LedLineOK), Lamp::Green);
    modem.reset();
    for (int i = 0; i < 300 && w->chkCID->isChecked(); ++i) {
        QThread::msleep(10);
        settle();
    }
    for (int i = 0; i < 20; ++i)
        settle();
    EXPECT_FALSE(w->chkCID->isChecked());
    EXPECT_EQ(Common::SkinnedWindow::BackColorOf(w->LedLineOK), Lamp::Red);
    ASSERT_EQ(host.balloons.size(), 1);
    EXPECT_EQ(host.balloons[0].title, QStringLiteral("Caller ID"));
    w->close();
}
