#pragma once

// The sleep timer and the alarm on a radio with stations, virtual time, a fixed
// zone (Berlin) and locale (British English unless given), a hand-driven wake-up source and a
// keep-awake hold that counts what it is asked.

#include "support/RadioFixture.h"

#include "platform/files/Defaults.h"
#include "platform/desktop/PowerEvents.h"
#include "platform/desktop/SleepInhibitor.h"
#include "sleep/SleepAlarm.h"

#include <QDateTime>
#include <QTimeZone>

#include <memory>

class CountingInhibitor final : public SleepInhibitor {
public:
    void begin(const QString& reason) override
    {
        // Never twice: a second begin while held is a fault of the caller.
        EXPECT_FALSE(m_held) << "begun while held";
        m_held = true;
        ++begins;
        lastReason = reason;
    }
    void end() override
    {
        EXPECT_TRUE(m_held) << "ended while not held";
        m_held = false;
        ++ends;
    }
    bool held() const override { return m_held; }
    bool available() const override { return true; }

    int begins = 0;
    int ends = 0;
    QString lastReason;

private:
    bool m_held = false;
};

class SleepAlarmFixture : public DialFixture {
protected:
    ~SleepAlarmFixture() override { alarm.reset(); }

    static QTimeZone zone() { return QTimeZone("Europe/Berlin"); }
    static QDateTime local(QDate day, QTime time) { return QDateTime(day, time, zone()); }

    // Moves the clock to a local time. Do it before anything keeps timers, as
    // virtual time walks through every timer on the way.
    void jumpTo(const QDateTime& moment) { time.advance(double(moment.toSecsSinceEpoch()) - time.now()); }

    // Its texts in `locale`.
    SleepAlarm& makeAlarm(const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedKingdom))
    {
        if (!radio)
            makeRadio();
        SleepAlarm::Services services;
        services.music = &bridge;
        auto events = std::make_unique<PowerEvents>();
        power = events.get();
        services.power = std::move(events);
        auto hold = std::make_unique<CountingInhibitor>();
        inhibitor = hold.get();
        services.inhibitor = std::move(hold);
        services.localTime = LocalTime(zone());
        services.locale = locale;
        alarm = std::make_unique<SleepAlarm>(*radio, std::move(services));
        alarm->onRing = [this] { rings.append(time.now()); };
        return *alarm;
    }

    // The volumes Music was told to set, from the command with this index on.
    QList<qint64> volumesFrom(qsizetype first) const
    {
        QList<qint64> volumes;
        const QList<MusicScript::Command> all = commands();
        for (qsizetype i = first; i < all.size(); ++i) {
            if (const auto* set = std::get_if<MusicScript::SetVolume>(&all[i]))
                volumes.append(set->volume);
        }
        return volumes;
    }

    std::unique_ptr<SleepAlarm> alarm;
    PowerEvents* power = nullptr;
    CountingInhibitor* inhibitor = nullptr;
    QList<EpochSeconds> rings;
};
