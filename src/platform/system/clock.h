#pragma once
// Every read of the clock goes through here, so that tests can run a whole day in virtual time.
#include <QDateTime>

namespace Platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;      // local date and time
    virtual qint64 monotonicMs() const = 0; // for intervals and limits
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    qint64 monotonicMs() const override;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2024, 3, 19), QTime(0, 0)));
    QDateTime now() const override { return start_.addMSecs(elapsed_); }
    qint64 monotonicMs() const override { return elapsed_; }
    void advance(qint64 ms) { elapsed_ += ms; }
    void setNow(const QDateTime &t);

private:
    QDateTime start_;
    qint64 elapsed_ = 0;
};

// The clock in use (the system clock unless a test installed another).
Clock &clock();
// Installs c (not owned); nullptr goes back to the system clock.
void setClock(Clock *c);

} // namespace Platform
