// The Quran search window in the started program: the main window's Quran button opens it on the
// shipped Quran text, a search lists its verses, a double-click writes the sura page with the
// verse marked and hands it to the desktop, and the window is pictured in both languages
// (quran_search_english.png, quran_search_arabic.png in the build folder).
#include "app/quranwiring.h"
#include "core/database/soratable.h"
#include "core/helpers/text.h"
#include "core/msgbox.h"
#include "core/windows/formhelpers.h"
#include "platform/system/paths.h"
#include "platform/system/userstore.h"
#include "platform/system/timerhub.h"
#include "quran/windows/frmholyquran.h"
#include "quran/windows/frmquran.h"
#include "settings/setupmodel.h"
#include "startedprogram.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Catches what the program hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

void setLanguage(Settings::SetupModel &settings, bool arabic)
{
    settings.OpArabic.setValue(arabic);
    settings.OpEnglish.setValue(!arabic);
}

QImage searchedIn(bool arabic, StartedProgram &program)
{
    setLanguage(program.settings, arabic);
    program.form->RefreshOpeners();
    QPushButton *button = program.form->buttons.value(QStringLiteral("cmdQuran"));
    EXPECT_TRUE(button && button->isEnabled());
    if (!button)
        return {};
    button->click();
    settle();
    frmQuran *w = frmQuran::instance();
    EXPECT_NE(w, nullptr);
    if (!w)
        return {};
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Common::FormTag(w), arabic ? QStringLiteral("Arabic") : QStringLiteral("English"));
    w->QText->setText(QStringLiteral("الرحمن الرحيم"));
    w->cmbSearch->setCurrentIndex(0);
    w->cmdSearchQuran->click();
    settle();
    return w->grab().toImage();
}

} // namespace

