/*
 * Fills the table with a heading and then the occasions, each an Arabic and an English name under
 * a numeric code. LoadOccasions passes its literals one by one through AddOccasion, which appends
 * them as they come. Nothing here sorts, looks for duplicates or empties the list first, so the
 * ascending order rests on the order of the calls, and a second load would append the 53 entries
 * again.
 */
#include "core/occasions.h"

void OccasionTable::AddOccasion(std::int16_t code, const QString &arabicName, const QString &englishName)
{
    occasions_.append({code, arabicName, englishName});
}

void OccasionTable::LoadOccasions()
{
    // Takes plain int codes and UTF-16 literals to keep the rows short. The cast to 16 bits loses
    // nothing, the largest code being 1218; fromUtf16 gets no length, so it reads up to the
    // literal's closing zero and copies the text.
    const auto add = [this](int code, const char16_t *ar, const char16_t *en) {
        AddOccasion(std::int16_t(code), QString::fromUtf16(ar), QString::fromUtf16(en));
    };
    // Code 0 can match no date, since the earliest, month 1 day 1, gives 101. This row has to stay
    // first to keep index 0.
    add(0, u"مناسبات اسلامية", u"Islamic Occasions");
    add(101, u"راس السنة الهجرية", u"Hijri New Year");
    add(109, u"يوم تاسوعاء", u"Tasooaa");
    add(110, u"يوم عاشوراء", u"Ashora");
    add(113, u"غزوة خيبر", u"Khayber Battle");
    add(115, u"معركة القادسية", u"Qadesyeh Battle");
    add(204, u"غزوة الرجيع", u"Rajeea Battle");
    add(213, u"فتح جزيرة رودوس", u"Open Of Rodos Island");
    add(221, u"فتح المدائن", u"Open Of Mada'in");
    add(301, u"هجرة النبي (ص) الى المدينة المنورة", u"Imgration to Madineh");
    add(302, u"غزوة دومة الجندل", u"Domeh Jandal Battle");
    add(309, u"غزوة بني النضير", u"Bani Nadeer Battle");
    add(312, u"ذكرى المولد النبوي الشريف", u"Prophet Birth");
    add(320, u"فتح بيت المقدس", u"Open Of Jerusalem");
    add(414, u"فتح طاكاجستان", u"Open Of Takajistan");
    add(425, u"معركة حطين", u"Hiteen Battle");
    add(504, u"غزوة ذات الرقاع", u"That Riqaa Battle");
    add(505, u"غزوة مؤتة", u"Moata Battle");
    add(510, u"واقعة الجمل عام 36 هـ", u"Al Jamal Battle");
    add(520, u"فتح القسطنطينية", u"Open Of Qustantineieh");
    add(528, u"معركة اجنادين", u"Ajnadeen Battle");
    add(627, u"معركة اليرموك", u"Yarmouk Battle");
    add(628, u"سرية ذات السلاسل", u"That El Salasel");
    add(710, u"غزوة تبوك", u"Tabouk Battle");
    add(715, u"فتح دمشق", u"Open Of Damascus");
    add(724, u" فتح خيبر عام 7 هـ", u"Khayber Open");
    add(727, u"الاسراء و المعراج عام 12 للبعثة", u"Isra & Miaraj");
    add(803, u"غزوة بني المصطلق", u"bani Mustalaq Battle");
    add(812, u"معركة الجسر", u"Bridgle Battle");
    add(901, u"اول رمضان", u"First of Ramadan");
    add(911, u"معركة البويب", u"Boueeb battle");
    add(912, u"المؤاخاة بين المهاجرين و الأنصار عام 1هـ", u"Brothership Mohajereen/Ansar");
    add(916, u"فتح عمورية", u"Open Of Ammoryeh");
    add(917, u"معركة بدر الكبرى عام 2 هـ", u"Badr Battle");
    add(920, u"فتح مكة عام 8 هـ", u"Open Mecca");
    add(925, u"معركة عين جالوت", u"Ein Jaloot Battle");
    add(926, u"ليلة القدر", u"Qadir Night");
    add(1001, u"عيد الفطر السعيد", u"Eid El Fiter");
    add(1003, u"غزوة الخندق عام 5 هـ", u"Khandaq Invasion");
    add(1010, u"معركة حنين", u"Hunaien Battle");
    add(1012, u"غزوة الخندق", u"Khandaq Battle");
    add(1015, u"غزوة أحد واستشهاد حمزة بن عبد المطلب عام 3 هـ", u"Ohud Battle");
    add(1101, u"صـلح الحـديـبـيّـة عام 6 هـ", u"Hudaybeyeh Peace");
    add(1118, u"غزوة بني قريضة", u"Bani Quraidey Battle");
    add(1119, u"فتح حمص", u"Open Of Hims");
    add(1126, u"صلح الحديبية", u"Hodaybieyh Peace");
    add(1203, u"دخول النبي (ص) مكة للحج عام 10 هـ", u"Prophet Enter Mecca for Haj");
    add(1208, u"يوم التروية", u"Tarwiah Day");
    add(1209, u"يوم عرفة", u"Arafeh Day");
    // Month 12, day 10: 12 * 100 + 10 = 1210. A new row belongs between its neighbours by code, as
    // this one stands between 1209 and 1212.
    add(1210, u"عيد الاضحى المبارك", u"Eid Adha Mubarak");
    add(1212, u"بيعة العقبة الكبرى", u"Big Aqabah Homage");
    add(1214, u"حادثة انشقاق القمر عام 5 قبل الهجرة", u"Moon Cleavage Incident");
    add(1218, u"استشهاد الخليفة الثالث عثمان بن عفان عام 34 هـ", u"Martyrdom of the Third Caliph Othman");
}
