#pragma once
// What a command that needs the program's site says when the site does not answer.
#include <QString>

namespace Common {

// "The site cannot be reached ..." in the interface language.
QString SiteUnreachableText(bool arabic);

} // namespace Common
