/*
 * Builds the caller-ID window in code and ties its widgets to the CidModel it is given. A user's
 * edit runs from a widget signal into a model field, often followed by SaveOptions; the model
 * answers through its changed signal, on which Refresh copies the fields back into the widgets.
 * The flag refreshing_ is set during that copying so that handlers it triggers do not write to the
 * model. The phone book stays outside Refresh: found rows live in the tree, a click splits one
 * into the entry boxes, and model_.EntryID carries the chosen entry, or -1 for a new one.
 */
#include "callerid/windows/frmcid.h"

#include "callerid/cid.h"
#include "callerid/windows/frmresponse.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/mbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>

namespace CallerId {

namespace {
// Asked at each call instead of stored, so a question box uses the language in force when it
// opens.
bool Arabic() { return Common::CurrentInterface().OpArabic; }
} // namespace

// The order matters: build creates the widgets that Refresh fills without testing for null. The
// model is held by reference, so it must outlive the window.
frmCID::frmCID(CidModel &model, QWidget *parent)
    : SkinnedWindow(QStringLiteral("frmCID"), QStringLiteral("Caller ID"), 780, 580, parent), model_(model)
{
    build();
    connect(&model_, &CidModel::changed, this, &frmCID::Refresh);
    connect(&model_, &CidModel::responseReady, this, [this] {
        // response_ is a QPointer and turns null when the closed window deletes itself, so the
        // next answer creates a new one. It gets no parent and is therefore not destroyed together
        // with this window.
        if (!response_) {
            response_ = new frmResponse(model_);
            response_->setAttribute(Qt::WA_DeleteOnClose);
        }
        // Needed for a window that is already open, since frmResponse does not follow the model by
        // itself.
        response_->Refresh();
        Common::ShowForm(response_);
    });
    // Qt keeps override cursors on a stack, so each true needs one matching false before the
    // former pointer returns.
    connect(&model_, &CidModel::busyChanged, this, [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    Refresh();
    Common::ApplyUserFonts(this, true);
    Common::InstallLanguageSwitch(this);
}

// Group boxes are placed in window coordinates and their contents in coordinates of the box, so
// moving a box moves all it holds. The handlers that write to the model are connected at the end,
// after the widgets have their first contents.
void frmCID::build()
{
    // designed in Arabic: the title keeps its English in its tag
    fCaption->setText(QStringLiteral("كاشف الرقم"));
    fCaption->setProperty("Tag", QStringLiteral("Caller ID"));
    // ---- phone book ----
    QGroupBox *book = frame(QStringLiteral("Frame1"), QRect(8, 28, 380, 340), QStringLiteral("دليل الهاتف"),
                            QStringLiteral("Phone Book"));
    label(book, QStringLiteral("lblTel"), QRect(282, 22, 90, 22), QStringLiteral("رقم الهاتف"),
          QStringLiteral("Tel. Number"));
    txtPhoneCountry = textBox(book, QStringLiteral("txtPhoneCountry"), QRect(228, 22, 50, 22));
    txtPhoneArea = textBox(book, QStringLiteral("txtPhoneArea"), QRect(174, 22, 50, 22));
    txtPhoneNo = textBox(book, QStringLiteral("txtPhoneNo"), QRect(10, 22, 160, 22));
    for (QLineEdit *t : {txtPhoneCountry, txtPhoneArea, txtPhoneNo})
        t->setAlignment(Qt::AlignCenter);
    label(book, QStringLiteral("lblName"), QRect(282, 50, 90, 22), QStringLiteral("الاسم"), QStringLiteral("Name"));
    txtName = textBox(book, QStringLiteral("txtName"), QRect(10, 50, 268, 22));
    Common::SetRightToLeft(txtName, true);
    txtName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbSearch = new QComboBox(book);
    cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    cmbSearch->setGeometry(QRect(200, 80, 172, 24));
    // modesLanguage_ is still empty here, so it matches neither language and the list is filled.
    fillSearchModes();
    cmdSearch = button(book, QStringLiteral("cmdSearch"), QRect(104, 80, 90, 24), QStringLiteral("بحث"),
                       QStringLiteral("Search"));
    cmdSearch->setDefault(true);
    cmdNew =
        button(book, QStringLiteral("cmdNew"), QRect(10, 80, 90, 24), QStringLiteral("جديد"), QStringLiteral("New"));
    cmdUpdate = button(book, QStringLiteral("cmdUpdate"), QRect(200, 108, 172, 24), QStringLiteral("تحديث"),
                       QStringLiteral("Update"));
    cmdDelete = button(book, QStringLiteral("cmdDelete"), QRect(10, 108, 184, 24), QStringLiteral("الغاء"),
                       QStringLiteral("Delete"));
    lvPhones = new QTreeWidget(book);
    lvPhones->setObjectName(QStringLiteral("lvPhones"));
    lvPhones->setGeometry(QRect(10, 140, 362, 192));
    lvPhones->setRootIsDecorated(false);
    // Columns 0, 3 and 4 are hidden storage for the raw number, PhoneInfo and ID; columns 1 and 2
    // show the formatted number and the name. listEntry writes and lvPhones_Click reads by these
    // indexes, so a change of order must be made in all three places.
    lvPhones->setColumnCount(5);
    const QStringList arabicHeads = {QStringLiteral("Number"), QStringLiteral("الرقم"), QStringLiteral("الاسم"),
                                     QStringLiteral("PhoneInfo"), QStringLiteral("ID")};
    const QStringList englishHeads = {QStringLiteral("Number"), QStringLiteral("Number"), QStringLiteral("Name"),
                                      QStringLiteral("PhoneInfo"), QStringLiteral("ID")};
    lvPhones->setHeaderLabels(arabicHeads);
    // The English heading travels with each column as item data, beside the Arabic text on show.
    for (int i = 0; i < 5; ++i)
        lvPhones->headerItem()->setData(i, Qt::UserRole, englishHeads[i]);
    lvPhones->setColumnWidth(1, 150);
    lvPhones->setColumnWidth(2, 200);
    for (int hidden : {0, 3, 4})
        lvPhones->setColumnHidden(hidden, true);
    // a click on a column sorts by it, the next click the other way round
    lvPhones->header()->setSectionsClickable(true);
    lvPhones->header()->setSortIndicatorShown(true);
    // The last column and order are kept as properties of the tree. A first click on column 2
    // finds another column stored and sorts ascending, a second finds 2 and ascending and sorts
    // descending, a third ascends again. An unset property reads as 0, which is a hidden column
    // and cannot be clicked. Sorting happens once per click, so rows added later go to the end.
    connect(lvPhones->header(), &QHeaderView::sectionClicked, this, [this](int col) {
        const Qt::SortOrder order = lvPhones->property("SortColumn").toInt() == col
                && lvPhones->property("SortOrder").toInt() == Qt::AscendingOrder
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
        lvPhones->setProperty("SortColumn", col);
        lvPhones->setProperty("SortOrder", int(order));
        lvPhones->sortItems(col, order);
    });

    // ---- caller ID settings and the line ----
    QGroupBox *cid = frame(QStringLiteral("Frame2"), QRect(396, 28, 376, 340), QStringLiteral("كاشف الرقم"),
                           QStringLiteral("Caller ID"));
    label(cid, QStringLiteral("lblCountry"), QRect(300, 22, 68, 22), QStringLiteral("الدولة"),
          QStringLiteral("Country"));
    txtCountry = textBox(cid, QStringLiteral("txtCountry"), QRect(240, 22, 56, 22));
    label(cid, QStringLiteral("lblArea"), QRect(150, 22, 84, 22), QStringLiteral("المنطقة"), QStringLiteral("Area"));
    txtArea = textBox(cid, QStringLiteral("txtArea"), QRect(90, 22, 56, 22));
    txtArea->setToolTip(QStringLiteral("Leave blank if incoming number includes your area code"));
    label(cid, QStringLiteral("lblAreas"), QRect(280, 50, 88, 22), QStringLiteral("ارقام المناطق"),
          QStringLiteral("Area Codes"));
    txtAreas = textBox(cid, QStringLiteral("txtAreas"), QRect(8, 50, 268, 22));
    txtAreas->setToolTip(QStringLiteral("Put all area(city) calling codes within your country seperated by commas"));
    for (QLineEdit *t : {txtCountry, txtArea, txtAreas})
        t->setAlignment(Qt::AlignCenter);

    opTAPI = option(cid, QStringLiteral("opTAPI"), QRect(250, 80, 118, 22), QStringLiteral("TAPI  (مشترك)"),
                    QStringLiteral("TAPI (Shared)"));
    opModem = option(cid, QStringLiteral("opModem"), QRect(140, 80, 106, 22), QStringLiteral("مباشر"),
                     QStringLiteral("Direct"));
    OpCAPI =
        option(cid, QStringLiteral("OpCAPI"), QRect(40, 80, 96, 22), QStringLiteral("CAPI"), QStringLiteral("CAPI"));

    label(cid, QStringLiteral("lblModem"), QRect(300, 110, 68, 22), QStringLiteral("موديم"), QStringLiteral("Modem"));
    cboLineSel = new QComboBox(cid);
    cboLineSel->setObjectName(QStringLiteral("cboLineSel"));
    cboLineSel->setGeometry(QRect(56, 110, 240, 24));
    picIcon = new QLabel(cid);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setGeometry(QRect(8, 104, 44, 44));
    picIcon->setProperty("Marker", QStringLiteral("$"));

    label(cid, QStringLiteral("lblCOM"), QRect(280, 152, 88, 22), QStringLiteral("مخرج"), QStringLiteral("port"));
    cmbCOM = new QComboBox(cid);
    cmbCOM->setObjectName(QStringLiteral("cmbCOM"));
    cmbCOM->setGeometry(QRect(56, 152, 220, 24));
    cmbCOM->setEditable(true); // a device not listed can be typed
    label(cid, QStringLiteral("lblCID"), QRect(280, 180, 88, 22), QStringLiteral("امر التفعيل"),
          QStringLiteral("ID Command"));
    cmbCID = new QComboBox(cid);
    cmbCID->setObjectName(QStringLiteral("cmbCID"));
    cmbCID->setGeometry(QRect(56, 180, 220, 24));
    cmbCID->setEditable(true);
    // Filling an empty combo box selects its first item and so changes the text. The handler that
    // stores the text is not connected yet, so the model keeps its own command.
    cmbCID->addItems(CidModel::CidCommands);

    cmdCheckModem = button(cid, QStringLiteral("cmdCheckModem"), QRect(8, 212, 176, 24), QStringLiteral("فحص الموديم"),
                           QStringLiteral("Check Modem"));
    cmdCheckAll = button(cid, QStringLiteral("cmdCheckAll"), QRect(192, 212, 176, 24), QStringLiteral("اعداد تلقائي"),
                         QStringLiteral("Auto Setup"));
    cmdCheckTAPI = button(cid, QStringLiteral("cmdCheckTAPI"), QRect(192, 240, 176, 24), QStringLiteral("فحص الكاشف"),
                          QStringLiteral("Check CallerID"));
    cmdConfigDlg = button(cid, QStringLiteral("cmdConfigDlg"), QRect(8, 240, 176, 24),
                          QStringLiteral(" تعريفات الموديم"), QStringLiteral("Modem Settings"));

    chkCID = button(cid, QStringLiteral("chkCID"), QRect(230, 274, 138, 26), QStringLiteral("تشغيل / تعطيل"),
                    QStringLiteral("Enable / Disable"));
    chkCID->setCheckable(true);
    // An empty label of 12 by 12 pixels. Refresh shows its state by background colour alone, so
    // the tooltip is what tells one lamp from another.
    const auto lamp = [&](const char *name, int left, const char *tip) {
        QLabel *l = label(cid, QString::fromLatin1(name), QRect(left, 281, 12, 12), QString(), QString());
        l->setToolTip(QString::fromLatin1(tip));
        return l;
    };
    LedTapiOk = lamp("LedTapiOk", 210, "TAPI OK");
    LedLineOK = lamp("LedLineOK", 192, "Line OK");
    LedVoiceOK = lamp("LedVoiceOK", 174, "Voice OK");
    chkPopUP = new QCheckBox(QStringLiteral("فتح النافذة"), cid);
    chkPopUP->setObjectName(QStringLiteral("chkPopUP"));
    chkPopUP->setProperty("Tag", QStringLiteral("PopUP Window"));
    chkPopUP->setGeometry(QRect(8, 276, 150, 22));
    Common::SetRightToLeft(chkPopUP, true);
    label(cid, QStringLiteral("lblRing"), QRect(280, 308, 88, 22), QStringLiteral("مستوى رنين"),
          QStringLiteral("Ring Level"));
    RingVol = new QSlider(Qt::Horizontal, cid);
    RingVol->setObjectName(QStringLiteral("RingVol"));
    RingVol->setGeometry(QRect(8, 308, 268, 22));
    // The slider clamps what it is given: a model value of 30 would show as 25, and the guard in
    // the valueChanged handler keeps that 25 from being stored during Refresh.
    RingVol->setRange(0, 25);
    RingVol->setToolTip(QStringLiteral("الجرس"));

    // ---- caller list ----
    lstCID = new QListWidget(this);
    lstCID->setObjectName(QStringLiteral("lstCID"));
    lstCID->setGeometry(QRect(8, 376, 764, 196));
    QFont courier(QStringLiteral("Liberation Mono"));
    courier.setPointSizeF(9.75);
    lstCID->setFont(courier);
    lstCID->setStyleSheet(QStringLiteral("QListWidget{background:#FFFFE7}"));
    lstCID->setToolTip(QStringLiteral(" Right Click for Menu (Caller List)"));
    lstCID->setLayoutDirection(Qt::LeftToRight);
    // This policy makes a right click emit customContextMenuRequested, which opens SysMenu further
    // down.
    lstCID->setContextMenuPolicy(Qt::CustomContextMenu);
    SysMenu = new QMenu(this);
    mReadLog = SysMenu->addAction(QStringLiteral("Read Log"));
    QFont bold = SysMenu->font();
    bold.setBold(true);
    mReadLog->setFont(bold);
    SysMenu->setDefaultAction(mReadLog);
    mClearLOG = SysMenu->addAction(QStringLiteral("Clear Log"));
    mAddPhone = SysMenu->addAction(QStringLiteral("Add Phone"));

    // ---- events ----
    connect(cmdSearch, &QPushButton::clicked, this, &frmCID::cmdSearch_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmCID::cmdUpdate_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmCID::cmdDelete_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmCID::cmdNew_Click);
    // The clicked item is ignored because lvPhones_Click works from the current row, which lets
    // cmdSearch_Click call it too.
    connect(lvPhones, &QTreeWidget::itemClicked, this, [this] { lvPhones_Click(); });
    // editingFinished comes on Enter or loss of focus, so options are saved per edit and not per
    // key. setText does not emit it, so no refreshing_ test is needed here.
    connect(txtCountry, &QLineEdit::editingFinished, this, [this] {
        model_.txtCountry = txtCountry->text();
        model_.SaveOptions();
    });
    connect(txtArea, &QLineEdit::editingFinished, this, [this] {
        model_.txtArea = txtArea->text();
        model_.SaveOptions();
    });
    // textChanged is emitted for setText as well, hence the guard. The model follows each key,
    // while saving waits for the end of the edit.
    connect(txtAreas, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!refreshing_)
            model_.setAreas(t);
    });
    connect(txtAreas, &QLineEdit::editingFinished, this, [this] { model_.SaveOptions(); });
    // The numbers are 0 for TAPI, 1 for the direct modem and 2 for CAPI; Refresh compares with the
    // same ones.
    const auto chooseInterface = [this](int i) {
        if (refreshing_)
            return;
        model_.Interface = i;
        model_.SaveOptions();
    };
    connect(opTAPI, &QRadioButton::clicked, this, [chooseInterface] { chooseInterface(0); });
    connect(opModem, &QRadioButton::clicked, this, [chooseInterface] { chooseInterface(1); });
    connect(OpCAPI, &QRadioButton::clicked, this, [chooseInterface] { chooseInterface(2); });
    // activated is emitted for a user's choice only, so rebuilding this list in Refresh does not
    // call the model.
    connect(cboLineSel, &QComboBox::activated, this, [this](int i) { model_.cboLineSel_Click(i); });
    // a device chosen from the list, or typed and confirmed (not at every key)
    const auto chooseDevice = [this](const QString &t) {
        if (refreshing_)
            return;
        // With entries "COM1" and "COM3", a typed " COM7 " is trimmed, not found (-1), appended,
        // and gets index 2. Blank text is not added; unless the list holds a blank entry, it
        // leaves i at -1, which is stored as 0.
        qsizetype i = model_.cmbCOMEntries.indexOf(t.trimmed());
        if (i < 0 && !t.trimmed().isEmpty()) {
            model_.cmbCOMEntries << t.trimmed();
            i = model_.cmbCOMEntries.size() - 1;
        }
        model_.cmbCOM = int(qMax<qsizetype>(0, i));
        model_.SaveOptions();
    };
    connect(cmbCOM, &QComboBox::textActivated, this, chooseDevice);
    // Confirming typed text can raise both signals. The second call finds the device already
    // listed, so it is not added twice.
    connect(cmbCOM->lineEdit(), &QLineEdit::editingFinished, this,
            [this, chooseDevice] { chooseDevice(cmbCOM->currentText()); });
    // This fires for typed keys as well as for picks, so each change is stored and saved at once.
    // Refresh changes the text too and must be kept out.
    connect(cmbCID, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (refreshing_)
            return;
        model_.cmbCID = t;
        model_.SaveOptions();
    });
    connect(chkPopUP, &QCheckBox::clicked, this, [this](bool on) {
        model_.chkPopUP = on;
        model_.SaveOptions();
    });
    connect(RingVol, &QSlider::valueChanged, this, [this](int v) {
        if (refreshing_)
            return;
        model_.RingVol = v;
        model_.SaveOptions();
    });
    // The value of on is copied into the command because the command may run after this click has
    // returned. The click has already flipped the button, but model_.chkCID decides: the next
    // Refresh sets the button from it.
    connect(chkCID, &QPushButton::clicked, this,
            [this](bool on) { modemCommands_.run([this, on] { model_.chkCID_Click(on); }); });
    connect(cmdCheckModem, &QPushButton::clicked, this,
            [this] { modemCommands_.run([this] { model_.cmdCheckModem_Click(); }); });
    connect(cmdCheckAll, &QPushButton::clicked, this,
            [this] { modemCommands_.run([this] { model_.cmdCheckAll_Click(); }); });
    // This command and the next call the model directly, outside the lane, so they do not queue
    // behind a running modem command.
    connect(cmdCheckTAPI, &QPushButton::clicked, this, [this] { model_.cmdCheckTAPI_Click(); });
    connect(cmdConfigDlg, &QPushButton::clicked, this, [this] { model_.cmdConfigDlg_Click(); });
    // The point arrives in viewport coordinates, so it is mapped through the viewport and not
    // through the list widget itself.
    connect(lstCID, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { SysMenu->popup(lstCID->viewport()->mapToGlobal(p)); });
    // Clearing the list in Refresh changes the current row to -1. Without the guard that would
    // overwrite lstCIDIndex just before Refresh uses it to restore the selection.
    connect(lstCID, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!refreshing_)
            model_.lstCIDIndex = row;
    });
    connect(mReadLog, &QAction::triggered, this, [this] { model_.ReadLog(); });
    connect(mClearLOG, &QAction::triggered, this, [this] { model_.ClearLog(); });
    connect(mAddPhone, &QAction::triggered, this, &frmCID::mAddPhone_Click);
}

