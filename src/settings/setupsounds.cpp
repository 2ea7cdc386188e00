// Muezzin choice, the sound previews and the partial Quran play list (qlist.m3l).
#include "settings/setupmodel.h"

#include "core/common.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"
#include "platform/system/savefile.h"
#include "settings/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Settings {

namespace {

// Cuts after the last separator of either kind, as entries may be written with backslashes or
// slashes. Without a separator both searches give -1 and the whole text comes back; a path ending
// in a separator gives an empty name, which LoadQuranList tests for.
QString fileNameOf(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

bool fileExists(const QString &entry)
{
    if (entry.isEmpty())
        return false;
    // relative entries are taken from the program folder, the program's current folder
    const QString path = QDir::isAbsolutePath(entry) ? entry : QDir(Platform::Paths::programFolder()).filePath(entry);
    return QFileInfo(path).isFile();
}

QString qlistPath() { return Platform::Paths::inProgram(QStringLiteral("qlist.m3l")); }

bool busy() { return player().playerBusy(); }

void preview(const QString &file) { player().play(file, QString(), QString(), -1); }

} // namespace

const QStringList &SetupModel::AthanNames(bool arabic)
{
    using namespace Qt::StringLiterals;
    // The choice is remembered as a position (AthanIndex), so both languages must keep the same
    // order: position 4 is "Macca-1" in the English list and its counterpart in the Arabic one. An
    // entry added to one list needs its partner at the same place in the other.
    static const QStringList ar = {u"متغير"_s, u"حلب"_s,    u"مصر1"_s,        u"مصر2"_s,    u"مكة1"_s,
                                   u"مكة2"_s,  u"الاقصى"_s, u"عبد التوليق"_s, u"الفلكران"_s};
    static const QStringList en = {u"Variable"_s, u"Aleppo"_s, u"Egypt-1"_s,     u"Egypt-2"_s, u"Macca-1"_s,
                                   u"Macca-2"_s,  u"Aqsa"_s,   u"Abdel Toliq"_s, u"Velkaran"_s};
    return arabic ? ar : en;
}

const QStringList &SetupModel::AthanFajerNames(bool arabic)
{
    using namespace Qt::StringLiterals;
    static const QStringList ar = {u"متغير"_s, u"المدينة"_s, u"مصر3"_s};
    static const QStringList en = {u"Variable"_s, u"Madenah"_s, u"Egypt-3"_s};
    return arabic ? ar : en;
}

QString SetupModel::DevSharePrefix() { return QStringLiteral("\\\\RVZ-BUILD\\Media\\"); }

void SetupModel::FillAthanLists()
{
    // Refills one list in the language of Tag and selects the remembered position again. The index
    // is a reference to the member, so a refused position is reset there to 0 and the next call
    // starts from the first entry.
    const auto fill = [this](ComboBox &combo, const QStringList &(*names)(bool), qint16 &index) {
        combo.Clear();
        if (Tag == QLatin1String("Arabic") || Tag == QLatin1String("English"))
            for (const QString &n : names(Tag == QLatin1String("Arabic")))
                combo.AddItem(n);
        try {
            combo.setListIndex(index);
            return true;
        } catch (const InvalidValue &e) {
            Common::ShowMsgBox(QStringLiteral("Invalid property value"), 0, QStringLiteral("chkAthan"));
            index = 0;
            return false;
        }
    };
    if (!fill(cmbAthan, &SetupModel::AthanNames, AthanIndex))
        return; // the Fajer list stays as it was
    fill(cmbAthanFajer, &SetupModel::AthanFajerNames, AthanFajerIndex);
}

// Fills the list from qlist.m3l, one ANSI path to a line. A file that opens but is empty gives an
// empty list; the three default recitations come in only when opening or reading fails, and after
// a read error they follow whatever entries were read.
void SetupModel::LoadQuranList()
{
    QuranList.Clear();
    Common::ShowStatus(QStringLiteral("Open Quran List"));
    QFile f(qlistPath());
    bool failed = !f.open(QIODevice::ReadOnly);
    if (!failed) {
        QByteArray all = f.readAll();
        if (f.error() != QFileDevice::NoError)
            failed = true;
        // "a.mp3\r\nb.mp3\r\n" splits into "a.mp3\r", "b.mp3\r" and an empty piece; the empty
        // piece is dropped below and each "\r" is cut in the loop.
        QList<QByteArray> lines = all.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast(); // the last line's own end
        for (QByteArray line : lines) {
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.trimmed().isEmpty())
                continue; // a blank line names no file, not the program folder
            QString entry = Platform::fromAnsi(line);
            Common::ShowStatus(QStringLiteral("Check if Exists ") + entry);
            // An entry under the prefix shrinks to a bare name such as "5.mp3", which fileExists
            // then looks for in the program folder. When it is found there, the bare name itself
            // goes into the list.
            if (entry.startsWith(DevSharePrefix()))
                entry = fileNameOf(entry);
            if (!fileExists(entry)) {
                // a missing path that ends in a separator (or in "." or "..") names a folder, not
                // a recitation: the repair would make it the program folder or its parent
                const QString name = fileNameOf(entry).trimmed();
                if (name.isEmpty() || name == u'.' || name == QLatin1String(".."))
                    continue;
                Common::ShowStatus(QStringLiteral("Fixing ") + entry);
                // Only the file name survives: a missing "D:\Old\5.mp3" becomes 5.mp3 in the
                // program folder. The new path is not looked up again, so the list may hold a file
                // that is absent.
                entry = QDir(Platform::Paths::programFolder()).filePath(fileNameOf(entry));
                Common::ShowStatus(QStringLiteral("Fixed ") + entry);
            }
            QuranList.AddItem(entry);
        }
    }
    if (failed) {
        const QDir dir(Platform::Paths::programFolder());
        for (const char *n : {"1.mp3", "2.mp3", "3.mp3"})
            QuranList.AddItem(dir.filePath(QString::fromLatin1(n)));
    }
}

