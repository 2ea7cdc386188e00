/*
 * Picks one fixed message by the caller's language flag, its two lines parted by CR LF in both.
 */
#include "core/helpers/sitenotice.h"

namespace Common {

QString SiteUnreachableText(bool arabic)
{
    return arabic
        ? QStringLiteral("تعذر الوصول الى موقع قورفي الان\r\nتحقق من الاتصال بالانترنت وحاول مرة اخرى لاحقا")
        : QStringLiteral(
            "The Qorvi-Bin-Tuvek Site cannot be reached now.\r\nCheck the Internet connection and try again later.");
}

} // namespace Common
