#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DialMotion;
class Lineup;
class MusicBridge;
class Speakers;
class StationArt;
class StationList;
class Tuner;
struct ScrollInput;

// The program's one radio: it owns the parts that each keep one responsibility,
// wires them to each other, starts them, and offers the commands that the menus,
// the keys, the sleep timer, the statistics and the actions for other programs
// give. Each part keeps its own state and tells its own changes: a view takes the
// parts it shows (`lineup()`, `tuner()`, …), not the radio. Main thread only; the
// Music queue touches nothing here but the tuner's `turns`.
class Radio : public QObject {
    Q_OBJECT

    // The parts, first: the commands below hand on to them. Held apart, so that a
    // change to one part's header recompiles only what uses that part.
    MusicBridge& m_music;
    std::unique_ptr<Lineup> m_lineup;
    std::unique_ptr<Speakers> m_speakers;
    std::unique_ptr<StationArt> m_art;
    std::unique_ptr<DialMotion> m_dial;
    std::unique_ptr<StationList> m_list;
    std::unique_ptr<Tuner> m_tuner;

public:
    // Construction reads the stored settings and starts nothing: no timer, no Music
    // work. Without a bridge, the radio talks to Music through the program's own.
    Radio();
    explicit Radio(MusicBridge& music, QObject* parent = nullptr);
    ~Radio() override;

    // --- The parts ---------------------------------------------------------------------

    // The stations on the dial (the placeholder "Radio Off" first), the needle's
    // station and the shuffle switch.
    Lineup& lineup() { return *m_lineup; }
    const Lineup& lineup() const { return *m_lineup; }
    // Power, tuning, what Music plays, and the status line.
    Tuner& tuner() { return *m_tuner; }
    const Tuner& tuner() const { return *m_tuner; }
    // The needle's motion and the dice roll.
    DialMotion& dialMotion() { return *m_dial; }
    const DialMotion& dialMotion() const { return *m_dial; }
    // The library, the dials and the stations selected on the current one.
    StationList& stationList() { return *m_list; }
    const StationList& stationList() const { return *m_list; }
    // Covers, the preview, the artwork of the song Music plays.
    StationArt& stationArt() { return *m_art; }
    const StationArt& stationArt() const { return *m_art; }
    Speakers& speakers() { return *m_speakers; }
    const Speakers& speakers() const { return *m_speakers; }

    // --- Callbacks, set at launch by the application ---------------------------------

    // Opens the station editor. Called when a first run found nothing that looks like a station.
    std::function<void()>& onOpenStations;

    // --- Commands ----------------------------------------------------------------------

    // Once per process, at the end of the launch: nothing plays and the radio stays off.
    void start();

    // Power and tuning. A tune updates the state at once and queues what Music must
    // do; nothing here waits for Music.
    void togglePower();
    void switchOn();
    void turnOff();
    // Switches the radio on and tunes the station at index, moving the dial there.
    void tuneToIndex(int index);
    // Tunes a station by id, switching to the first dial that holds it when the
    // current one does not. False when it was found nowhere.
    bool tuneToStation(const QString& id);

    // The dial.
    void stepDial(int n);
    void stepStation(int step);
    void handleScroll(const ScrollInput& input);
    void play();
    void rollDice();
    void switchDial(const QString& id, const std::optional<QString>& station = std::nullopt);
    void addDial();

    void refreshLibrary(bool forceAlbums = false);
    void refreshSpeakers();
    bool pasteCover();

private:
    // How the parts reach each other through the radio.
    struct Wiring;

    TimerId m_playlistTimer = 0;
    bool m_started = false;
};