// Writes the whole list anew in the form LoadQuranList reads, including the paths it repaired. On
// failure the user is told in the interface language and the list in memory stays as it is.
bool SetupModel::SaveQuranList()
{
    QByteArray bytes;
    for (const QString &entry : QuranList.items())
        bytes += Platform::toAnsi(entry) + "\r\n";
    QString why;
    if (Platform::saveWhole(qlistPath(), bytes, &why))
        return true;
    Common::ShowMsgBox(Platform::writeFailureText(qlistPath(), why, OpArabic.Value()), 0, QStringLiteral("SaveList"));
    return false;
}

void SetupModel::cmdAthan_Click() { player().athan1(); }

void SetupModel::cmdAthanFajer_Click() { player().athan2(); }

// The button is a toggle: while the player is busy a press only stops it, and it takes another
// press to start the sound. cmdTakbeer_Click and cmdQuran_Click work the same way.
void SetupModel::cmdPLayShour_Click()
{
    if (busy()) {
        player().stopPlayer();
        return;
    }
    preview(Platform::Paths::inProgram(QStringLiteral("WakeUp.mp3")));
}

void SetupModel::cmdTakbeer_Click()
{
    if (busy()) {
        player().stopPlayer();
        return;
    }
    preview(Platform::Paths::inProgram(QStringLiteral("Eid.mp3")));
}

void SetupModel::cmdQuran_Click()
{
    if (busy()) {
        player().stopPlayer();
        return;
    }
    if (QuranList.ListIndex() < 0)
        return;
    // Set only once an entry is known to be selected, so the flag is not raised for a press that
    // plays nothing.
    playerState().QuranPlaying = true;
    preview(QuranList.List(QuranList.ListIndex()));
}

void SetupModel::cmdRuruz_Click() { mainDisplay().showRuruz(); }

// Strips leading spaces only. A name made of nothing but spaces ends up empty and is neither added
// nor saved.
void SetupModel::AddToQuranList(const QString &file)
{
    QString entry = file;
    while (entry.startsWith(u' '))
        entry.remove(0, 1);
    if (entry.isEmpty())
        return;
    QuranList.AddItem(entry);
    SaveQuranList();
}

void SetupModel::cmdDelMP3_Click()
{
    if (MBox(QStringLiteral("Are You Sure ?"), 7, 4, 9, QStringLiteral("Rovuzu")) == 7)
        return;
    if (QuranList.ListIndex() >= 0)
        QuranList.RemoveItem(QuranList.ListIndex());
    SaveQuranList();
}

} // namespace Settings
