/*
 * Supplies the tips in two languages and steps through a list of them in a circle. The lists are
 * rebuilt at each call, and a TipList keeps only its tips and the index of the current one, where
 * -1 means none shown yet. randomStart sets that index without returning a tip, so the first text
 * comes from a following next or prev.
 */
#include "media/tips.h"

#include "platform/numbers/numbers.h"

namespace Media {

QStringList EnglishTips()
{
    // Neighbouring literals without a comma between them join into one tip, so a comma lost
    // between two entries would merge them and shorten the list.
    return {
        QStringLiteral("You can set sound level of Qorvi seperately from system sound, system sound will be recovered "
                       "after Qorvi finishes"),
        QStringLiteral("You can control Mosque pictures view speed by using the ruler above them"),
        QStringLiteral("Wrong GMT,  Regional settings, or daylight time may affect prayer times by one hour or more"),
        QStringLiteral("You can get Islamic occasions dates from main screen"),
        QStringLiteral("You can add books, stories, stations and other content yourself: the README says how, under "
                       "\"Adding content\""),
        QStringLiteral("You can Manually edit Rovuzu times from the Data Screen"),
        QStringLiteral("You can add a radio or TV station yourself with New Station in the radio window"),
        QStringLiteral("You can use the Personal Memo in the Calendar window"),
        QStringLiteral("You can point the content locations of the Setup Screen at the folders that hold your lectures "
                       "and videos"),
        QStringLiteral("You can right click on Mecca icon to bring the popup menu"),
        QStringLiteral("You can listen to Prays && Azkar while working on your computer"),
        QStringLiteral(
            "You can hear the chosen muezzin beforehand with the Athan button beside him in the Setup Screen"),
        QStringLiteral("You can add new city and get its coordinates easily, all what you need is connection to the "
                       "internet and go to CitySetup screen, give first letters of the city name and press Search"),
    };
}

// The order differs from the English list: the calendar memo is fifth here and eighth there, so an
// index kept from one language points at another tip in the other. The direction isolates U+2066
// and U+2069 keep the Latin words left to right inside the Arabic sentence, and U+00A0 keeps the
// two words of the section title on one line.
QStringList ArabicTips()
{
    return {
        QStringLiteral(
            "يمكن ضبط صوت قورفي بشكل مستقل عن مستوى صوت الجهاز باستخدام المسطرة المدرجة في الشاشة الرئيسية ، بحيث يتم "
            "رفع او تخفيض صوت الجهاز عند الاذان او تلاوة القران ومن ثم اعادة الصوت لما كان عليه بعد الانتهاء"),
        QStringLiteral("يمكن التحكم بسرعة عرض صور المساجد باستخدام المسطرة المدرجة اعلى الصور"),
        QStringLiteral(
            "ضبط الاعدادات الاقليمية ومنطقة السكن والتوقيت الصيفي قد تغير مواعيد اوقات الصلاة بفارق ساعة او اكثر"),
        QStringLiteral("يمكن معرفة تواريخ المناسبات الاسلامية بالنقر عليها في الصفحة الاولى"),
        QStringLiteral("يمكن استخدام المفكرة المتقدمة الموجودة في صفحة التقويم الهجري"),
        QStringLiteral("يمكنك اضافة الكتب والقصص والمحطات وغيرها بنفسك، ويشرح ملف \u2066README\u2069 كيف في قسم "
                       "«\u2066Adding\u00A0content\u2069»"),
        QStringLiteral("يمكن تعديل اوقات الصلاة يدويا وذلك بالدخول لصفحة البيانات في الشاشة الرئيسية"),
        QStringLiteral("يمكنك اضافة محطة اذاعة او تلفزيون بنفسك بمفتاح محطة جديدة في نافذة الاذاعة"),
        QStringLiteral(
            "يمكن توجيه مواقع المحتوى في شاشة الاعدادات الى المجلدات التي تحمل المحاضرات والافلام على جهازك"),
        QStringLiteral("يمكن النقر بزر الفأر الايمن على ايقونة قورفي لاظهار القائمة السريعة"),
        QStringLiteral("يمكن الاستماع الى اذكار صوتية اثناء العمل على الجهاز، لتفعيلها ضع الوقت المطلوب في صفحة  "
                       "الخيارات قسم الصوت"),
        QStringLiteral("تستطيع سماع المؤذن الذي اخترته مسبقا بمفتاح «اذان» بجانبه في صفحة الخيارات"),
        QStringLiteral("يمكن اضافة مدينة جديدة ومعرفة احداثياتها بسهولة وذلك بالضغط على مفتاح بحث في نافذة اعدادت "
                       "المدينة بعد ادخال الاحرف الاولى لاسم المدينة، هذا ويجب توفر وصلة للانترنت"),
    };
}

void TipList::randomStart(double r)
{
    // With 13 tips, r = 0.25 gives 3.25, rounded to index 3, and next then shows index 4. With r =
    // 0.97 the product 12.61 rounds to 13, one past the end, so the index becomes -1 and next
    // begins at the first tip. An empty list ends at -1 as well.
    const int p = int(Common::RoundHalfEven(r * tips_.size()));
    index = p >= 0 && p < tips_.size() ? p : -1;
}

QString TipList::next()
{
    if (tips_.isEmpty())
        return {};
    // From -1 this steps to 0, and from the last tip it wraps round to 0.
    index = index + 1 >= tips_.size() ? 0 : index + 1;
    return tips_[index];
}

QString TipList::prev()
{
    if (tips_.isEmpty())
        return {};
    // Both 0 and -1 lead to the last tip, so going back works before any tip was shown.
    index = index <= 0 ? int(tips_.size()) - 1 : index - 1;
    return tips_[index];
}

} // namespace Media
