#pragma once

// A world for the radio's tests: fresh defaults and folders, virtual time, and the
// simulated Music app on a library made in code, reached through its own queue
// and bridge, with every script it receives on record.

#include "support/TestEnvironment.h"

#include "music/MusicBridge.h"
#include "music/MusicQueue.h"
#include "music/simulated/MusicLibrary.h"
#include "music/simulated/MusicScript.h"
#include "music/ScriptHost.h"
#include "music/simulated/SimulatedMusicApp.h"
#include "platform/time/VirtualTime.h"
#include "radio/Station.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <variant>

#include <gtest/gtest.h>

class Radio;

// A library built in code. Track ids are made up in order; a playlist's songs are
// new tracks unless given.
class LibraryBuilder {
public:
    // A playlist of `songs` new tracks, all on the album `album` (the playlist's name when empty).
    LibraryBuilder& playlist(const QString& id, const QString& name, int songs = 2, const QString& album = {});
    // A playlist of one new track per entry of `albums`, on that album.
    LibraryBuilder& playlistOnAlbums(const QString& id, const QString& name, const QStringList& albums);
    // Tracks of an album that no playlist holds.
    LibraryBuilder& album(const QString& name, const QString& artist, int songs);

    MusicLibrary library;

private:
    MusicTrack& newTrack(const QString& album, const QString& artist);
    int m_tracks = 0;
};

// A playlist id of 16 hex digits: playlistID(1) is "F000000000000001".
QString playlistID(int n);
// The reference a play-track script names for a playlist's song (0 is the first).
MusicScript::TrackReference playlistTrack(const QString& playlist, int track);
// The ids of stations, in order.
QStringList idsOf(const QList<Station>& stations);

// Scripts reach the current simulated Music app through this, which notes each one.
class RecordingMusic final : public ScriptHost {
public:
    ScriptOutcome run(const QString& source) override;
    void setApp(SimulatedMusicApp* app);
    QStringList sources() const;

private:
    mutable std::mutex m_mutex;
    SimulatedMusicApp* m_app = nullptr;
    QStringList m_sources;
};

class RadioFixture : public ::testing::Test {
protected:
    RadioFixture();
    ~RadioFixture() override;

    // Replaces Music with a fresh app on this library. Only while the queue is idle.
    void setLibrary(const MusicLibrary& library);
    void setLibrary(const LibraryBuilder& builder) { setLibrary(builder.library); }
    // Replaces Music with this app. Only while the queue is idle.
    void setApp(std::unique_ptr<SimulatedMusicApp> app);
    SimulatedMusicApp& music() { return *m_app; }

    // Made from the defaults as they stand now, so set those first.
    Radio& makeRadio();
    // Makes the radio when needed, starts it and lets the first loads arrive.
    Radio& startRadio();
    // Lets the Music queue run and delivers its results, without moving time.
    void settle() { time.advance(0); }
    // Keeps the Music queue busy for `seconds` with normal-priority work, so that
    // what is queued meanwhile waits and runs in priority order. Advance past it
    // before the test ends.
    void holdQueue(double seconds);
    // Tunes the station at index as the status menu does, and runs the dial's frames
    // until the moving needle has tuned it (early, or at arrival).
    void tuneNow(int index);

    // From the scripts received so far: the stations whose songs were read, in order
    // (a playlist by its id, an album as "album " and its name), and the album reads.
    QStringList detailReads() const;
    int albumReads() const;
    // Every script received so far that Music understood, in order.
    QList<MusicScript::Command> commands() const;
    template <typename Command>
    int countOf() const
    {
        int n = 0;
        for (const MusicScript::Command& command : commands())
            n += std::holds_alternative<Command>(command) ? 1 : 0;
        return n;
    }

    VirtualTime time;
    TestEnvironment environment;
    RecordingMusic host;
    SharedInstance<ScriptHost>::Scope hostInstalled{host};
    MusicQueue queue{QStringLiteral("test.music")};
    MusicBridge bridge{host, queue};
    std::unique_ptr<Radio> radio;

private:
    std::unique_ptr<SimulatedMusicApp> m_app;
};

// The radio on the air: a library of two playlist stations on the dial and one song
// that no station holds, with what Music was told and what it plays in reach.
class OnAirFixture : public RadioFixture {
protected:
    ~OnAirFixture() override;

    // "Jazz FM" (P1, `songs` songs of 181 s and up) and "Rock FM" (P2, 12 songs); the
    // needle on P1. Starts the radio with every station's songs loaded.
    Radio& startStations(int songs = 30);
    // The song on no station.
    QString foreignTrack() const { return m_foreign; }

    Station station(const QString& id) const;
    qsizetype indexOf(const QString& id) const;
    // What the station's clock names now: track index (0-based) and seconds into it.
    struct ClockSong {
        int track = -1;
        double offset = 0;
    };
    ClockSong clockNow(const QString& id) const;
    // Moves the station's clock so that `track` is at `offset` now.
    void setClock(const QString& id, int track, double offset);
    // Seconds until the song the clock names now ends.
    double untilSongEnds(const QString& id) const;

    QList<MusicScript::PlayTrack> plays() const;
    QList<MusicScript::SetPosition> positionJumps() const;
    // Whether Music plays the song the station's clock names, within `tolerance` seconds.
    // Within the handoff's lead before a song's end Music may already play the next one.
    ::testing::AssertionResult musicFollowsClock(const QString& id, double tolerance = 0.5);

private:
    QString m_foreign;
};
// A radio with `count` playlist stations "Station 1" … on the dial (ids playlistID(1) …),
// their songs loaded, the needle on the first; switched off. Counts the switch sounds
// and ticks it would play.
class DialFixture : public RadioFixture {
protected:
    ~DialFixture() override;
    Radio& startDial(int count = 4);
    // Runs frames until the dial rests (at most 10 s).
    void rest();

    int switchSounds = 0;
    int ticks = 0;
};

// A station named after its id with `songs` songs "<id> song 0" … (ids T0 …, artist
// "Artist", 100 s and 10 s longer each).
Station stationWithSongs(const QString& id, int songs);
