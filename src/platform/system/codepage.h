#pragma once
// The "ANSI" text of files and wire formats is the Arabic Windows code page, windows-1256.
#include <QByteArray>
#include <QString>

namespace Platform {

QByteArray toAnsi(const QString &text);    // characters without a 1256 form become '?'
QString fromAnsi(const QByteArray &bytes); // every byte has a meaning; never fails
// Any iconv code page; empty result and ok=false when the code page is unknown.
QByteArray encodeCodePage(const QString &text, const char *codePage, bool *ok = nullptr);
QString decodeCodePage(const QByteArray &bytes, const char *codePage, bool *ok = nullptr);

} // namespace Platform
