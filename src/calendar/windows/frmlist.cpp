#include "calendar/windows/frmlist.h"

#include "calendar/citytimetable.h"
#include "calendar/fixedtimes.h"
#include "calendar/timetableoutput.h"
#include "core/msgbox.h"
#include "core/common.h"
#include "core/log.h"
#include "core/runstep.h"
#include "core/windows/controls.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/moveform.h"
#include "core/windows/titlebuttons.h"
#include "core/windows/windowregistry.h"
#include "engine/citysetup/cityhost.h"
#include "engine/windows/frmcitysetup.h"
#include "platform/system/fonts.h"
#include "platform/system/paths.h"
#include "platform/system/savefile.h"
#include "platform/windows/twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <exception>

namespace {

QRect twips(double left, double top, double width, double height)
{
    return Platform::twipsRect(left, top, width, height);
}

void setBlueText(QWidget *w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, Qt::blue);
    pal.setColor(QPalette::ButtonText, Qt::blue);
    pal.setColor(QPalette::WindowText, Qt::blue);
    w->setPalette(pal);
}

// the title pictures in the window's blue skin

// A picker shows the timetable's entries and selection; nothing runs while it is filled.
void showPicker(QComboBox *box, const Picker &p)
{
    const QSignalBlocker quiet(box);
    Common::ShowItems(box, p.items);
    box->setCurrentIndex(p.ListIndex);
}

} // namespace

// The timetable's data over the program's databases, its city held in the window's own city
// window: the window is created the first time a city is read, which is after the load has set
// the pickers that its own load reads.
class frmList::Data : public CityTimetableData {
public:
    explicit Data(frmList &w) : w_(w) {}

    bool RefreshDB(const QString &country, const QString &city, CityLocation &frm1) override
    {
        w_.ensureCityWindow();
        return CityTimetableData::RefreshDB(country, city, frm1);
    }

    void ListingStarts() override
    {
        // a listing reads the city window as it stands: what the user changed there counts
        if (w_.frm1_ && store().lastLoad() == CitySetup::LoadResult::Loaded)
            CopyCity(store(), w_.list_->frm1);
        CityTimetableData::ListingStarts();
    }

private:
    frmList &w_;
};

frmList *frmList::instance() { return Common::windows().find<frmList>(); }

frmList *frmList::Open(const Common::ProgramState &state, FixedTimes::Host &host,
                       std::function<TimetableSettings()> settings)
{
    if (state.Closing)
        return nullptr;
    frmList *w = Common::windows().find<frmList>();
    if (!w) {
        w = new frmList(host, std::move(settings));
        Common::windows().keep(w);
    }
    Common::ShowForm(w);
    return w;
}

frmList::frmList(FixedTimes::Host &host, std::function<TimetableSettings()> settings, QWidget *parent)
    : SkinnedWindow({.name = QStringLiteral("frmList"),
                     .title = QStringLiteral("Rovuzu Times"),
                     .size = TwipsSize(WidthTwips, HeightTwips),
                     .deleteOnClose = true,
                     .rightToLeft = true},
                    parent),
      host_(host),
      settings_(settings ? std::move(settings) : [] { return TimetableSettings{}; })
{
    followHost([this] { return settings_().OpArabic; });
    if (!Common::windows().find<frmList>())
        Common::windows().keep<frmList>(this);

    data_ = std::make_unique<Data>(*this);
    list_ = std::make_unique<TimetableList>(*data_, [this] { return settings_(); });
    // the private city window reads its city from this window's two pickers
    const QPointer<frmList> self(this);
    CitySetup::setSourceNames(
        4, [self] { return self ? self->list_->cmbCountry1.Text() : QString(); },
        [self] { return self ? self->list_->cmbCity1.Text() : QString(); });

    build();
    Form_Load();
}

frmList::~frmList()
{
    Common::ForgetWindow(this);
    CitySetup::setSourceNames(4, {}, {});
    data_->useStore(nullptr);
    if (frm1_)
        frm1_->deleteLater();
}