// Does nothing when the list is already in the current language, so Refresh and event can call it
// freely. Both lists must hold the same modes in the same order, because the index is what
// cmdSearch_Click passes to the model.
void frmCID::fillSearchModes()
{
    const bool arabic = Arabic();
    const QString language = arabic ? QStringLiteral("Arabic") : QStringLiteral("English");
    if (modesLanguage_ == language)
        return;
    modesLanguage_ = language;
    // Read before clear, which resets the index to -1. Index 3 therefore stays on the all-words
    // mode across a switch, and the -1 of the first fill becomes 0.
    const int keep = cmbSearch->currentIndex();
    cmbSearch->clear();
    if (arabic)
        cmbSearch->addItems({QStringLiteral("رقم الهاتف"), QStringLiteral("بحث عادي"), QStringLiteral("بحث مطابق"),
                             QStringLiteral("بحث جميع الكلمات"), QStringLiteral("بحث اي من الكلمات"),
                             QStringLiteral("بداية كلمة"), QStringLiteral("نهاية كلمة")});
    else
        cmbSearch->addItems({QStringLiteral("Phone No"), QStringLiteral("Normal"), QStringLiteral("Exact"),
                             QStringLiteral("All Words"), QStringLiteral("Any Word"), QStringLiteral("Start Word"),
                             QStringLiteral("End Word")});
    cmbSearch->setCurrentIndex(keep < 0 ? 0 : keep);
}