TEST(QuranWiring, TheQuranButtonOpensTheSearchWindowOnTheShippedText)
{
    if (TestSupport::shippedFile(QStringLiteral("Quran.db")).isEmpty())
        GTEST_SKIP() << "content not built";
    // the program lives on after the test, as the program's windows do
    static StartedProgram *started = new StartedProgram;
    StartedProgram &program = *started;
    ASSERT_TRUE(program.start());
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");

    // the English interface shows the sura names in Latin letters, read once at start-up
    EXPECT_EQ(program.databases.soras.SoraNameList[1], Common::Transliterate(QStringLiteral("البقرة")));
    EXPECT_EQ(program.databases.soras.SoraAyatCount[1], 286);

    const QImage english = searchedIn(false, program);
    frmQuran *w = frmQuran::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmbSearch->itemText(0), QStringLiteral("Normal"));
    EXPECT_EQ(w->opDisplay[0]->text(), QStringLiteral("Windows Characters"));
    ASSERT_EQ(w->QSoras->count(), 114);
    EXPECT_FALSE(w->QSoras->itemText(1).contains(QChar(0x0628))); // Latin letters
    // "الرحمن الرحيم": 1:1, 1:3, 2:163, 27:30, 41:2, 59:22 (the other suras' opening line is not a verse)
    const int found = w->QList->count();
    EXPECT_EQ(found, 6);
    ASSERT_GT(found, 0);
    EXPECT_EQ(w->txtVerses->text(), QString::number(found));
    EXPECT_TRUE(w->QList->item(0)->text().startsWith(QStringLiteral(" ( الفاتحة - 1 ) - ")))
        << w->QList->item(0)->text().toStdString();
    EXPECT_TRUE(english.save(QStringLiteral(ROVUZU_BUILD_DIR "/quran_search_english.png")));
    // typed as people write it: with the blank after "يا" and without hamza
    // and with a final heh for the teh marbuta
    const struct {
        QString typed;
        int verses;
    } typedAsPeopleDo[] = {{QStringLiteral("يا ايها الذين امنوا"), 89},
                           {QStringLiteral("ياأيها الذين آمنوا"), 89},
                           {QStringLiteral("الصلاه"), 61},
                           {QStringLiteral("الزكاه"), 28},
                           {QStringLiteral("رحمه"), 75}};
    for (const auto &c : typedAsPeopleDo) {
        w->QText->setText(c.typed);
        w->cmdSearchQuran->click();
        settle();
        EXPECT_EQ(w->QList->count(), c.verses) << c.typed.toStdString();
    }
    w->QText->setText(QStringLiteral("الرحمن الرحيم"));
    w->cmdSearchQuran->click();
    settle();
    ASSERT_EQ(w->QList->count(), found);

    // double-click on a verse with the sura page chosen: the page marks it and opens at it
    w->opDisplay[0]->click();
    w->QList->setCurrentRow(found - 1);
    w->QList_DblClick();
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].fragment(), QStringLiteral("FoundAia"));
    QFile page(catcher.urls[0].toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<Font color=red>")));
    EXPECT_EQ(QFileInfo(page).absolutePath(), QFileInfo(Platform::Paths::programFolder()).absoluteFilePath());

    // the Othmani view: the sura's document written from the HolyQuran database, marked and opened
    // read-only in the word processor under the verse's key
    QTemporaryDir bin;
    const QString args = bin.filePath(QStringLiteral("args"));
    {
        QFile writer(bin.filePath(QStringLiteral("lowriter")));
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
        // written aside and renamed, so that the file is whole once it exists
        writer.write("#!/bin/sh\necho \"$@\" > \"" + QFile::encodeName(args) + ".part\" && mv \""
                     + QFile::encodeName(args) + ".part\" \"" + QFile::encodeName(args) + "\"\n");
        writer.close();
        writer.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    w->opDisplay[1]->click();
    w->QList->setCurrentRow(2); // 2:163
    w->QList_DblClick();
    for (int i = 0; i < 100 && !QFile::exists(args); ++i)
        QThread::msleep(50);
    QFile opened(args);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(opened.readAll()).trimmed();
    EXPECT_TRUE(line.startsWith(QStringLiteral("--view ")) && line.endsWith(QStringLiteral("/Quran2163.xml")))
        << line.toStdString();
    QFile marked(line.mid(7));
    ASSERT_TRUE(marked.open(QIODevice::ReadOnly));
    EXPECT_TRUE(marked.readAll().contains("FF0000"));
    // without a word processor the user is told, in the interface language; nothing goes to a
    // text viewer
    QStringList boxes;
    program.msgBoxes.setHandler([&boxes](const QString &prompt, int, const QString &) {
        boxes << prompt;
        return 1;
    });
    qputenv("PATH", QFile::encodeName(bin.path() + QStringLiteral("/none")));
    w->QList_DblClick();
    qputenv("PATH", path);
    program.msgBoxes.setHandler([](const QString &, int, const QString &) { return 1; });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("No word processor that shows the Othmani characters")))
        << boxes[0].toStdString();
    EXPECT_EQ(catcher.urls.size(), 1);
    w->opDisplay[0]->click();

    // recite: the reader opens with its start pickers on the verse
    w->QList->setCurrentRow(0);
    w->cmdPlay->click();
    settle();
    frmHolyQuran *reader = frmHolyQuran::instance();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->model().QSoras1Index, 0);
    EXPECT_EQ(reader->model().qAia1Index, 0);
    reader->imgClose_Click();
    Platform::TimerHub::instance().advance(600);
    settle();
    EXPECT_EQ(frmHolyQuran::instance(), nullptr);
    w->imgClose_Click();
    settle();
    EXPECT_EQ(frmQuran::instance(), nullptr);

    const QImage arabic = searchedIn(true, program);
    w = frmQuran::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmbSearch->itemText(0), QStringLiteral("بحث عادي"));
    EXPECT_EQ(w->opDisplay[0]->text(), QStringLiteral("بالرسم العادي"));
    EXPECT_EQ(w->QList->count(), found);
    EXPECT_NE(english, arabic);
    EXPECT_TRUE(arabic.save(QStringLiteral(ROVUZU_BUILD_DIR "/quran_search_arabic.png")));
    // every control inside the window in both languages
    for (QWidget *c : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c->isVisibleTo(w)) {
            EXPECT_TRUE(w->rect().contains(c->geometry())) << qPrintable(c->objectName());
        }
    w->imgClose_Click();
    settle();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    setLanguage(program.settings, false);
}

// a first start on Makkah: the program folder seeded from the shipped data
const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });

#include "test_quran_wiring.moc"
