#pragma once

#include <QObject>

// Tells when the system wakes from sleep. This base never hears anything; tests
// emit woke() on it by hand.
class PowerEvents : public QObject {
    Q_OBJECT
public:
    explicit PowerEvents(QObject* parent = nullptr) : QObject(parent) {}

    // Whether wake-ups can be heard at all.
    virtual bool available() const { return false; }

Q_SIGNALS:
    // On the main thread, once per wake-up.
    void woke();
};

// Wake-ups from logind's PrepareForSleep(false) on the system bus. Without a
// system bus or without logind it stays silent and reports itself unavailable.
class LogindPowerEvents final : public PowerEvents {
    Q_OBJECT
public:
    explicit LogindPowerEvents(QObject* parent = nullptr);

    bool available() const override { return m_available; }

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    bool m_available = false;
};