void frmList::build()
{
    const Common::ControlLook fromRight = Common::RightToLeftLook();

    Platform::FontDesc captionFont;
    captionFont.name = QStringLiteral("Arial");
    captionFont.size = 12;
    captionFont.italic = true;
    addCaption(QStringLiteral("Rovuzu Times"), twips(480, 90, 2700, 360), Platform::toQFont(captionFont),
               Qt::AlignCenter);
    const int top = Platform::twipsToPixels(120);
    addTitleButtons(QRect(Platform::twipsToPixels(8880), top, 18, 18),
                    QRect(Platform::twipsToPixels(8520), top, 18, 18), Common::BlueTitleColors());
    setSkin(Common::CalendarSkin(30));

    // the pickers on the design's left, each with its label beside it
    cmbCountry1 = Common::MakeCombo(this, "cmbCountry1", twips(120, 600, 2400, 315), 16);
    setBlueText(cmbCountry1);
    Label1[0] =
        label(this, "Label1_0", twips(2580, 630, 840, 255), QStringLiteral("الدولة"), QStringLiteral("Country"));
    cmbCity1 = Common::MakeCombo(this, "cmbCity1", twips(120, 960, 2400, 315), 16);
    setBlueText(cmbCity1);
    Label1[2] = label(this, "Label1_2", twips(2580, 990, 840, 255), QStringLiteral("المدينة"), QStringLiteral("City"));

    cmdCity = Common::MakeButton(this, "cmdCity", twips(3480, 720, 900, 375), QStringLiteral("مدينة"),
                                 QStringLiteral("City"), fromRight);
    cmdExcel = Common::MakeButton(this, "cmdExcel", twips(4440, 720, 1020, 375), QStringLiteral("اكسل"),
                                  QStringLiteral("Excel"), fromRight);
    cmdPrint = Common::MakeButton(this, "cmdPrint", twips(5520, 720, 900, 375), QStringLiteral("اطبع"),
                                  QStringLiteral("Print"), fromRight);

    Combo1 = Common::MakeCombo(this, "Combo1", twips(6480, 600, 1860, 315), 16);
    setBlueText(Combo1);
    Label1[1] = label(this, "Label1_1", twips(8400, 630, 870, 255), QStringLiteral("الشهر"), QStringLiteral("Month"));
    txtYear = new QLineEdit(this);
    txtYear->setObjectName(QStringLiteral("txtYear"));
    txtYear->setGeometry(twips(7440, 960, 900, 315));
    txtYear->setAlignment(Qt::AlignCenter);
    setBlueText(txtYear);
    txtYear->installEventFilter(this);
    Label1[3] = label(this, "Label1_3", twips(8400, 990, 870, 255), QStringLiteral("السنة"), QStringLiteral("Year"));

    pList = new QTreeWidget(this);
    pList->setObjectName(QStringLiteral("pList"));
    pList->setGeometry(twips(120, 1360, 9135, 5655));
    pList->setRootIsDecorated(false);
    pList->setUniformRowHeights(true);
    pList->setAllColumnsShowFocus(true);
    pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pList->setColumnCount(7);
    // the design's Tahoma is narrower than its usual stand-in: with Arial's widths a Hijri date
    // and a marked time fit the design's column widths
    QFont listFont = font();
    listFont.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Amiri")});
    pList->setFont(listFont);
    // The columns run from the left in both languages, as the design lays them out: an Arabic
    // reader meets Fajer first at the right and the date last at the left; the language switch
    // changes the headers only.
    pList->setLayoutDirection(Qt::LeftToRight);
    struct Column {
        const char *arabic, *english;
        int widthTwips;
    };
    const Column columns[7] = {{"التاريخ", "Date", 1600}, {"العشاء", "Isha", 1200}, {"المغرب", "Maghrib", 1200},
                               {"العصر", "Asr", 1200},    {"الظهر", "Zuhr", 1200},  {"الشروق", "Sunrise", 1200},
                               {"الفجر", "Fajer", 1200}};
    QTreeWidgetItem *header = pList->headerItem();
    for (int i = 0; i < 7; ++i) {
        header->setText(i, QString::fromUtf8(columns[i].arabic));
        header->setData(i, Qt::UserRole, QString::fromUtf8(columns[i].english));
        header->setTextAlignment(i, i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        pList->setColumnWidth(i, Platform::twipsToPixels(columns[i].widthTwips));
    }
    pList->header()->setStretchLastSection(false);
    pList->header()->setSectionsMovable(false);

    connect(cmbCountry1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (showing_)
            return;
        list_->cmbCountry1.ListIndex = i;
        cmbCountry1_Click();
    });
    connect(cmbCity1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (showing_)
            return;
        list_->cmbCity1.ListIndex = i;
        cmbCity1_Click();
    });
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (showing_)
            return;
        list_->Combo1.ListIndex = i;
        Combo1_Click();
    });
    // a typed year counts once the box is left (or when anything else lists)
    connect(txtYear, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!showing_)
            list_->txtYear = text;
    });
    connect(cmdCity, &QPushButton::clicked, this, [this] { cmdCity_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
}

void frmList::Form_Load()
{
    loading_ = true;
    Common::RunStep("frmList", [this] {
        const QSignalBlocker quiet(cmbCountry1);
        cmbCountry1->clear();
        Combo1->setLayoutDirection(settings_().OpArabic ? Qt::RightToLeft : Qt::LeftToRight);
    });
    // the countries, the current city, the private city window, the current month listed
    Common::RunStep("frmList", [this] { list_->Form_Load(); });
    Common::RunStep("frmList", [this] { showModel(); });
    Common::RunStep("frmList", [this] { Common::ApplyUserFonts(this, true); });
    loading_ = false;
}

frmCitySetup *frmList::ensureCityWindow()
{
    if (!frm1_) {
        auto *w = new frmCitySetup(4); // its load reads this window's pickers
        frm1_ = w;
        data_->useStore(&w->store);
        Common::HideForm(w);
    }
    return frm1_;
}

void frmList::showModel()
{
    showing_ = true;
    showPicker(cmbCountry1, list_->cmbCountry1);
    showPicker(cmbCity1, list_->cmbCity1);
    showPicker(Combo1, list_->Combo1);
    if (txtYear->text() != list_->txtYear)
        txtYear->setText(list_->txtYear);

    pList->setUpdatesEnabled(false);
    pList->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(list_->pList.size());
    for (const TimetableRow &r : list_->pList) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, r.Text);
        item->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
        for (int i = 1; i <= 6; ++i) {
            item->setText(i, r.SubItems[i]);
            item->setTextAlignment(i, Qt::AlignCenter);
        }
        rows << item;
    }
    pList->addTopLevelItems(rows);
    pList->setUpdatesEnabled(true);
    showing_ = false;
}

