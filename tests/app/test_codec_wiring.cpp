// The sound-problem button of the started program's settings window: agreeing to the codec offer
// starts the real installer from beside the program, without waiting for it, and the installer
// puts the codec into the user's tree; the volume button opens the desktop's volume control, or
// says in the user's words that this computer has none.
#include "mainwindow/openers.h"
#include "settings/setupmodel.h"
#include "app/automationwiring.h"
#include "app/programhosts.h"
#include "app/programwiring.h"
#include "app/schedulerwiring.h"
#include "core/database/database.h"
#include "core/msgbox.h"
#include "core/windows/mbox.h"
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/mainload.h"
#include "platform/system/clock.h"
#include "platform/system/timerhub.h"
#include "platform/windows/modal.h"
#include "scheduler/mci.h"
#include "scheduler/mcivirtual.h"
#include "scheduler/player.h"
#include "settings/windows/frmsetup.h"
#include "support/programfolder.h"
#include "support/testmain.h"
#include "platform/windows/systray.h"
#include "answerboxes.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(StartedProgram, TheCodecAnswerStartsTheInstaller)
{
    Common::MsgBoxes msgBoxes([](const QString &, int, const QString &) { return 1; });
    Platform::VirtualClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    Platform::TimerHub::instance().useVirtualTime(&clock);
    Common::ProgramState program;
    App::AutomationWiring automation(program);
    Common::PlayerState player;
    mSystray::Tray tray{Platform::TimerHub::instance()};
    DataBase::Databases databases;
    Settings::SetupModel settings{Settings::SetupModel::Role::Live};
    App::SchedulerWiring scheduler(player, databases, settings);
    scheduler.player().Sound.setBackend(
        std::make_unique<Mci::VirtualSoundBackend>([](const QString &) { return qint64(2000); }));
    MainWindow::Openers openers;
    App::ProgramHosts hosts(settings, openers);
    MainLoad::Sequence load(program);
    frmMain *form = App::WireProgram(load, {}, nullptr, automation, scheduler, databases, tray, hosts);
    ASSERT_TRUE(load.run());

    // the installer started by the program puts the codec into the user's own tree
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const QString tree = data.filePath(QStringLiteral("quendril/Windows"));

    form->RefreshOpeners();
    QPushButton *options = form->buttons.value(QStringLiteral("cmdOptions"));
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->isEnabled());
    options->click();
    settle();
    frmSetup *setup = frmSetup::instance();
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(setup->isVisible());
    auto *codec = setup->findChild<QPushButton *>(QStringLiteral("cmdCodec"));
    ASSERT_NE(codec, nullptr);

    // the user agrees to each box as it comes up
    const QStringList boxes = answeringFirst([&] { codec->click(); });

    ASSERT_EQ(boxes.size(), 2) << boxes.join(u'|').toStdString();
    EXPECT_EQ(boxes[0], QStringLiteral("Install Audio Codecs: Install quendril Audio Codec?"));
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("Upgrade Audio: "))) << boxes[1].toStdString();

    // the program went on without waiting; the installer finishes on its own
    const QByteArray entry = "[drivers32]\r\nmsacm.l3codec=l3codecp.acm\r\n";
    QDeadlineTimer deadline(30000);
    while (readFile(tree + QStringLiteral("/System.ini")) != entry && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_EQ(readFile(tree + QStringLiteral("/System.ini")), entry);
    EXPECT_TRUE(readFile(tree + QStringLiteral("/system32/L3codecp.acm")).startsWith("MZ"));

    // the volume button: the desktop's volume control where the computer has one, and where it
    // has none, a word in the user's language (not silence)
    auto *volume = setup->findChild<QToolButton *>(QStringLiteral("Image1"));
    ASSERT_NE(volume, nullptr);
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir bin;
    qputenv("PATH", bin.path().toUtf8());
    const QStringList told = answeringFirst([&] { volume->click(); });
    ASSERT_EQ(told.size(), 1) << "the volume button said nothing";
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("Volume Control: No volume control was found on this computer")))
        << told[0].toStdString();
    // a desktop with its volume control: it opens, and no box comes
    const QString started = bin.filePath(QStringLiteral("started"));
    QFile control(bin.filePath(QStringLiteral("pavucontrol")));
    ASSERT_TRUE(control.open(QIODevice::WriteOnly));
    control.write(QStringLiteral("#!/bin/sh\n: > '%1'\n").arg(started).toUtf8());
    control.close();
    control.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QStringList quiet = answeringFirst([&] {
        volume->click();
        settle();
    });
    qputenv("PATH", path);
    EXPECT_TRUE(quiet.isEmpty()) << quiet.join(u'|').toStdString();
    QDeadlineTimer opened(10000);
    while (!QFile::exists(started) && !opened.hasExpired())
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(started)) << "the volume control was not started";
}

} // namespace

const TestSupport::BeforeTests seed([] {
    return TestSupport::seedProgramFolder({{QStringLiteral("Country"), QStringLiteral("Saudi Arabia")},
                                           {QStringLiteral("City"), QStringLiteral("Makkah")}});
});
