#pragma once

#include "Lineup.h"

#include "platform/time/Scheduler.h"
#include "platform/screen/ScrollInput.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The dial's motion: the needle's position in stations, a spring that pulls it to a
// whole station, trackpad swipes that move it directly, single steps, and the dice
// roll's laps onto a random station. A 120-Hz frame timer animates it and runs only
// while the dial moves. It moves the lineup's needle; tuning, power and sounds are
// the hooks'. Main thread only.
class DialMotion : public QObject {
    Q_OBJECT

public:
    // What the dial asks of the rest of the radio.
    struct Hooks {
        // The radio is switched on.
        std::function<bool()> isOn;
        // This station is the one tuned now.
        std::function<bool(const QString& id)> isTuned;
        // Switches the radio on, tuning nothing yet.
        std::function<void()> powerOn;
        // Switches the radio on and tunes the station under the needle.
        std::function<void()> switchOn;
        // Holds a play that came before the library; true when it was held.
        std::function<bool()> holdPlayForLibrary;
        // Tunes the station under the needle when the radio is on and it is not tuned yet.
        std::function<void(bool silent)> tuneIfChanged;
        std::function<void()> playSwitchSound;
        // The station the current dial tuned last, else the last one tuned at all.
        std::function<std::optional<QString>()> rememberedStation;
        // The needle came to another station.
        std::function<void()> focusMoved;
    };

    DialMotion(Lineup& lineup, Hooks hooks, QObject* parent = nullptr);

    // The needle, in stations; whole at rest.
    double pos() const { return m_pos; }
    void setPos(double pos);
    bool isRolling() const { return m_isRolling; }
    void setIsRolling(bool rolling);

    // Springs the dial n stations on; quick presses add up before the first settles.
    void stepDial(int n);
    // Springs the dial to a station the short way round.
    void moveDial(int index);
    // Swipes move the needle directly; wheel notches step.
    void handleScroll(const ScrollInput& input);
    // Switches the radio on and tunes the station at index, moving the dial there.
    void tuneToIndex(int index);
    // Tunes the next (+1) or previous (-1) real station, skipping the placeholder.
    void stepStation(int step);
    // Switches the radio on with a sensible station: the one under the needle, else
    // the dial's last one, else the next real one.
    void play();
    // Puts the needle straight on a station, with nothing moving.
    void place(int index);
    // Signed distance in [-n/2, n/2) from the needle to a station, for laying out the scale.
    double dialOffset(int index, double shift = 0) const;
    // Spins the dial to a random other station, or spins a running roll faster.
    void rollDice();
    // The frame timer runs: the dial moves or rolls.
    bool dialMoving() const { return m_frameTimer != 0; }
    // The roll's random source: uniform in [0, 1], one draw per choice. Tests set
    // their own; the default is seeded by the system.
    void setDiceRandom(std::function<double()> random) { m_diceRandom = std::move(random); }
    // When set, this plays in place of the shared tick sound.
    std::function<void()> tickSoundPlayer;

Q_SIGNALS:
    void posChanged();
    void isRollingChanged();
    // The user stepped the dial, or swiped the needle to another station.
    void userSteered();
    // The user scrolls on the dial (a swipe or a wheel notch), whatever it moves.
    void userScrolled();

private:
    struct Arrival {
        QString id;
        double at = 0;  // media clock
    };
    struct Roll {
        double progress = 0;
        double from = 0;
        double to = 0;
        double duration = 0;
        double final = 0;
        double speed = 1;
    };
    // Every change of the target forgets an early tune that began for the old one.
    void setTarget(std::optional<double> target);
    void snap();
    void startFrameTimer();
    void stopFrameTimer();
    void frameTick();
    void rollFrame(double dt);
    void refreshFocus();
    void tuneEarly(double now);
    void arrive(double position);
    void playTick();
    double diceRandom();
    int wrapIndex(qint64 k) const;

    Lineup& m_lineup;
    Hooks m_hooks;

    double m_pos = 0;
    bool m_isRolling = false;
    double m_vel = 0;
    std::optional<double> m_target;
    std::optional<Arrival> m_arrival;
    bool m_fingerDown = false;
    double m_lastScroll = 0;
    double m_lastFrame = 0;
    TimerId m_frameTimer = 0;
    double m_wheelAccum = 0;
    std::optional<Roll> m_roll;
    std::function<double()> m_diceRandom;
};
