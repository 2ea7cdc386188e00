/*
 * Supplies the main window's menu and button grid as fixed tables, so that layout and captions are
 * read from data. The two list functions build their table at the first call and hand out a const
 * reference to that one copy. A menu row goes through MenuCaption to get its text for the language
 * in use, while a button row carries both captions and its place in the Arabic layout. StackOrder
 * repeats the button names of GridButtons as plain strings, so a renamed button has to change in
 * both.
 */
#include "mainwindow/menutables.h"

namespace MainWindow {

// Order matters because neighbours in a row overlap: cmdRead starts at 3380 and is 1200 wide, so
// it ends at 4580, while cmdQuran starts at 4560. Whichever is raised later covers the shared 20
// twips.
QStringList StackOrder(bool english)
{
    using namespace Qt::StringLiterals;
    // The rows come in the same sequence as in the Arabic list, but each row is reversed, since
    // left and right neighbours change places in the English layout.
    if (english)
        return {u"cmdQuran"_s,      u"cmdRead"_s,    u"cmdVideo"_s,       u"Command1"_s, u"cmdHadeeth"_s,
                u"cmdIjaz"_s,       u"cmdQibleh"_s,  u"cmdDozadeTimes"_s, u"cmdCal"_s,   u"cmdSMSEmail"_s,
                u"cmdDictionary"_s, u"cmdStories"_s, u"cmdOptions"_s,     u"cmdDB"_s,    u"cmdUpgrade"_s,
                u"cmdRadio"_s,      u"cmdCID"_s,     u"cmdHelp"_s};
    return {u"cmdRead"_s,       u"cmdQuran"_s,    u"Command1"_s,       u"cmdVideo"_s,  u"cmdIjaz"_s,
            u"cmdHadeeth"_s,    u"cmdCal"_s,      u"cmdDozadeTimes"_s, u"cmdQibleh"_s, u"cmdStories"_s,
            u"cmdDictionary"_s, u"cmdSMSEmail"_s, u"cmdUpgrade"_s,     u"cmdDB"_s,     u"cmdOptions"_s,
            u"cmdHelp"_s,       u"cmdCID"_s,      u"cmdRadio"_s};
}

const QList<MenuItem> &MenuItems()
{
    // The initialiser runs once, even if several threads make the first call together, and the
    // list then stays in place until the program's statics are destroyed, so a caller may hold the
    // reference.
    static const QList<MenuItem> items = [] {
        QList<MenuItem> l;
        // Captions are passed English first here, but Arabic first in the helper of GridButtons;
        // swapped arguments still compile and show the wrong language. Names are plain ASCII,
        // while captions must be decoded as UTF-8 for the Arabic.
        const auto add = [&l](const char *name, const char *parent, const char *en, const char *ar) {
            l.append({QString::fromLatin1(name), QString::fromLatin1(parent), QString::fromUtf8(en),
                      QString::fromUtf8(ar), true});
        };
        // A separator has no parent, so it stands at the top level, and its false recaption keeps
        // the "-" in both languages.
        const auto sep = [&l](const char *name) {
            l.append({QString::fromLatin1(name), QString(), QStringLiteral("-"), QStringLiteral("-"), false});
        };
        add("mShow", "", "Show", "عرض");
        add("mOnTop", "", "On Top", "فوق الكل");
        sep("s1");
        // The head of a submenu is added before its children, which refer to it by name in their
        // parent field. Keeping that order lets the menu be built in one pass.
        add("mListen", "", "Listen\\Watch", "استماع/مشاهدة");
        add("mnReadQuran", "mListen", "Quran(Random)", "ما تيسر من القران");
        add("mHolyQuran", "mListen", "Holy Quran", "القران الكريم");
        add("mLectures", "mListen", "Audio", "صوتيات");
        add("mVideo", "mListen", "Video", "مرئيات");
        add("mAzkar", "mListen", "Azkar", "اذكار");
        add("mLIjaz", "mListen", "Miracle", "اعجاز القران");
        add("mDoaa", "mListen", "Prays", "دعاء");
        add("mRadio", "mListen", "Quran Radio", "اذاعة القرآن الكريم");
        add("mSearch", "", "Search / View", "بحث / عرض");
        add("mSearchQuran", "mSearch", "Quran", "قران");
        add("mnHaddeth", "mSearch", "Books / Hadeeth", "كتب وحديث");
        add("mVIjaz", "mSearch", "Miracle", "اعجاز القران");
        add("mDictionary", "mSearch", "Dictionary", "قاموس");
        add("mStories", "mSearch", "Islamic Stories", "قصص اسلامية");
        add("mSetup", "", "Setup", "اعدادات");
        add("mInstallCert", "mSetup", "Install Certificate", "تثبيت الرخصة");
        add("mnDatabase", "mSetup", "DataBase", "قاعدة بيانات");
        add("mnOptions", "mSetup", "Options", "خيارات");
        add("mCitySetup", "mSetup", "City Setup", "اعدادات المدينة");
        add("mFixStart", "mSetup", "Fix Shortcuts", "ضبط مختصر التشغيل");
        add("mFixIE", "mSetup", "Fix IE Integration", "ضبط تسجيل المتصفح");
        add("mMisc", "", "Misc", "متفرقات");
        add("mnQibla", "mMisc", "The Qibla", "القبلة");
        add("mCalendar", "mMisc", "Calendar", "التقويم الدهري");
        // the online Hijri check, which the tray's right double-click also runs: a desktop tray
        // may not report that double-click at all
        add("mHijriCheck", "mMisc", "Exact Hijri", "هجري فعلي");
        add("mTimes", "mMisc", "Rovuzu Times", "اوقات الصلاة");
        add("mEmailSMS", "mMisc", "Email And SMS", "بريد الكتروني ورسائل قصيرة");
        add("mDirectSMS", "mMisc", "Direct SMS", "رسائل قصيرة مباشر");
        add("mEvaluate", "mMisc", "Evaluate", "اقتراحات و تقييم");
        sep("ss");
        add("mUpdate", "", "Updates", "تحديث");
        add("mnAdjustTime", "mUpdate", "Adjust Time", "ضبط الوقت");
        add("mnCheckUpgrade", "mUpdate", "Upgrade Program", "تحديث البرنامج");
        add("mMissingFiles", "mUpdate", "missing Files", "ملفات بحاجة لتنزيل");
        sep("sp3");
        add("mnMute", "", "Mute Sound", "سكوت");
        add("mStop", "", "Stop Playing", "توقف");
        sep("sp2");
        add("mSupport", "", "Support", "الدعم");
        add("mHelp", "mSupport", "Help", "مساعدة");
        add("mTips", "mSupport", "Tips", "ارشادات");
        add("mAbout", "mSupport", "About", "عن البرنامج");
        // Written out in full because the add helper sets recaption to true, and this caption has
        // to stay the same in both languages.
        l.append(
            {QStringLiteral("mArabic"), QString(), QStringLiteral("Fix Arabic"), QStringLiteral("Fix Arabic"), false});
        add("mShowOTM", "", "Show OneTimeMessage", "عرض رسالة الموقع");
        sep("sp4");
        add("cID", "", "Phone", "الهاتف");
        add("mExit", "", "Exit", "خروج");
        return l;
    }();
    return items;
}

QString MenuCaption(const MenuItem &item, bool english)
{
    // Covers the separators and mArabic, whose designed text is held in the english field.
    if (!item.recaption)
        return item.english;
    return english ? item.english : item.arabic;
}

// Rows are 300 twips apart inside each group. The last entry, cmdRuruz, is absent from StackOrder,
// so raising the buttons by that list does not touch it.
const QList<GridButton> &GridButtons()
{
    static const QList<GridButton> buttons = [] {
        QList<GridButton> l;
        const auto add = [&l](const char *name, const char *frame, int left, int top, int width, const char *ar,
                              const char *en) {
            l.append({QString::fromLatin1(name), QString::fromLatin1(frame), left, top, width, QString::fromUtf8(ar),
                      QString::fromUtf8(en)});
        };
        add("cmdRead", "", 3380, 5060, 1200, "تلاوة قرآن", "Recite");
        add("cmdQuran", "", 4560, 5060, 1200, "بحث قرآن", "Quran");
        add("Command1", "", 3380, 5360, 1200, "صوتيات", "Audio");
        add("cmdVideo", "", 4560, 5360, 1200, "مرئيات", "Video");
        add("cmdIjaz", "", 3380, 5660, 1200, "اعجاز القرآن", "Miracle");
        add("cmdHadeeth", "", 4560, 5660, 1200, "كتب اسلامية", "Islamic Books");
        // From here left and top count from the frame's own corner, so moving Frame4 carries its
        // six buttons along without a change to these numbers.
        add("cmdCal", "Frame4", 100, 160, 1080, "تقويم دهري", "Calendar");
        add("cmdDozadeTimes", "Frame4", 1170, 160, 1080, "اوقات الصلاة", "Times");
        add("cmdQibleh", "Frame4", 2230, 160, 1080, "القبلة", "Qibla");
        add("cmdStories", "Frame4", 100, 460, 1080, "إقرأ", "Read");
        add("cmdDictionary", "Frame4", 1170, 460, 1080, "قاموس", "Dictionary");
        add("cmdSMSEmail", "Frame4", 2230, 460, 1080, "رسائل", "Message");
        // Frame1 has narrower columns with the same kind of overlap: 80 + 1020 ends at 1100, and
        // the next button starts at 1080.
        add("cmdUpgrade", "Frame1", 80, 160, 1020, "ترقية برنامج", "Upgrade");
        add("cmdDB", "Frame1", 1080, 160, 1020, "ادخال بيانات", "Data");
        add("cmdOptions", "Frame1", 2080, 160, 1020, "خيارات", "Options");
        add("cmdHelp", "Frame1", 80, 460, 1020, "مساعدة", "Help");
        add("cmdCID", "Frame1", 1080, 460, 1020, "هاتف", "Telephone");
        add("cmdRadio", "Frame1", 2080, 460, 1020, "إذاعة", "Radio");
        // under the occasion line, beside the shown times
        add("cmdRuruz", "", 400, 3660, 1650, "دليل اوقات الصلاة", "Ruruz Guide");
        return l;
    }();
    return buttons;
}

} // namespace MainWindow