bool frmCID::event(QEvent *e)
{
    // the language switch ends by writing the window's language into its tag: the search modes
    // are a list of the window's own, filled in that language
    const bool tagChanged = e->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName() == "Tag";
    const bool done = SkinnedWindow::event(e);
    if (tagChanged)
        fillSearchModes();
    return done;
}

// Copies the whole model state into the widgets. Any return added between setting and clearing
// refreshing_ would leave the guarded handlers ignoring the user from then on.
void frmCID::Refresh()
{
    refreshing_ = true;
    fillSearchModes();
    // A box with the focus is skipped, here and in the next two tests, so that a model change does
    // not overwrite what is being typed.
    if (!txtCountry->hasFocus())
        txtCountry->setText(model_.txtCountry);
    if (!txtArea->hasFocus())
        txtArea->setText(model_.txtArea);
    if (!txtAreas->hasFocus())
        txtAreas->setText(model_.txtAreas);
    // Qt refuses to uncheck the checked button of an exclusive group. Going from 0 to 2, the first
    // call has no effect, and checking OpCAPI is what clears opTAPI.
    opTAPI->setChecked(model_.Interface == 0);
    opModem->setChecked(model_.Interface == 1);
    OpCAPI->setChecked(model_.Interface == 2);
    cboLineSel->clear();
    for (const CidModel::LineItem &l : model_.cboLineSel)
        cboLineSel->addItem(l.name, l.line);
    cboLineSel->setCurrentIndex(model_.cboLineSelIndex);
    // A null icon is shown as an empty pixmap, which removes the picture of the line selected
    // before.
    picIcon->setPixmap(model_.lineIcon.isNull() ? QPixmap() : QPixmap::fromImage(model_.lineIcon));
    // Rebuilt only on a difference, since clear would also empty the edit line. The comparison
    // loop runs only when the counts match, so i is valid in both lists.
    if (cmbCOM->count() != model_.cmbCOMEntries.size() || [&] {
            for (int i = 0; i < cmbCOM->count(); ++i)
                if (cmbCOM->itemText(i) != model_.cmbCOMEntries[i])
                    return true;
            return false;
        }()) {
        cmbCOM->clear();
        cmbCOM->addItems(model_.cmbCOMEntries);
    }
    cmbCOM->setCurrentIndex(model_.cmbCOMEntries.isEmpty() ? -1 : model_.cmbCOM);
    // The combo box is editable, so this shows the model's command even when it is not among the
    // listed ones.
    cmbCID->setCurrentText(model_.cmbCID);
    chkCID->setChecked(model_.chkCID);
    // While the model reports the interface as locked, its settings cannot be changed. chkCID is
    // left out of the list, so the user can still switch caller ID off.
    const bool locked = model_.interfaceLocked();
    for (QWidget *w : std::initializer_list<QWidget *>{opModem, opTAPI, cboLineSel, cmbCOM, cmbCID, OpCAPI})
        w->setEnabled(!locked);
    SetBackColor(LedTapiOk, model_.LedTapiOk);
    SetBackColor(LedLineOK, model_.LedLineOK);
    SetBackColor(LedVoiceOK, model_.LedVoiceOK);
    chkPopUP->setChecked(model_.chkPopUP);
    RingVol->setValue(model_.RingVol);
    // A new line in front is noticed even if the count stays the same. front is reached only when
    // both counts are equal and above zero, so it is not called on an empty list.
    if (lstCID->count() != model_.lstCID.size()
        || (lstCID->count() > 0 && lstCID->item(0)->text() != model_.lstCID.front())) {
        lstCID->clear();
        lstCID->addItems(model_.lstCID);
    }
    lstCID->setCurrentRow(model_.lstCIDIndex);
    refreshing_ = false;
}

