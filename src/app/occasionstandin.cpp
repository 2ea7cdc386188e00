/*
 * Builds the list of Hijri-dated occasions from a constant table inside the function. Each row
 * pairs a date code with an Arabic and an English name, and the code reads as month times 100 plus
 * day. The rows stand in rising code order, and the list is filled front to back, so it keeps that
 * order.
 */
#include "app/occasionstandin.h"

namespace App {

// Returns a fresh list by value on each call, so a caller may sort or change its copy without
// touching the table.
QList<Calendar::Occasion> StandInOccasions()
{
    // The month is code / 100 and the day code % 100: 1209 gives month 12, day 9, the day of
    // Arafeh, and 101 gives month 1, day 1. Twelve months of at most 30 days end at 1230, well
    // inside 16 bits.
    struct Row {
        std::int16_t code;
        const char16_t *arabic, *english;
    };
    // No code occurs twice, but an event can stand under two dates, such as Khandaq at 1003 and
    // 1012, so the code and not the name tells rows apart.
    static const Row rows[] = {
        {101, u"راس السنة الهجرية", u"Hijri New Year"},
        {109, u"يوم تاسوعاء", u"Tasooaa"},
        {110, u"يوم عاشوراء", u"Ashora"},
        {113, u"غزوة خيبر", u"Khayber Battle"},
        {115, u"معركة القادسية", u"Qadesyeh Battle"},
        {204, u"غزوة الرجيع", u"Rajeea Battle"},
        {213, u"فتح جزيرة رودوس", u"Open Of Rodos Island"},
        {221, u"فتح المدائن", u"Open Of Mada'in"},
        {301, u"هجرة النبي (ص) الى المدينة المنورة", u"Imgration to Madineh"},
        {302, u"غزوة دومة الجندل", u"Domeh Jandal Battle"},
        {309, u"غزوة بني النضير", u"Bani Nadeer Battle"},
        {312, u"ذكرى المولد النبوي الشريف", u"Prophet Birth"},
        {320, u"فتح بيت المقدس", u"Open Of Jerusalem"},
        {414, u"فتح طاكاجستان", u"Open Of Takajistan"},
        {425, u"معركة حطين", u"Hiteen Battle"},
        {504, u"غزوة ذات الرقاع", u"That Riqaa Battle"},
        {505, u"غزوة مؤتة", u"Moata Battle"},
        {510, u"واقعة الجمل عام 36 هـ", u"Al Jamal Battle"},
        {520, u"فتح القسطنطينية", u"Open Of Qustantineieh"},
        {528, u"معركة اجنادين", u"Ajnadeen Battle"},
        {627, u"معركة اليرموك", u"Yarmouk Battle"},
        {628, u"سرية ذات السلاسل", u"That El Salasel"},
        {710, u"غزوة تبوك", u"Tabouk Battle"},
        {715, u"فتح دمشق", u"Open Of Damascus"},
        {724, u" فتح خيبر عام 7 هـ", u"Khayber Open"},
        {727, u"الاسراء و المعراج عام 12 للبعثة", u"Isra & Miaraj"},
        {803, u"غزوة بني المصطلق", u"bani Mustalaq Battle"},
        {812, u"معركة الجسر", u"Bridgle Battle"},
        {901, u"اول رمضان", u"First of Ramadan"},
        {911, u"معركة البويب", u"Boueeb battle"},
        {912, u"المؤاخاة بين المهاجرين و الأنصار عام 1هـ", u"Brothership Mohajereen/Ansar"},
        {916, u"فتح عمورية", u"Open Of Ammoryeh"},
        {917, u"معركة بدر الكبرى عام 2 هـ", u"Badr Battle"},
        {920, u"فتح مكة عام 8 هـ", u"Open Mecca"},
        {925, u"معركة عين جالوت", u"Ein Jaloot Battle"},
        {926, u"ليلة القدر", u"Qadir Night"},
        {1001, u"عيد الفطر السعيد", u"Eid El Fiter"},
        {1003, u"غزوة الخندق عام 5 هـ", u"Khandaq Invasion"},
        {1010, u"معركة حنين", u"Hunaien Battle"},
        {1012, u"غزوة الخندق", u"Khandaq Battle"},
        {1015, u"استشهاد حمزة بن عبد المطلب عم النبي (ص) في غزوة احد عام 3 هـ", u"Ohud Battle"},
        {1101, u"صـلح الحـديـبـيّـة عام 6 هـ", u"Hudaybeyeh Peace"},
        {1118, u"غزوة بني قريضة", u"Bani Quraidey Battle"},
        {1119, u"فتح حمص", u"Open Of Hims"},
        {1126, u"صلح الحديبية", u"Hodaybieyh Peace"},
        {1203, u"دخول النبي (ص) مكة للحج عام 10 هـ", u"Prophet Enter Mecca for Haj"},
        {1208, u"يوم التروية", u"Tarwiah Day"},
        {1209, u"يوم عرفة", u"Arafeh Day"},
        {1210, u"عيد الاضحى المبارك", u"Eid Adha Mubarak"},
        {1212, u"بيعة العقبة الكبرى", u"Big Aqabah Homage"},
        {1214, u"حادثة انشقاق القمر عام 5 قبل الهجرة", u"Moon Cleavage Incident"},
        {1218, u"استشهاد الخليفة عثمان بن عفان عام 34 هـ", u"Martyrdom of Caliph Othman bin Affan, 34 AH"},
    };
    QList<Calendar::Occasion> list;
    // fromUtf16 gets no length, so it reads up to the terminating zero of each literal and copies
    // the text.
    for (const Row &r : rows)
        list.append({r.code, QString::fromUtf16(r.arabic), QString::fromUtf16(r.english)});
    return list;
}

} // namespace App
