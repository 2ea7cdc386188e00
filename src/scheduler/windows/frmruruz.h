#pragma once
// The prayer-period guide: what each obligatory, voluntary and disliked prayer time is, the start
// and end of the hovered period for the current city, and the iqama minutes of each prayer.
// Designed in Arabic; the captions hold the Arabic texts and the tags the English ones.
#include "core/programstate.h"

#include <QPointer>
#include "core/windows/skinnedwindow.h"

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace Platform {
class ShapeControl;
}

class frmRuruz : public Common::SkinnedWindow {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 9375;
    static constexpr int HeightTwips = 5625;

    // What the guide reads of, and tells, the rest of the program; the guide keeps the one it
    // was opened with, which outlives it.
    class Link {
    public:
        virtual ~Link() = default;
        // The caption of the main window's time label lT(index) (0 Fajr .. 4 Isha, 5 Sunrise).
        virtual QString shownTime(int index) const = 0;
        // The iqama minutes of a prayer as typed into its box: the scheduler stores them and
        // uses them from now on (0: none).
        virtual void setIqamaDelay(int index, const QString &typed) = 0;
    };

    // Loads the guide when it is not loaded and shows it (Common::ShowForm); nothing once the
    // program is closing. A guide without a link would show times it cannot read: a wiring
    // fault, std::logic_error.
    static frmRuruz *Open(const Common::ProgramState &state, Link *link);
    static frmRuruz *instance();

    explicit frmRuruz(Link &link, QWidget *parent = nullptr);
    ~frmRuruz() override;

    // ---- controls --------------------------------------------------------------------------------
    QGroupBox *Frame4 = nullptr;                       // obligatory prayers
    QGroupBox *Frame2 = nullptr;                       // voluntary prayers
    QGroupBox *Frame3 = nullptr;                       // disliked times
    std::array<QLabel *, 13> LS{};                     // prayer names (0-4, 5, 8, 11, 12 are used)
    std::array<Platform::ShapeControl *, 13> Shape5{}; // rounded frames behind the names
    std::array<QLabel *, 13> sTime{};                  // period texts
    std::array<QLineEdit *, 5> txtIqama{};
    QLineEdit *txtFrom = nullptr;
    QLineEdit *txtTo = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr; // close pressed / normal, minimise pressed / normal

    // The minutes the guide loaded (0 Fajr .. 4 Isha).
    std::array<std::int16_t, 5> IqamaDelay{25, 15, 15, 5, 5};

    // ---- events ----------------------------------------------------------------------------------
    void sTime_MouseMove(int index);
    void txtIqama_Change(int index);

    // Colours by the classic numbers (0x00BBGGRR).
    static quint32 ColorOf(const QWidget *w, bool back);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void build();
    void Form_Load();
    Link &link_;
    bool loading_ = false;
};