// The -1 makes the next Update count as a new entry. The rows of the tree stay as they are.
void frmCID::ClearEntry()
{
    for (QLineEdit *t : {txtPhoneCountry, txtPhoneArea, txtPhoneNo, txtName})
        t->clear();
    model_.EntryID = -1;
}

// Writes one entry into a row that must already exist; an index out of range yields no item and
// nothing happens. PhoneInfo and ID are stored as decimal text for lvPhones_Click to convert back.
void frmCID::listEntry(int row, const PhoneEntry &e)
{
    QTreeWidgetItem *it = lvPhones->topLevelItem(row);
    if (!it)
        return;
    it->setText(0, e.PhoneNo);
    it->setText(1, DispNo(e.PhoneNo, e.PhoneInfo));
    it->setText(2, e.Name);
    it->setText(3, QString::number(e.PhoneInfo));
    it->setText(4, QString::number(e.ID));
}

void frmCID::cmdSearch_Click()
{
    int mode = cmbSearch->currentIndex();
    const QList<PhoneEntry> rows =
        model_.Search(mode, txtName->text(), {txtPhoneCountry->text(), txtPhoneArea->text(), txtPhoneNo->text()});
    // Set again from mode after the search, so that the combo box follows if Search changes it.
    cmbSearch->setCurrentIndex(mode);
    lvPhones->clear();
    // With no hits the boxes keep the typed text, which can then be edited or searched again.
    if (rows.isEmpty())
        return;
    for (const PhoneEntry &e : rows) {
        // The row is added empty first, because listEntry finds it by index: the first hit goes to
        // row 0, the second to row 1.
        lvPhones->addTopLevelItem(new QTreeWidgetItem);
        listEntry(lvPhones->topLevelItemCount() - 1, e);
    }
    lvPhones->setCurrentItem(lvPhones->topLevelItem(0));
    // Setting the current item in code emits no itemClicked, so the boxes are filled by a direct
    // call. The first hit thus replaces the search text.
    lvPhones_Click();
}

