// The sound-problem button (codec installer), the volume button and the compaction of the books database.
#include "settings/setupmodel.h"

#include "core/busy.h"
#include "core/common.h"
#include "core/msgbox.h"
#include "platform/system/paths.h"
#include "platform/system/savefile.h"
#include "core/programstate.h"
#include "settings/services.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <cstdio>

namespace Settings {

// Offers the codec installer, then shows the note about the system sound library in either case.
// An answer other than 6 skips only the installer.
void SetupModel::cmdCodec_Click()
{
    if (MBox(QStringLiteral("Install quendril Audio Codec?"), 7, 13, 9, QStringLiteral("Install Audio Codecs")) == 6) {
        // the installer is built and installed beside rovuzu
        const QString program = Platform::Paths::besideExecutable(QStringLiteral("quendril"));
        // Only the start itself is checked; how the installer ends is not known here.
        const bool started = systemServices().startDetached(program);
        // In the Arabic text each Latin name and the folder are wrapped in U+2066 and U+2069, the
        // left-to-right isolate and its end mark. Without them the slashes and parts of a path
        // could be shown out of order inside the right-to-left sentence.
        if (!started)
            MBox(OpArabic.Value()
                     ? QStringLiteral("تعذر تشغيل برنامج تثبيت دعم الصوت %1 من %2. "
                                      "يبنى ويثبت بجانب البرنامج، كما يشرح ملف %3 في قسم «%4».")
                           .arg(QChar(0x2066) + QStringLiteral("quendril") + QChar(0x2069),
                                QChar(0x2066) + QFileInfo(program).absolutePath() + QChar(0x2069),
                                QChar(0x2066) + QStringLiteral("README") + QChar(0x2069),
                                QChar(0x2066) + QStringLiteral("The sound-codec installer") + QChar(0x2069))
                     : QStringLiteral("The sound-codec installer quendril could not be started from %1. It is "
                                      "built and installed beside Rovuzu, as the README says under \"The sound-codec "
                                      "installer\".")
                           .arg(QFileInfo(program).absolutePath()),
                 0, 0, 0, QStringLiteral("Rovuzu"));
    }
    // Replacing the system's sound library and restarting the machine have no counterpart
    // here: sound goes through the program's own player.
    MBox(OpArabic.Value() ? QStringLiteral("مكتبة الصوت في النظام لا تحتاج الى تحديث على لينكس")
                          : QStringLiteral("The system sound library needs no upgrade on Linux"),
         7, 0, 9, QStringLiteral("Upgrade Audio"));
}

void SetupModel::Image1_Click()
{
    // the volume controls of the common Linux desktops, the first this computer has
    static const char *const controls[] = {"pavucontrol",         "pavucontrol-qt", "pwvucontrol",
                                           "mate-volume-control", "xfce4-mixer",    "kmix"};
    // A failed start simply leads to the next name, so the order of the array is the order of
    // preference and the message below is reached only when none of them started.
    for (const char *control : controls)
        if (systemServices().startDetached(QString::fromLatin1(control)))
            return; // its window is the answer
    MBox(
        OpArabic.Value()
            ? QStringLiteral(
                "لا يوجد على هذا الجهاز برنامج للتحكم بمستوى الصوت، فلم يفتح شيء. اضبط مستوى الصوت من "
                "اعدادات الصوت في سطح المكتب؛ اما مستوى صوت الاذان والقرآن فتضبطه المسطرة في الشاشة الرئيسية.")
            : QStringLiteral("No volume control was found on this computer, so none was opened. Set the sound level in "
                             "your desktop's sound settings; the slider on the main window sets the level of the athan "
                             "and the Quran."),
        7, 0, 9, QStringLiteral("Volume Control"));
}

// Writes a compacted copy of file to tempFile, then renames it over the original. An empty string
// means success; anything else is the text to show. Both paths must lie on one file system, since
// rename() does not copy across them, and other connections to file should be closed beforehand,
// as cmdCompact_Click does.
QString SetupModel::CompactDatabaseFile(const QString &file, const QString &tempFile)
{
    if (!QFileInfo(file).isFile())
        return QStringLiteral("Could not find file '%1'.").arg(file);
    // An existing tempFile is refused before any work, because the failure paths below delete
    // tempFile and would otherwise remove a file that was not made here.
    if (QFileInfo::exists(tempFile))
        return QStringLiteral("Database '%1' already exists.").arg(tempFile);
    // a link planted in either place (a dangling one is no file) would carry the copy elsewhere
    for (const QString &f : {file, tempFile})
        if (const QString link = Platform::linkOnTheWay(f); !link.isEmpty())
            return QStringLiteral("%1: %2").arg(f, Platform::linkRefusal(f, link));
    // addDatabase() replaces a connection that already has the given name, so a fresh UUID keeps
    // this one clear of those the program has open.
    const QString name = QStringLiteral("compact-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        // The handle and its query live in this inner block so that both are gone before
        // removeDatabase(), which Qt wants called only when nothing uses the connection any more.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // VACUUM INTO leaves the source as it is and writes a new file without the unused
            // pages. The path is bound as a value, so a quote in it cannot break the statement.
            q.prepare(QStringLiteral("VACUUM INTO ?"));
            q.addBindValue(tempFile);
            if (!q.exec())
                error = q.lastError().text();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // A failed VACUUM INTO can leave part of a file behind. It is removed so that the next attempt
    // does not stop at the test for an existing tempFile.
    if (!error.isEmpty()) {
        QFile::remove(tempFile);
        return error;
    }
    // one rename puts the compacted file in place: the original is never missing
    if (std::rename(QFile::encodeName(tempFile).constData(), QFile::encodeName(file).constData()) != 0) {
        // The error number is turned into text before the removal, whose own system calls could
        // overwrite errno.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(tempFile);
        return why;
    }
    return QString();
}

// The books database has to be closed before the compaction, since a connection left open would go
// on using the old file after the rename. If closing it fails, the method stops there and the
// program keeps running.
void SetupModel::cmdCompact_Click()
{
    if (MBox(OpArabic.Value() ? QStringLiteral("سوف يتم اغلاق البرنامج، موافق؟")
                              : QStringLiteral("This will close Qorvi, Agree?"),
             7, 3, 9, QStringLiteral("Compact Dtaabase"))
        != 6)
        return;
    if (!systemServices().closeBooksDatabase())
        return;
    Common::PushHourglass();
    const QString error = CompactDatabaseFile(Platform::Paths::inProgram(QStringLiteral("Hadeeth.db")),
                                              Platform::Paths::inProgram(QStringLiteral("HadeethX.db")));
    Common::PopHourglass();
    if (!error.isEmpty())
        Common::ShowMsgBox(error, 0, QString());
    // Set after a failed compaction too: the books database is closed by now, and the user has
    // already agreed to the program ending.
    programState().Closing = true;
}

} // namespace Settings