bool frmList::ListMonth()
{
    const bool ok = list_->ListMonth();
    showModel();
    return ok;
}

void frmList::cmbCountry1_Click()
{
    list_->cmbCountry1_Click();
    showModel();
}

void frmList::cmbCity1_Click()
{
    list_->cmbCity1_Click();
    showModel();
}

void frmList::Combo1_Click()
{
    list_->Combo1_Click();
    showModel();
}

void frmList::txtYear_LostFocus()
{
    list_->txtYear = txtYear->text();
    list_->txtYear_LostFocus();
    showModel();
}

void frmList::cmdCity_Click()
{
    Common::RunStep("frmList", [this] {
        frmCitySetup *city = ensureCityWindow();
        city->store.frmSource = 4;
        Common::ShowForm(city);
        city->store.RefreshDB(); // shows itself through the store's change notice
    });
}

void frmList::cmdExcel_Click()
{
    const QString out = Platform::Paths::inProgram(QStringLiteral("Times.xls"));
    QString error;
    if (!TimetableOutput::ExportWorkbook(Platform::Paths::inProgram(QStringLiteral("Database.xls")), out, list_->pList,
                                         list_->Combo1.ListIndex + 1, error))
        Common::ShowMsgBox(error, 0, QString());
    // the desktop opens whatever workbook there is; a failed export left the earlier one whole
    if (QFileInfo::exists(out))
        host_.openFile(out);
}