void frmCID::lvPhones_Click()
{
    // Runs first so that a missing current row leaves empty boxes and EntryID at -1. It must come
    // before EntryID is set below, or it would wipe the ID again.
    ClearEntry();
    QTreeWidgetItem *it = lvPhones->currentItem();
    if (!it)
        return;
    txtName->setText(it->text(2));
    // Splits the raw number from hidden column 0, not the formatted one on display, and needs
    // PhoneInfo from column 3 to do so.
    const EntryBoxes b = SplitStored(it->text(0), it->text(3).toInt());
    model_.EntryID = it->text(4).toLongLong();
    txtPhoneCountry->setText(b.country);
    txtPhoneArea->setText(b.area);
    txtPhoneNo->setText(b.local);
}

void frmCID::cmdUpdate_Click()
{
    const bool arabic = Arabic();
    PhoneEntry saved;
    QString error;
    // Taken before the call, so the choice of row below does not depend on what Update does to
    // EntryID.
    const bool wasNew = model_.EntryID < 0;
    const bool ok = model_.Update(
        {txtPhoneCountry->text(), txtPhoneArea->text(), txtPhoneNo->text()}, txtName->text(),
        [arabic] {
            return MBoxMod::MBox(arabic ? QStringLiteral("هل انت متاكد؟") : QStringLiteral("Are You Sure?"), 7, 4, 9,
                                 QStringLiteral("Update"))
                == 6;
        },
        saved, error);
    if (!ok) {
        // A failure without a text ends silently; one with a text is shown. Either way the boxes
        // stay filled.
        if (!error.isEmpty())
            MBoxMod::MBox(error, 7, 1, 8, QStringLiteral("Update"));
        return;
    }
    // An existing entry is rewritten in its current row. A new one, or one without a current row,
    // gets a row at the end: with three rows it becomes row 3 and the current one.
    if (wasNew || !lvPhones->currentItem()) {
        lvPhones->addTopLevelItem(new QTreeWidgetItem);
        lvPhones->setCurrentItem(lvPhones->topLevelItem(lvPhones->topLevelItemCount() - 1));
    }
    listEntry(lvPhones->indexOfTopLevelItem(lvPhones->currentItem()), saved);
    ClearEntry();
}

void frmCID::cmdDelete_Click()
{
    const bool arabic = Arabic();
    QString error;
    const bool ok = model_.Delete(
        [arabic] {
            return MBoxMod::MBox(arabic ? QStringLiteral("هل انت متاكد؟") : QStringLiteral("Are You Sure?"), 7, 4, 9,
                                 QStringLiteral("Delete Entry"))
                == 6;
        },
        error);
    if (!ok) {
        if (!error.isEmpty())
            MBoxMod::MBox(error, 7, 1, 8, QStringLiteral("Delete"));
        return;
    }
    // Removing the row below may make a neighbour current, but that emits no itemClicked, so the
    // boxes stay empty and EntryID stays at -1.
    ClearEntry();
    // Deleting a tree item also takes it out of the tree, and with no current row this deletes
    // null, which C++ allows.
    delete lvPhones->currentItem();
}

void frmCID::cmdNew_Click()
{
    // With the rows gone as well there is no current one, so the next successful Update adds its
    // own row.
    ClearEntry();
    lvPhones->clear();
}

void frmCID::mAddPhone_Click()
{
    // Resets EntryID to -1 first, so that the caller's number is stored as a new entry and not
    // over the one last chosen. Without a selected line the form is simply left empty.
    cmdNew_Click();
    QListWidgetItem *it = lstCID->currentItem();
    if (!it)
        return;
    const EntryBoxes b = SplitListLine(it->text());
    txtPhoneCountry->setText(b.country);
    txtPhoneArea->setText(b.area);
    txtPhoneNo->setText(b.local);
    // The split line fills only the number boxes, so the user goes on with the name.
    txtName->setFocus();
}

void frmCID::imgClose_Click()
{
    // Hiding keeps this object and its connections, so Refresh still follows the model and the
    // window is current when shown again.
    if (model_.chkCID)
        hide(); // the line is still watched
    else
        close();
}

} // namespace CallerId
