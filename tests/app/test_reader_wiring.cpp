// The Quran reader in the started program: the main window's Read button opens it on the shipped
// page pictures, the pickers move it to 2:255 on page 42 with the verse marked, the window is
// pictured in both languages (reader_english.png, reader_arabic.png in the build folder), the
// hizb list reaches juz 25 at 41:47, and a range is recited through the program's one player
// with the opening and closing clips a user put in the program folder.
#include "core/database/database.h"
#include "core/database/recordset.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "mainwindow/openers.h"
#include "platform/system/paths.h"
#include "platform/system/timerhub.h"
#include "platform/system/userstore.h"
#include "quran/windows/frmholyquran.h"
#include "quran/windows/frmquran.h"
#include "scheduler/mci.h"
#include "scheduler/mcivirtual.h"
#include "scheduler/player.h"
#include "settings/setupmodel.h"
#include "startedprogram.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void setLanguage(Settings::SetupModel &settings, bool arabic)
{
    settings.OpArabic.setValue(arabic);
    settings.OpEnglish.setValue(!arabic);
}

// A tenth of a second of silence as a WAV file.
QByteArray silence()
{
    QByteArray pcm(1600, '\0');
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + pcm.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(pcm.size());
    out.writeRawData(pcm.constData(), pcm.size());
    return wav;
}

frmHolyQuran *openedFromMainWindow(StartedProgram &program, bool arabic)
{
    setLanguage(program.settings, arabic);
    program.form->RefreshOpeners();
    QPushButton *button = program.form->buttons.value(QStringLiteral("cmdRead"));
    EXPECT_TRUE(button && button->isEnabled());
    if (!button)
        return nullptr;
    button->click();
    settle();
    return frmHolyQuran::instance();
}

void goTo(frmHolyQuran *w, int sura, int verse)
{
    emit w->QSoras1->activated(sura - 1);
    emit w->qAia1->activated(verse - 1);
    settle();
}

void closeReader(frmHolyQuran *w)
{
    w->imgClose_Click();
    Platform::TimerHub::instance().advance(600); // the deferred unload
    settle();
}

// Dark red letters inside the verse's rectangles, none outside them.
void expectMarked(const QImage &page, const QList<QRect> &rects)
{
    int inside = 0, outside = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) {
            const QRgb p = page.pixel(x, y);
            if (qRed(p) < 0xC0 || qGreen(p) > 0x60)
                continue;
            bool in = false;
            for (const QRect &r : rects)
                in = in || r.contains(x, y);
            ++(in ? inside : outside);
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

} // namespace