void frmList::cmdPrint_Click()
{
    QStringList headers;
    for (int i = 0; i < pList->columnCount(); ++i)
        headers << pList->headerItem()->text(i);
    const bool arabic = settings_().OpArabic;
    const QList<TimetableOutput::PrintCell> cells =
        TimetableOutput::PrintCells(headers, list_->pList, arabic, list_->cmbCountry1.Text(), list_->cmbCity1.Text(),
                                    list_->Combo1.Text(), list_->txtYear);
    QString error;
    // a PDF is printed beside its file and takes its place only when whole
    Platform::WrittenBeside pdf(printFile);
    {
        QPrinter printer(QPrinter::HighResolution);
        if (!printFile.isEmpty()) {
            if (pdf.open()) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(pdf.temporaryPath());
            } else {
                error = Platform::writeFailureText(printFile, pdf.error(), arabic);
            }
        } else if (QPrinterInfo::defaultPrinter().isNull()) {
            error = settings_().OpArabic ? QStringLiteral("لا توجد طابعة") : QStringLiteral("No printer is set up");
        } else {
            printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
        }
        QPainter p;
        if (error.isEmpty() && !p.begin(&printer))
            error =
                settings_().OpArabic ? QStringLiteral("تعذرت الطباعة") : QStringLiteral("The printer cannot be used");
        if (error.isEmpty()) {
            // every character the same width, so the columns stand under their headers
            QFont mono(QStringLiteral("Courier New"), 10);
            mono.setFamilies(
                {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
            mono.setStyleHint(QFont::Monospace);
            p.setFont(mono);
            const QFontMetrics fm(p.font(), &printer);
            const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
            // each text at its place on the fixed-width grid, drawn on its own: a header never
            // leaves its column, whatever the direction of its words; a page too narrow for the
            // table gets it smaller, inside the margins
            const qreal cw = fm.horizontalAdvance(QLatin1Char('0'));
            QList<TimetableOutput::PrintCell> byLine = cells;
            std::stable_sort(byLine.begin(), byLine.end(),
                             [](const auto &a, const auto &b) { return a.line < b.line; });
            // where each text begins as the font draws it (a text of another script than the
            // fixed-width font's may be wider than its characters on the grid)
            const auto leftOf = [&](const TimetableOutput::PrintCell &c) {
                return c.alignRight ? (c.start + c.width) * cw - fm.horizontalAdvance(c.text) : c.start * cw;
            };
            qreal minLeft = 0, maxRight = 0;
            for (const TimetableOutput::PrintCell &c : byLine) {
                minLeft = std::min(minLeft, leftOf(c));
                maxRight = std::max(maxRight, leftOf(c) + fm.horizontalAdvance(c.text));
            }
            const qreal wide = maxRight - minLeft;
            const qreal scale = wide > page.width() ? page.width() / wide : 1.0;
            p.scale(scale, scale);
            const qreal pageHeight = page.height() / scale;
            // English from the left margin, Arabic against the right one
            const qreal shift = arabic ? page.width() / scale - maxRight : -minLeft;
            int firstLine = 0;
            for (const TimetableOutput::PrintCell &c : std::as_const(byLine)) {
                qreal y = (c.line - firstLine) * fm.lineSpacing() + fm.ascent();
                if (y + fm.descent() > pageHeight) {
                    printer.newPage();
                    firstLine = c.line;
                    y = fm.ascent();
                }
                p.drawText(QPointF(shift + leftOf(c), y), c.text);
            }
            if (!p.end())
                error = QStringLiteral("The document could not be finished");
        }
    }
    if (error.isEmpty() && !printFile.isEmpty() && !pdf.commit(Platform::isWholePdf))
        error = Platform::writeFailureText(printFile, pdf.error(), arabic);
    if (!error.isEmpty()) {
        Common::ShowMsgBox(QStringLiteral("PRINT Times:") + error, 0, QString());
        return;
    }
    Common::ShowMsgBox(QStringLiteral("Printed Successfully"), 0, QString());
}

void frmList::FillMonthNames()
{
    Common::RunStep("frmList", [this] { list_->FillMonthNames(); });
    showModel();
}

void frmList::Form_Paint()
{
    const QString before = Common::FormTag(this);
    Common::RunStep("frmList", [this] {
        if (!isMinimized())
            switchLanguage();
    });
    // the month names follow the language, and the current month is listed again
    if (Common::FormTag(this) != before)
        FillMonthNames();
}

void frmList::Form_Resize()
{
    if (!isMinimized())
        FillMonthNames();
}

void frmList::closeEvent(QCloseEvent *e)
{
    // unloaded with its city window: the next opening loads both afresh
    Common::ForgetWindow(this);
    CitySetup::CityUnloadSource = 4;
    data_->useStore(nullptr);
    if (frm1_) {
        // later: the program's end may be closing every window from a list that holds this one
        frm1_->close();
        frm1_->deleteLater();
        frm1_ = nullptr;
    }
    Common::RestartHideTimer();
    e->accept();
}

void frmList::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // the first display lists the current month; a restore from minimised does it in changeEvent
    if (!shownOnce_) {
        shownOnce_ = true;
        Form_Resize();
    }
    queueFormPaint();
}

void frmList::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) {
        const auto *sc = static_cast<QWindowStateChangeEvent *>(e);
        if ((sc->oldState() & Qt::WindowMinimized) && !isMinimized() && shownOnce_)
            Form_Resize();
    }
}

bool frmList::eventFilter(QObject *o, QEvent *e)
{
    if (SkinnedWindow::eventFilter(o, e))
        return true;
    if (o == txtYear && e->type() == QEvent::FocusOut) {
        if (!loading_)
            txtYear_LostFocus();
    }
    return QWidget::eventFilter(o, e);
}
