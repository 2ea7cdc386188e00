/*
 * Turns a kind of missing content into a notice in Arabic or English. One switch holds the
 * sentence pairs; the short form picks a language from it, the full form adds the program folder
 * to that, and the page form wraps both parts in HTML. The pack notice maps three pack names onto
 * the same sentences and builds its own for other names. The two download-key texts stand apart
 * from the switch and name no folder. Nothing is kept between calls, and the language comes from
 * the caller's flag.
 */
#include "core/helpers/notinstalled.h"

#include "core/helpers/folderlink.h"
#include "platform/system/paths.h"

#include <QDir>
#include <QStringList>

namespace Common {

namespace {

// Both members point at string literals, which last as long as the program, so a Wording is
// returned by value and nobody frees it. The bytes must be UTF-8, since NotInstalledShort decodes
// them with fromUtf8.
struct Wording {
    const char *arabic;
    const char *english;
};

// There is no default label, so a compiler that checks enum switches can point out a Missing value
// added without its wording. Each case gives the Arabic first and the English second, the order of
// Wording's members.
Wording wording(Missing what)
{
    switch (what) {
    case Missing::Stories:
        return {"لا توجد قصص مثبتة: جدول القصص الذي يأتي مع البرنامج فارغ.",
                "No stories are installed: the stories table that comes with the program is empty."};
    case Missing::Books:
        return {"لا توجد قاعدة بيانات للكتب مثبتة، فلا يوجد ما يتصفح او يبحث فيه.",
                "No books database is installed, so there is nothing to browse or search."};
    case Missing::Miracle:
        // U+2066 opens a left-to-right isolate and U+2069 closes it, so the Latin name does not
        // disturb the order of the Arabic around it. The two must stay paired.
        return {"صفحات الاعجاز العلمي غير مثبتة (المجلد \u2066Ijaz\u2069 في مجلد البرنامج).",
                "The scientific miracle pages are not installed (the folder Ijaz in the program folder)."};
    case Missing::Stations:
        return {"لا توجد محطات اذاعة او تلفزيون مثبتة. يمكنك اضافة محطة بنفسك بمفتاح محطة جديدة.",
                "No radio or TV stations are installed. You can add a station yourself with New Station."};
    case Missing::Lectures:
        return {"لا توجد تسجيلات محاضرات مثبتة: قوائم الاسطوانتين الثانية والثالثة تعرض العناوين فقط.",
                "No lecture recordings are installed: the lists of CD2 and CD3 show the titles only."};
    case Missing::Videos:
        return {"لا توجد عروض فيديو مثبتة: القائمة تعرض العناوين فقط.",
                "No videos are installed: the list shows the titles only."};
    case Missing::Azkar:
        return {
            "تسجيلات الاذكار غير مثبتة (المجلد \u2066Azkar\u2069 في مجلد البرنامج)، فلن تسمع الاذكار.",
            "The azkar recordings are not installed (the folder Azkar in the program folder), so no azkar will play."};
    case Missing::Supplications:
        return {"تسجيلات الادعية غير مثبتة.", "The supplication recordings are not installed."};
    case Missing::Recitations:
        return {"لا توجد تلاوات مثبتة للقرآن الكريم (تسجيلات الآيات في \u2066HolyQuran.db\u2069 في مجلد البرنامج).",
                "No Quran recitations are installed (the verse recordings of HolyQuran.db in the program folder)."};
    case Missing::QuranPages:
        return {"صور صفحات المصحف غير مثبتة (\u2066QuranPic.db\u2069 في مجلد البرنامج)، فيعرض القارئ نص الآيات.",
                "The Quran's page pictures are not installed (QuranPic.db in the program folder), so the reader shows "
                "the verses' text."};
    case Missing::Dictionary:
        return {"القاموس غير مثبت (\u2066Stories.db\u2069 في مجلد البرنامج)، فلا تجد القواميس المدمجة اي كلمة.",
                "The dictionary is not installed (Stories.db in the program folder), so the built-in dictionaries find "
                "no words."};
    case Missing::Help:
        return {"صفحات المساعدة غير مثبتة (المجلد \u2066help\u2069 في بيانات البرنامج المثبتة).",
                "The help pages are not installed (the folder help of the program's installed data)."};
    case Missing::LecturesToCopy:
        return {"لا توجد في السواقة اسطوانة تحمل المحاضرات (المجلد \u2066Lectures\u2069 وفيه \u2066001-01-1.rm\u2069)، "
                "فلم ينسخ شيء. "
                "المحاضرات الموجودة على هذا الجهاز لا تحتاج الى نسخ: اختر مجلدها بمفتاح \u2066---\u2069 بجانب القائمة.",
                "No disc in a drive holds the lectures (the folder Lectures with 001-01-1.rm), so nothing was copied. "
                "Lectures already on this computer need no copy: choose their folder with the \"---\" button beside "
                "the box."};
    case Missing::VideosToCopy:
        return {"لا توجد في السواقة اسطوانة تحمل الافلام (المجلد \u2066Videos\u2069 وفيه \u2066001-01-1.rm\u2069)، فلم "
                "ينسخ شيء. "
                "الافلام الموجودة على هذا الجهاز لا تحتاج الى نسخ: اختر مجلدها بمفتاح \u2066---\u2069 بجانب القائمة.",
                "No disc in a drive holds the videos (the folder Videos with 001-01-1.rm), so nothing was copied. "
                "Videos already on this computer need no copy: choose their folder with the \"---\" button beside the "
                "box."};
    case Missing::FlashToCopy:
        return {
            "لا توجد في السواقة اسطوانة تحمل الفلاشات (المجلد \u2066Flash\u2069 وفيه \u2066Yarb.exe\u2069)، فلم ينسخ "
            "شيء. "
            "الفلاشات الموجودة على هذا الجهاز لا تحتاج الى نسخ: اختر مجلدها بمفتاح \u2066---\u2069 بجانب القائمة.",
            "No disc in a drive holds the flash presentations (the folder Flash with Yarb.exe), so nothing was copied. "
            "Flash presentations already on this computer need no copy: choose their folder with the \"---\" button "
            "beside the box."};
    case Missing::DiscFolder:
        return {"لا توجد في السواقة الاسطوانة الاولى التي تحمل هذا المجلد، فلا يوجد ما يفتح.",
                "No disc in a drive holds this folder of the first content disc, so there is nothing to open."};
    }
    // Reached only by a value that is none of the enumerators. Empty strings rather than null
    // pointers keep both members readable; the full notice then consists of a blank and the folder
    // line.
    return {"", ""};
}

// Latin words inside an Arabic sentence keep their own order (a left-to-right isolate); a section
// name of the README is kept on one line.
QString ltr(const QString &text) { return QChar(0x2066) + text + QChar(0x2069); }

// Where the user puts what is missing: the program folder, named as the file manager shows it.
QString readmeLine(bool arabic)
{
    const QString folder = QDir::toNativeSeparators(Platform::Paths::programFolder());
    // the marks keep the path's leading slash with the path where the text has no isolates
    return arabic
        ? QStringLiteral("ما تضيفه يوضع في مجلد البرنامج: %1").arg(ltr(QChar(0x200E) + folder + QChar(0x200E)))
        : QStringLiteral("What you add goes in the program folder: %1").arg(folder);
}

} // namespace

QString NotInstalledShort(Missing what, bool arabic)
{
    const Wording w = wording(what);
    return QString::fromUtf8(arabic ? w.arabic : w.english);
}

// A single blank joins the parts, because every sentence of the switch brings its own full stop.
QString NotInstalledText(Missing what, bool arabic)
{
    return NotInstalledShort(what, arabic) + u' ' + readmeLine(arabic);
}

// Only the short sentence is escaped here. The folder line goes in as WithFolderLink returns it,
// so that result has to be HTML already; escaping it again would show its tags as text.
QString NotInstalledPage(Missing what, bool arabic)
{
    const QString dir = arabic ? QStringLiteral("rtl") : QStringLiteral("ltr");
    // "%1" stands twice and takes the direction both times. The three values are passed in one arg
    // call, which fills the places in a single pass: a folder such as "/opt/a%2b" keeps its "%2",
    // where chained calls could take it for a place to fill.
    return QStringLiteral("<html><body bgcolor=#FEF4EB><p dir=%1 align=center><font color=green size=4>%2</font></p>"
                          "<p dir=%1 align=center>%3</p></body></html>")
        .arg(dir, NotInstalledShort(what, arabic).toHtmlEscaped(), WithFolderLink(readmeLine(arabic)));
}

// Packs are matched by their whole name, case-blind: "ATHKAR" gives the azkar notice, while
// "Athkar2" falls through to the general sentence, which shows the name as the caller wrote it.
QString NotInstalledPackText(const QString &pack, bool arabic)
{
    const auto is = [&](const char *name) { return pack.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Ijaz"))
        return NotInstalledText(Missing::Miracle, arabic);
    if (is("Athkar"))
        return NotInstalledText(Missing::Azkar, arabic);
    if (is("Doaa"))
        return NotInstalledText(Missing::Supplications, arabic);
    // The name is filled in before the folder line is appended, so a percent sign in the folder's
    // path is never read as a place to fill. In Arabic the name gets the same isolate as the Latin
    // words of the switch.
    return (arabic ? QStringLiteral("ملفات %1 غير مثبتة.").arg(ltr(pack))
                   : QStringLiteral("The files of %1 are not installed.").arg(pack))
        + u' ' + readmeLine(arabic);
}

// Leaves out the folder line of the other notices, because the key comes with the package and is
// not something the user adds to the program folder.
QString NoDownloadKeyText(bool arabic)
{
    if (arabic)
        return QStringLiteral(
            "لا يمكن التنزيل في هذا التثبيت: ينقصه مفتاح الصانعين الذي يتحقق به البرنامج مما ينزل، فلم "
            "يرسل اي طلب. يأتي المفتاح مع حزمة البرنامج؛ اطلبه ممن ثبّت لك البرنامج.");
    return QStringLiteral("Downloads are not possible in this installation: it lacks the makers' key with which the "
                          "program checks what it downloads, so nothing was sent. The key comes with the program's "
                          "package; ask whoever installed the program for it.");
}

// A literal of its own, not cut from the long text: it drops the clause about nothing being sent.
// A change of wording has to be made in both functions and both languages.
QString NoDownloadKeyShort(bool arabic)
{
    if (arabic)
        return QStringLiteral("لا يمكن التنزيل في هذا التثبيت: ينقصه مفتاح الصانعين الذي يتحقق به البرنامج مما ينزل.");
    return QStringLiteral("Downloads are not possible in this installation: it lacks the makers' key with which the "
                          "program checks what it downloads.");
}

} // namespace Common