TEST(ReaderWiring, TheReadButtonOpensTheReaderOnTheShippedPages)
{
    for (const char *f : {"QuranPic.db", "HolyQuran.db"})
        if (TestSupport::shippedFile(QLatin1String(f)).isEmpty())
            GTEST_SKIP() << "content not built";
    static StartedProgram *started = new StartedProgram;
    StartedProgram &program = *started;
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.databases.cnQuranPIC.isOpen());

    frmHolyQuran *w = openedFromMainWindow(program, false);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Common::FormTag(w), QStringLiteral("English"));
    Quran::ReaderModel &m = w->model();
    EXPECT_EQ(m.opDisplay, Quran::Display::Page);
    EXPECT_TRUE(w->opDisplay[2]->isChecked());
    EXPECT_EQ(w->opDisplay[2]->text(), QStringLiteral("Quran Image"));
    ASSERT_EQ(w->QSoras1->count(), 114);
    EXPECT_TRUE(w->qPic->isVisible());

    // 2:255 stands on page 42; the pickers move the reader there and mark it
    goTo(w, 2, 255);
    EXPECT_EQ(m.qPages, 42);
    EXPECT_EQ(w->txtPageNo->text(), QStringLiteral("42"));
    EXPECT_EQ(w->LSoraCount->text(), QStringLiteral("255/286"));
    EXPECT_EQ(w->Label5->text(), QStringLiteral("PageNo 42"));
    DataBase::Recordset rs;
    rs.ActiveConnection = &program.databases.cnQuranPIC;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM QuranIndex WHERE SoraNo=2 AND AyaNo=255")));
    const QList<QRect> rects =
        Quran::VerseRects(rs.Fields(QStringLiteral("FirstLine")).toInt(), rs.Fields(QStringLiteral("LastLine")).toInt(),
                          rs.Fields(QStringLiteral("FirstX")).toInt(), rs.Fields(QStringLiteral("LastX")).toInt());
    expectMarked(m.page, rects);
    EXPECT_EQ(m.masterOwner(), 0);
    EXPECT_TRUE(w->grab().toImage().save(QStringLiteral(ROVUZU_BUILD_DIR "/reader_english.png")));

    // the hizb list: juz 25 begins at 41:47
    int juz25 = -1;
    for (int i = 0; i < w->cmbParts->count(); ++i)
        if (w->cmbParts->itemText(i).endsWith(QStringLiteral("جزء  25")))
            juz25 = i;
    ASSERT_EQ(juz25, 48);
    emit w->cmbParts->activated(juz25);
    settle();
    EXPECT_EQ(w->QSoras1->currentIndex(), 40);
    EXPECT_EQ(w->qAia1->currentText(), QStringLiteral("47"));

    // a page typed into the page box; letters put the shown page back
    w->txtPageNo->setText(QStringLiteral("abc"));
    emit w->txtPageNo->textEdited(QStringLiteral("abc"));
    settle();
    const QString shown = QString::number(m.qPages);
    EXPECT_EQ(w->txtPageNo->text(), shown);
    emit w->txtPageNo->textEdited(QStringLiteral("12"));
    settle();
    EXPECT_EQ(m.qPages, 12);

    // a range recited through the one player: the clips a user put in the program folder, the
    // verses that have a recording, a note for the one that has none
    const QDir folder(Platform::Paths::programFolder());
    for (const char *clip : {"A.Mp3", "S.Mp3"}) {
        QFile f(folder.filePath(QLatin1String(clip)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(silence());
    }
    ASSERT_TRUE(program.databases.cnHolyQuran.Execute(
        QStringLiteral("UPDATE Quran SET AiaMP3=? WHERE SoraNo=1 AND AiaNo IN (2, 3)"), {silence()}));
    goTo(w, 1, 2);
    emit w->QSoras2->activated(0);
    emit w->qAia2->activated(2); // 1:4
    settle();
    auto *sound = dynamic_cast<Mci::VirtualSoundBackend *>(&program.scheduler->player().Sound.backend());
    ASSERT_NE(sound, nullptr);
    sound->plays.clear();
    w->imgPlay_Click();
    settle();
    QStringList heard;
    for (const auto &p : sound->plays)
        heard << QFileInfo(p.path).fileName();
    EXPECT_EQ(heard, (QStringList{"A.Mp3", "ca.mp3", "ca.mp3", "S.Mp3"}));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("ca.mp3"))));
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("CurSora"), QString()),
              QStringLiteral("1004"));
    EXPECT_EQ(w->cmdRead->text(), QStringLiteral("Recite"));
    // 1:4 alone, without the clips: nothing to hear, and the status line says why
    w->chkBismila->click();
    goTo(w, 1, 4);
    emit w->qAia2->activated(0); // the end list runs from the start verse
    settle();
    sound->plays.clear();
    w->imgPlay_Click();
    settle();
    EXPECT_TRUE(sound->plays.empty());
    EXPECT_EQ(program.form->CurSettings->text(), QStringLiteral("No recording of verse 1:4"));
    closeReader(w);
    EXPECT_EQ(frmHolyQuran::instance(), nullptr);

    // Arabic: the window mirrored, the same verse marked
    w = openedFromMainWindow(program, true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Common::FormTag(w), QStringLiteral("Arabic"));
    EXPECT_EQ(w->opDisplay[2]->text(), QStringLiteral("صورة المصحف"));
    goTo(w, 2, 255);
    expectMarked(w->model().page, rects);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("صفحة 42"));
    EXPECT_TRUE(w->grab().toImage().save(QStringLiteral(ROVUZU_BUILD_DIR "/reader_arabic.png")));
    // every control inside the window, but the hidden buttons below it
    for (QWidget *c : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c->isVisibleTo(w) && c->y() < w->height()) {
            EXPECT_TRUE(w->rect().contains(c->geometry())) << qPrintable(c->objectName());
        }
    closeReader(w);

    // the search window's recite command opens the reader with its pickers on the verse
    setLanguage(program.settings, false);
    program.form->RefreshOpeners();
    program.form->buttons.value(QStringLiteral("cmdQuran"))->click();
    settle();
    frmQuran *search = frmQuran::instance();
    ASSERT_NE(search, nullptr);
    search->QText->setText(QStringLiteral("الرحمن الرحيم"));
    search->cmdSearchQuran->click();
    search->QList->setCurrentRow(2); // 2:163
    search->model().selected = 2;
    search->cmdPlay->click();
    settle();
    w = frmHolyQuran::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->QSoras1->currentIndex(), 1);
    EXPECT_EQ(w->qAia1->currentText(), QStringLiteral("163"));
    closeReader(w);
    // its scanned-page view: the reader on the verse's page, marked
    search->opDisplay[2]->click();
    search->QList->setCurrentRow(2);
    search->model().selected = 2;
    search->QList_DblClick();
    settle();
    w = frmHolyQuran::instance();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT PageNo FROM QuranIndex WHERE SoraNo=2 AND AyaNo=163")));
    EXPECT_EQ(w->model().qPages, rs.Fields(QStringLiteral("PageNo")).toInt());
    EXPECT_EQ(w->LSoraCount->text(), QStringLiteral("163/286"));
    EXPECT_TRUE(w->qPic->isVisible());
    closeReader(w);
    search->opDisplay[0]->click();
    search->imgClose_Click();
    settle();
    EXPECT_TRUE(program.openers.has(QStringLiteral("cmdDoaa_Click")));
}

// a first start on Makkah: the program folder seeded from the shipped data
const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });
