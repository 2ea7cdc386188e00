/*
 * Holds the state behind the setup window and moves it between the controls, the [Setup] section
 * of Rovuzu.ini and the running program. The constructor sets design defaults and then connects
 * the reactions; ReadSettings overlays the saved values, for which the country list must already
 * be filled. cmdApply_Click writes the settings back in one batch and touches the city, database
 * and main display only after the save succeeded. Reader and writer must agree on key names and
 * value formats. The database buffer size travels separately, through a registry value shown as a
 * slider position.
 */
#include "settings/setupmodel.h"

#include "core/common.h"
#include "core/database/recordset.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "platform/numbers/numbers.h"
#include "core/seam.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/registry.h"
#include "platform/system/userstore.h"
#include "settings/services.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace Settings {

namespace {

using Common::BoxNumber;
using Common::RoundHalfEven;

const QString kSetup = QStringLiteral("Setup");
// Both names are shared with the database layer, so the slider reads and writes the same registry
// value that layer defines.
const QString &kJetKey = DataBase::BufferSizeKey;
const QString &kMaxBuffer = DataBase::BufferSizeValue;

// ReadSettings upper-cases the text and compares it with TRUE, so these two spellings survive a
// save and a reload.
QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// A whole number that must fit a 16-bit variable.
qint16 toInt16(double v, const QString &what)
{
    // The exception carries the key's name, and step() in ReadSettings turns it into a message and
    // the default. For example, 40000 under Athan exceeds 32767 and is refused instead of wrapping
    // to a negative index.
    std::int16_t r = 0;
    if (!Common::ToInt16(v, r))
        throw InvalidValue(QStringLiteral("%1 overflows").arg(what));
    return r;
}

int toInt32(double v, const QString &what)
{
    // Same contract as toInt16(), with the limits of 32 bits.
    std::int32_t r = 0;
    if (!Common::ToInt32(v, r))
        throw InvalidValue(QStringLiteral("%1 overflows").arg(what));
    return r;
}

// Shows the value as it stood in the file, together with its key, so the user can find the line
// concerned.
void reportInvalid(const QString &key, const QString &value, const InvalidValue &e)
{
    Common::ShowMsgBox(QStringLiteral("Invalid property value\r\n[Setup] %1=%2 (%3)").arg(key, value, e.detail()), 0,
                       QString());
}

} // namespace

// ---- numbers ------------------------------------------------------------------------------

QString NumberText(double v)
{
    // Whole numbers are printed without a decimal point or exponent: 45.0 gives "45", while 2.5
    // falls through to the last line and gives "2.5". The 1e15 limit also keeps the cast within
    // the range of qint64.
    if (v == 0)
        return QStringLiteral("0");
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

// Finds the smallest position whose size, 128 << pos, is not below kb: 512 gives 2, 600 gives 3
// (1024) and 8192 gives 6. The first test sends zero, negative and larger sizes to 7, so the loop
// can never go beyond 6.
int BufferSliderPosition(qint32 kb)
{
    if (kb <= 0 || kb > 8192)
        return 7;
    int pos = 0;
    while ((128 << pos) < kb)
        ++pos;
    return pos;
}

// Positions 0 to 6 stand for 128 to 8192, and the rest give 0. A size made here returns to its own
// position, as 2048 does through 4, but a foreign value is rounded up: 600 is shown at position 3
// and would be saved as 1024.
qint32 BufferSizeOfPosition(int position)
{
    if (position >= 7 || position < 0)
        return 0;
    return 128 << position;
}

// Keeps bold in step with the weight, with 600 and above counting as bold. The range is tested
// before either field is changed, so a refused weight leaves the slot as it was.
void FontSlot::setWeight(int w)
{
    if (w < 1 || w > 1000)
        throw InvalidValue(QStringLiteral("font weight %1").arg(w));
    weight = w;
    bold = w >= 600;
}

void FontSlot::setSize(double s)
{
    // Written as a negated comparison so that NaN, for which s > 0 is false, is refused along with
    // zero and negative sizes. A size of exactly 2048 still passes.
    if (!(s > 0) || s > 2048)
        throw InvalidValue(QStringLiteral("font size %1").arg(s));
    size = s;
}

void FontSlot::setCharset(int c)
{
    // The accepted range is that of one byte, ends included.
    if (c < 0 || c > 255)
        throw InvalidValue(QStringLiteral("character set %1").arg(c));
    charset = c;
}

// ---- the model ----------------------------------------------------------------------------

Common::PlayerState &SetupModel::playerState() const
{
    return Common::RequiredSeam(playerState_, "SetupModel", "player state", "given");
}

// The order matters. The option buttons are grouped before one of each group is switched on, and
// the defaults are set before the reactions exist, so filling the controls cannot set off handlers
// that reach for the services.
SetupModel::SetupModel(Role role) : role_(role)
{
    OptionButton::group({&OpArabic, &OpEnglish});
    OptionButton::group({&opGregorian, &opHijri});
    OptionButton::group({&OpDB, &OpCalc});
    setDesignState();
    wireReactions();
    Timer1.setInterval(500);
    Timer1.onTick = [this] { Timer1_Timer(); };
}

void SetupModel::setDesignState()
{
    // The window as designed, before any setting is read: Arabic, the table's defaults.
    OpArabic.setValue(true);
    opGregorian.setValue(true);
    OpDB.setValue(true);
    // These texts, and the boxes ticked below, repeat the defaults that ReadSettings passes for
    // the same keys, so a changed default has to be changed in both places. Language is the
    // exception: the design starts in Arabic, while a missing Language key gives English.
    txtTimeSync.setText(QStringLiteral("0"));
    txtUpgrade.setText(QStringLiteral("15"));
    txtSohour.setText(QStringLiteral("45"));
    txtImsak.setText(QStringLiteral("10"));
    txtAzkar.setText(QStringLiteral("5"));
    txtIshaDelay.setText(QStringLiteral("0"));
    txtRemind.setText(QStringLiteral("10"));
    txtBaloon.setText(QStringLiteral("3"));
    txtHijriAdjust.setText(QStringLiteral("0"));
    txtPort.setText(QStringLiteral("3128"));
    for (CheckBox *c :
         {&chkBasmala, &chkTwoDates, &chkQuran, &chkTips, &chkAllahAkbar, &chkMonthNames, &chkIqama, &chkAfterAthan})
        c->setValue(1);
    chkTab[3].setValue(1);
    chkAudio.setCaption(QStringLiteral("تحكم صوت - وندوز"), QStringLiteral("SoundVol-Win"));
    OS.setCaption(QStringLiteral("OS Ver : Windows XP"), QStringLiteral("OS Ver : Windows XP"));
    cmdApply.setCaption(QStringLiteral("تثبيت التعديلات"), QStringLiteral("Apply Changes"));
    // cmdApply_Click saves the row number of the mirror, not its name. Reordering MirrorNames()
    // would make a saved number point to another site.
    for (const QString &name : MirrorNames())
        cmbMirror.AddItem(name, 0);
    cmbMirror.setListIndex(0);
}

// The handlers capture this, so the model must stay at one address for as long as its controls can
// call them.
void SetupModel::wireReactions()
{
    chkAudio.Click = [this] { chkAudio_Click(); };
    chkQuran.Click = [this] { chkQuran_Click(); };
    chkReadQuran.Click = [this] { chkReadQuran_Click(); };
    chkOldAthan.Click = [this] { chkOldAthan_Click(); };
    chkAllahAkbar.Click = [this] { chkAllahAkbar_Click(); };
    cmbCountry.Click = [this] { cmbCountry_Click(); };
    // The row number is kept because that is what cmdApply_Click saves under Athan and Athan
    // Fajer.
    cmbAthan.Click = [this] { AthanIndex = static_cast<qint16>(cmbAthan.ListIndex()); };
    cmbAthanFajer.Click = [this] { AthanFajerIndex = static_cast<qint16>(cmbAthanFajer.ListIndex()); };
    // The index is captured by value, since the handlers run long after the loop variable has
    // gone.
    for (int i = 0; i < 4; ++i)
        chkTab[i].Click = [this, i] { chkTab_Click(i); };
    for (int i = 0; i < 3; ++i)
        cmbCDs[i].Click = [this, i] { cmbCDs[i].setToolTipText(cmbCDs[i].Text()); };
    QuranList.Click = [this] { QuranList.setToolTipText(QuranList.List(QuranList.ListIndex())); };
    cmbSupport.Click = [this] { cmbSupport_Click(); };
    chkButtons.Click = [] { systemServices().applyFontsToAll(); };
    // Copies the handler assigned on the line before, so it has to stay after it.
    chkTexts.Click = chkButtons.Click;
}

QString SetupModel::iniPath() { return Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")); }

// Selects the row equal to text, or the first row when there is no match; an empty list is left
// alone. The caller gets no sign of a miss, which is why ReadSettings compares the shown text with
// the saved name afterwards.
void SetupModel::SelectByText(ComboBox &combo, const QString &text)
{
    const int i = static_cast<int>(combo.items().indexOf(text)); // exact, case counts
    if (i >= 0)
        combo.setListIndex(i);
    else if (combo.ListCount() > 0)
        combo.setListIndex(0);
}

// Fills the controls from Rovuzu.ini in a fixed order, because some keys depend on earlier ones.
// readingSettings_ stays true from the first key until the slider is set.
void SetupModel::ReadSettings()
{
    Platform::ProfileFile ini(iniPath());
    readingSettings_ = true;

    // Reads a key and hands its value to put(); a value the control refuses gives way to the
    // key's default, so one bad line never costs the keys after it.
    const auto step = [&](const QString &key, const QString &def, const std::function<void(const QString &)> &put) {
        const QString v = ini.read(kSetup, key, def);
        try {
            put(v);
        } catch (const InvalidValue &e) {
            reportInvalid(key, v, e);
            // The default goes through the same put(), so it can be refused too. In that case the
            // control keeps what it had and reading carries on with the next key.
            try {
                put(def);
            } catch (const InvalidValue &) {}
        }
    };
    // The value goes to a number and back, so the box shows NumberText()'s form and not the
    // spelling used in the file.
    const auto number = [&](const QString &key, const QString &def, TextBox &box) {
        step(key, def, [&](const QString &v) { box.setText(NumberText(BoxNumber(v))); });
    };
    // A value too large for 32 bits, or one the check box refuses, ends in step() with a message
    // and the default.
    const auto state = [&](const QString &key, const QString &def, CheckBox &box) {
        step(key, def, [&](const QString &v) { box.setValue(toInt32(BoxNumber(v), key)); });
    };
    // Only "yes", in upper or lower case, ticks the box. A missing key or other text clears it,
    // which matches the Yes and No written by cmdApply_Click.
    const auto yesNo = [&](const QString &key, CheckBox &box) {
        step(key, QStringLiteral("No"),
             [&](const QString &v) { box.setValue(v.toUpper() == QLatin1String("YES") ? 1 : 0); });
    };

    // 1. the two font slots
    for (int slot = 0; slot < 2; ++slot) {
        FontSlot &f = UserFonts[slot];
        // Slots count from 0 in the array but from 1 in the file, so UserFonts[0] is read from
        // "Font Name 1". The defaults below are the slot's current values, so a missing key leaves
        // that property at its present setting.
        const QString n = QString::number(slot + 1);
        const auto key = [&](const char *k) { return QString::fromLatin1(k) + u' ' + n; };
        step(key("Font Name"), f.name, [&](const QString &v) { f.name = v.toUpper(); });
        step(key("Font Color"), QString::number(f.color), [&](const QString &v) {
            // The limits are tested before the cast because converting a double outside the range
            // of quint32 is undefined. 4294967295 is the highest colour accepted.
            const double c = RoundHalfEven(BoxNumber(v));
            if (c < 0 || c > 4294967295.0)
                throw InvalidValue(QStringLiteral("colour %1").arg(v));
            f.color = static_cast<quint32>(c);
        });
        step(key("Font Bold"), boolText(f.bold),
             [&](const QString &v) { f.setBold(v.toUpper() == QLatin1String("TRUE")); });
        step(key("Font CharSet"), QString::number(f.charset),
             [&](const QString &v) { f.setCharset(toInt32(BoxNumber(v), key("Font CharSet"))); });
        step(key("Font Italic"), boolText(f.italic),
             [&](const QString &v) { f.italic = v.toUpper() == QLatin1String("TRUE"); });
        step(key("Font Size"), QString::number(f.size), [&](const QString &v) { f.setSize(BoxNumber(v)); });
        step(key("Font Strikethrough"), boolText(f.strikethrough),
             [&](const QString &v) { f.strikethrough = v.toUpper() == QLatin1String("TRUE"); });
        step(key("Font Underline"), boolText(f.underline),
             [&](const QString &v) { f.underline = v.toUpper() == QLatin1String("TRUE"); });
        // Weight is read after Font Bold, and setWeight() derives bold again. If the two lines
        // disagree the weight wins: Bold True with weight 400 ends up not bold.
        step(key("Font Weight"), QString::number(f.weight),
             [&](const QString &v) { f.setWeight(toInt32(BoxNumber(v), key("Font Weight"))); });
    }

    // 2.-4. location and dial-up connection
    QString iniCountry, iniCity;
    // Country has to come before City, because cmbCountry_Click rebuilds the city list. A city
    // looked up first would be searched for among the cities of another country.
    step(QStringLiteral("Country"), QString(), [&](const QString &v) {
        iniCountry = v;
        SelectByText(cmbCountry, v);
    });
    step(QStringLiteral("City"), QString(), [&](const QString &v) {
        iniCity = v;
        SelectByText(cmbCity, v);
    });
    // True when the file names a place but the list shows another, as happens when SelectByText()
    // falls back to the first row. Empty names do not count, so a file without these keys causes
    // no warning.
    LocationStandsIn =
        (!iniCountry.isEmpty() && cmbCountry.Text() != iniCountry) || (!iniCity.isEmpty() && cmbCity.Text() != iniCity);
    // The entries must be in the list before the saved name is looked up, and clearing first keeps
    // a second reading from doubling them.
    cmbDialUp.Clear();
    for (const QString &e : systemServices().dialUpEntries())
        cmbDialUp.AddItem(e);
    step(QStringLiteral("DialUp"), QString(), [&](const QString &v) { SelectByText(cmbDialUp, v); });

    // 5.
    state(QStringLiteral("AutoDial"), QStringLiteral("0"), chkDialUp);
    // A missing key means the database, but a key with text other than DB selects calculation.
    step(QStringLiteral("Data Source"), QStringLiteral("DB"), [&](const QString &v) {
        if (v.toUpper() == QLatin1String("DB"))
            OpDB.setValue(true);
        else
            OpCalc.setValue(true);
    });
    number(QStringLiteral("Time Sync"), QStringLiteral("0"), txtTimeSync);
    number(QStringLiteral("Sohour"), QStringLiteral("45"), txtSohour);
    number(QStringLiteral("Imsak"), QStringLiteral("10"), txtImsak);
    number(QStringLiteral("Azkar"), QStringLiteral("5"), txtAzkar);

    // 6. content roots: only existing folders are kept
    for (int i = 0; i < 3; ++i) {
        // A path that is no longer a folder, such as that of a disk not mounted, is dropped in
        // favour of the first row. If the list is empty too, the box keeps its text.
        step(QStringLiteral("CDDrive %1").arg(i), QString(), [&](const QString &raw) {
            QString v = raw.trimmed();
            if (!v.isEmpty() && !QFileInfo(v).isDir())
                v.clear();
            if (!v.isEmpty())
                cmbCDs[i].setText(v);
            else if (cmbCDs[i].ListCount() > 0)
                cmbCDs[i].setListIndex(0);
        });
    }
    // 7. a bare CD drive gives way to content already copied beside the program
    const auto preferCopied = [&](int i, const QString &sub) {
        // The test looks for the subfolder, but the box receives the program folder itself, so it
        // holds the root above Videos or Flash and not the subfolder. Content root 0 has no such
        // replacement.
        const QString dir = Platform::Paths::inProgram(sub);
        if (isBareDrive(cmbCDs[i].Text()) && QFileInfo(dir).isDir())
            cmbCDs[i].setText(Platform::Paths::programFolder());
    };
    preferCopied(1, QStringLiteral("Videos"));
    preferCopied(2, QStringLiteral("Flash"));

    // 8.
    number(QStringLiteral("IshaDelay"), QStringLiteral("0"), txtIshaDelay);
    number(QStringLiteral("Upgrade"), QStringLiteral("15"), txtUpgrade);
    number(QStringLiteral("Remind"), QStringLiteral("10"), txtRemind);
    number(QStringLiteral("Hijri Adjust"), QStringLiteral("0"), txtHijriAdjust);
    number(QStringLiteral("Baloon"), QStringLiteral("3"), txtBaloon);
    step(QStringLiteral("Firewall IP"), QString(), [&](const QString &v) { txtIP.setText(v); });
    step(QStringLiteral("Firewall Port"), QStringLiteral("3128"), [&](const QString &v) { txtPort.setText(v); });
    // A missing key gives English, whereas a key with text other than English gives Arabic.
    step(QStringLiteral("Language"), QStringLiteral("English"), [&](const QString &v) {
        if (v.toUpper() == QLatin1String("ENGLISH"))
            OpEnglish.setValue(true);
        else
            OpArabic.setValue(true);
    });
    // Only the index fields are set here and in the next step; the two athan lists are not moved.
    step(QStringLiteral("Athan"), QStringLiteral("0"),
         [&](const QString &v) { AthanIndex = toInt16(BoxNumber(v), QStringLiteral("Athan")); });
    step(QStringLiteral("Athan Fajer"), QStringLiteral("0"),
         [&](const QString &v) { AthanFajerIndex = toInt16(BoxNumber(v), QStringLiteral("Athan Fajer")); });
    step(QStringLiteral("Calendar"), QStringLiteral("Gregorian"), [&](const QString &v) {
        if (v.toUpper() == QLatin1String("HIJRI"))
            opHijri.setValue(true);
        else
            opGregorian.setValue(true);
    });
    state(QStringLiteral("Basmala"), QStringLiteral("1"), chkBasmala);
    yesNo(QStringLiteral("Buttons"), chkButtons);
    yesNo(QStringLiteral("Texts"), chkTexts);
    state(QStringLiteral("TwoDates"), QStringLiteral("1"), chkTwoDates);
    state(QStringLiteral("Holy Quran"), QStringLiteral("1"), chkQuran);
    state(QStringLiteral("Tips"), QStringLiteral("1"), chkTips);
    state(QStringLiteral("Allah Akbar"), QStringLiteral("1"), chkAllahAkbar);
    state(QStringLiteral("Allah Akbar 2"), QStringLiteral("0"), chkOldAthan);
    state(QStringLiteral("MonthNames"), QStringLiteral("1"), chkMonthNames);
    state(QStringLiteral("FullIqama"), QStringLiteral("1"), chkIqama);
    state(QStringLiteral("AfterAthan"), QStringLiteral("1"), chkAfterAthan);
    step(QStringLiteral("Mirror Site"), QStringLiteral("0"),
         [&](const QString &v) { cmbMirror.setListIndex(toInt32(BoxNumber(v), QStringLiteral("Mirror Site"))); });

    // 9. the buffer slider: every size Apply stores comes back to its own position
    dbOptimize.setValue(BufferSliderPosition(GetMDACBuffer()));
    // The location message waits until now because Language is read after City and decides which
    // text is shown.
    readingSettings_ = false;
    if (LocationStandsIn)
        Common::ShowMsgBox(
            OpArabic.Value()
                ? QStringLiteral("يحدد الملف Rovuzu.ini المدينة \"%1\" في \"%2\" وهي غير موجودة في قائمة المدن.\r\n"
                                 "الاوقات المعروضة هي اوقات %3 (%4) الى ان تختار مدينتك من الخيارات.")
                      .arg(iniCity, iniCountry, cmbCity.Text(), cmbCountry.Text())
                : QStringLiteral("Rovuzu.ini names the city \"%1\" of \"%2\", which is not in the list of cities.\r\n"
                                 "The times shown are those of %3 (%4) until you choose your city in Setup.")
                      .arg(iniCity, iniCountry, cmbCity.Text(), cmbCountry.Text()),
            0, QStringLiteral("read Setup INI"));
    // Comes last, when both font slots hold their final values.
    PublishUserFonts();
}

// Returns true only after the settings were saved and applied. Both false returns come before the
// window is hidden and before the city, the buffer or the main display is touched, so the user can
// correct the matter and try again.
bool SetupModel::cmdApply_Click()
{
    if (cmbCity.ListIndex() < 0) {
        MBox(OpArabic.Value() ? QStringLiteral("لم يتم اختيار المدينة") : QStringLiteral("City is not selected"), 7, 1,
             8, QStringLiteral("Setup"));
        return false;
    }
    txtIP.setText(txtIP.Text().trimmed());
    txtPort.setText(txtPort.Text().trimmed());

    // Every key goes into one save of the file, in the order below: a failure or a crash
    // midway leaves the whole previous file, never half of the new settings.
    Platform::ProfileFile ini(iniPath());
    ini.beginBatch();
    const auto write = [&](const QString &key, const QString &value) { ini.write(kSetup, key, value); };
    const auto state = [](const CheckBox &c) { return QString::number(c.Value()); };
    // Only the value 1 is written as Yes; a box in another state becomes No, while state() above
    // keeps the number itself.
    const auto yesNo = [](const CheckBox &c) { return c.Value() == 1 ? QStringLiteral("Yes") : QStringLiteral("No"); };

    for (int slot = 0; slot < 2; ++slot) {
        const FontSlot &f = UserFonts[slot];
        const QString n = u' ' + QString::number(slot + 1);
        write(QStringLiteral("Font Color") + n, QString::number(f.color));
        write(QStringLiteral("Font Bold") + n, boolText(f.bold));
        write(QStringLiteral("Font CharSet") + n, QString::number(f.charset));
        write(QStringLiteral("Font Italic") + n, boolText(f.italic));
        write(QStringLiteral("Font Name") + n, f.name);
        write(QStringLiteral("Font Size") + n, QString::number(f.size));
        write(QStringLiteral("Font Strikethrough") + n, boolText(f.strikethrough));
        write(QStringLiteral("Font Underline") + n, boolText(f.underline));
        write(QStringLiteral("Font Weight") + n, QString::number(f.weight));
    }
    // Country and city are saved as names, which can still be found when the order of the lists
    // changes. A name later altered in the database is not found, and ReadSettings then sets
    // LocationStandsIn.
    write(QStringLiteral("Country"), cmbCountry.Text());
    write(QStringLiteral("City"), cmbCity.Text());
    write(QStringLiteral("Data Source"), OpDB.Value() ? QStringLiteral("DB") : QStringLiteral("Calc"));
    write(QStringLiteral("Time Sync"), txtTimeSync.Text());
    write(QStringLiteral("Upgrade"), txtUpgrade.Text());
    write(QStringLiteral("Sohour"), txtSohour.Text());
    write(QStringLiteral("Imsak"), txtImsak.Text());
    write(QStringLiteral("Azkar"), txtAzkar.Text());
    write(QStringLiteral("IshaDelay"), txtIshaDelay.Text());
    for (int i = 0; i < 3; ++i)
        write(QStringLiteral("CDDrive %1").arg(i), cmbCDs[i].Text());
    write(QStringLiteral("Remind"), txtRemind.Text());
    write(QStringLiteral("Baloon"), txtBaloon.Text());
    write(QStringLiteral("Hijri Adjust"), txtHijriAdjust.Text());
    write(QStringLiteral("Firewall IP"), txtIP.Text());
    write(QStringLiteral("Firewall Port"), txtPort.Text());
    write(QStringLiteral("Language"), OpEnglish.Value() ? QStringLiteral("English") : QStringLiteral("Arabic"));
    write(QStringLiteral("Athan"), QString::number(AthanIndex));
    write(QStringLiteral("Athan Fajer"), QString::number(AthanFajerIndex));
    write(QStringLiteral("Mirror Site"), QString::number(cmbMirror.ListIndex()));
    write(QStringLiteral("Calendar"), opHijri.Value() ? QStringLiteral("Hijri") : QStringLiteral("Gregorian"));
    write(QStringLiteral("Buttons"), yesNo(chkButtons));
    write(QStringLiteral("Texts"), yesNo(chkTexts));
    write(QStringLiteral("Basmala"), state(chkBasmala));
    write(QStringLiteral("TwoDates"), state(chkTwoDates));
    write(QStringLiteral("Holy Quran"), state(chkQuran));
    write(QStringLiteral("Tips"), state(chkTips));
    write(QStringLiteral("Allah Akbar"), state(chkAllahAkbar));
    write(QStringLiteral("Allah Akbar 2"), state(chkOldAthan));
    write(QStringLiteral("DialUp"), cmbDialUp.Text());
    write(QStringLiteral("AutoDial"), state(chkDialUp));
    write(QStringLiteral("MonthNames"), state(chkMonthNames));
    write(QStringLiteral("FullIqama"), state(chkIqama));
    write(QStringLiteral("AfterAthan"), state(chkAfterAthan));
    // Up to this point the settings have only been collected in the batch. Returning here leaves
    // LocationStandsIn and the running program as they were.
    if (!ini.commitBatch()) {
        const QString name = QDir::toNativeSeparators(ini.path());
        Common::ShowMsgBox(
            OpArabic.Value() ? QStringLiteral("تعذّرت كتابة %1: %2. لم تُحفظ الإعدادات، وبقي الملف على إعداداته السابقة.")
                                   .arg(name, ini.errorString())
                             : QStringLiteral("Cannot write %1: %2. The settings were not saved; the file keeps "
                                              "its previous settings.")
                                   .arg(name, ini.errorString()),
            0, QString());
        return false;
    }
    // the city the user applied is the one the settings now name
    LocationStandsIn = false;

    // The view is optional, so the model can apply settings without a window.
    if (SetupView *view = setupView())
        view->hideWindow();

    currentCity().refreshCity();
    currentCity().checkCityValidity();
    // The slider position is turned into a size first: 3 stores 1024 and 7 stores 0.
    SetMDACBuffer(BufferSizeOfPosition(dbOptimize.Value()));
    // the open databases take the new cache now rather than at the next start
    DataBase::ApplyBufferSize(BufferSizeOfPosition(dbOptimize.Value()));
    mainDisplay().readDatabase();
    mainDisplay().mainFormPaint();
    // Taken only after a successful save, so these rows are those last applied and not merely
    // those last clicked.
    LastCountryIndex = static_cast<qint16>(cmbCountry.ListIndex());
    LastCityIndex = static_cast<qint16>(cmbCity.ListIndex());
    currentCity().refreshCity();
    mainDisplay().setupDate();
    // Listen > Azkar shows the applied azkar setting
    const double azkar = BoxNumber(txtAzkar.Text());
    // Zero is passed on as zero, and other values are rounded and held between 1 and 32767. So 0.3
    // gives 1 and not 0, 5.4 gives 5 and 40000 gives 32767.
    mainDisplay().setAzkarMenu(azkar == 0 ? 0 : static_cast<int>(qBound(1.0, std::round(azkar), 32767.0)));
    return true;
}

qint32 SetupModel::GetMDACBuffer()
{
    bool found = false;
    const QVariant v = mRegistry::ReadValue(mRegistry::HKEY_LOCAL_MACHINE, kJetKey, kMaxBuffer, QVariant(), &found);
    // A missing value is an ordinary case and gives 0 without a message, which
    // BufferSliderPosition() shows as position 7.
    if (!found)
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // The value is read as 64 bits so that one too large for qint32 is noticed instead of cut
    // short: 3000000000 exceeds 2147483647, so the message appears and 0 is returned. Text that is
    // not a number ends the same way.
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()) {
        Common::ShowMsgBox(QStringLiteral("Type mismatch"), 16, QStringLiteral("Get MDAC Buffer"));
        return 0;
    }
    return static_cast<qint32>(n);
}

void SetupModel::SetMDACBuffer(qint32 kb)
{
    // Here the engine's key belongs to the program's own database layer, so it is made when
    // missing rather than the write being refused.
    mRegistry::CreateKey(mRegistry::HKEY_LOCAL_MACHINE, kJetKey);
    // A size of 0 is stored like the others, not removed, and GetMDACBuffer() brings it back as 0,
    // which is position 7 again.
    mRegistry::WriteValue(mRegistry::HKEY_LOCAL_MACHINE, kJetKey, kMaxBuffer, kb, mRegistry::REG_DWORD);
}

} // namespace Settings
