// Text files that arrive from the mirror: TIPS.txt (the tips of the day) and FixQorvi.txt (the
// revised Quran text, read field by field and split into verses once its signature holds).
#include "mainwindow/tips.h"
#include "quran/revisions.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList tips = MainWindow::ParseTips(text);
    MainWindow::RandomTipIndex(0.999, int(tips.size()));
    const QStringList fields = Quran::ReadFixFields(text);
    for (int i = 0; i < std::min<qsizetype>(fields.size(), 114); ++i) {
        QList<Quran::FieldVerse> verses;
        QString why;
        Quran::SplitField(fields[i], i + 1, verses, &why);
    }
    return 0;
}
