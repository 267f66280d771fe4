#pragma once

#include "CompressedCover.h"
#include "look/CoverStyle.h"
#include "platform/time/Clock.h"
#include "StationMosaic.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// A station's thumbnail as it was shown when this was made, drawn when called:
// it holds the handles of the pictures, not pixels, so a menu of a thousand
// stations draws only its lines on screen. Two are equal when they draw the
// same picture (the same own picture, or a mosaic of the same pieces, at the same
// side), so a kept menu line knows whether its cover changed. A default one is
// none and tests false.
class LaterThumbnail {
public:
    LaterThumbnail() = default;
    // The station's own picture, or the mosaic where it has none.
    LaterThumbnail(CompressedCover own, StationMosaic mosaic, int side);

    explicit operator bool() const { return m_side > 0; }
    QImage operator()() const;
    bool operator==(const LaterThumbnail& other) const;

private:
    CompressedCover m_own;
    // None beside an own picture.
    StationMosaic m_mosaic;
    int m_side = 0;
};

// One playlist or album of the Music library, presented as a radio station.
//
// No schedule is stored anywhere: which song plays at which second is a pure
// function of the tracks, the id, the moment and the "shuffleStations" flag, so
// every part of the program recomputes the same answer independently. The only
// clock state is `memory`, an anchor the playback code moves so that the clock
// agrees with what the Music app really plays. It is never written to disk.
//
// Main thread only. Nothing is cached: every call recomputes the orders it needs
// and reads the shuffle flag afresh, so flipping the flag takes effect at once.
struct Station {
    // The clock anchor: at the date `at` the station time was `offset`.
    struct Memory {
        double offset = 0;
        EpochSeconds at = 0;
        bool operator==(const Memory&) const = default;
    };

    // Where the clock stands: `slot` is a position in the play order of `cycle`,
    // `offset` the seconds into the song there.
    struct Position {
        qint64 cycle = 0;
        int slot = 0;
        double offset = 0;
        bool operator==(const Position&) const = default;
    };

    // Where a tune joins the station: a track index and the seconds into it.
    struct Join {
        int track = 0;
        double offset = 0;
        bool operator==(const Join&) const = default;
    };

    // The song on the air; `number` is the 1-based track number.
    struct Song {
        QString title;
        QString artist;
        int number = 0;
        bool operator==(const Song&) const = default;
    };

    // A playlist's persistent ID, "album:" + 16 hex digits for an album, empty for
    // the placeholder. Fixed at creation.
    QString id;
    QString name;
    // Parallel by track index. The clock counts tracks by `durations`; the other
    // lists are read only within their own lengths.
    QStringList trackNames;
    QStringList trackIDs;
    QStringList artists;
    // Seconds; a song whose duration is not greater than 0 cannot be played and gets no air time.
    QList<double> durations;
    // A null image is an absent one.
    QImage customCover;
    // Made from the songs' artworks; drawn when shown.
    StationMosaic autoCover;
    // The playlist's own artwork from the music library; decoded when shown.
    CompressedCover musicCover;
    // Absent: the app-wide default style.
    std::optional<CoverStyle> coverStyle;
    std::optional<Memory> memory;

    // The cover style the station shows, given the app-wide default (the look
    // model's, when not given): its own style where it has the picture for it; a
    // custom picture wins when it has no own style; else the mosaic.
    CoverStyle effectiveCoverStyle(CoverStyle appDefault) const;
    CoverStyle effectiveCoverStyle() const;
    // The station's own picture that a cover style shows (the Music or the custom
    // cover), not decoded; null for the mosaic and where the station has none.
    CompressedCover ownCover(CoverStyle style) const;
    // The picture of that style, falling back to the mosaic; null when there is none.
    QImage shownCover(CoverStyle appDefault) const;
    QImage shownCover() const;
    // That picture for a small place, side x side at most: the mosaic made small
    // from its pieces (its full picture is not drawn), the others as they are.
    QImage shownThumbnail(int side) const;
    // The same thumbnail drawn when called.
    LaterThumbnail shownThumbnailLater(int side) const;

    // "Radio Off": empty id, no tracks, no schedule.
    static Station placeholder();
    bool isPlaceholder() const { return id.isEmpty(); }

    // T, the length of one cycle: the air time of all songs, added in track order.
    // Not finite when a duration is NaN or the sum overflows.
    double cycleLength() const;
    // At least one track and a finite cycle length above 0.
    bool hasSchedule() const;

    // The station's own time at a date: the wall clock, or the anchor's time moved on
    // by the seconds since the anchor was taken.
    double stationTime(EpochSeconds date) const;

    // The songs of one cycle as track indices, a permutation of 0..n-1: identity with
    // shuffle off, otherwise the seeded shuffle with the first two slots exchanged when
    // the first song would repeat the last song of the previous cycle.
    QList<int> playOrder(qint64 cycle) const;

    // Absent without a schedule, and for times the clock cannot place: not finite, or
    // so far from zero that the cycle number or its neighbours would not fit 64 bits.
    std::optional<Position> clockPosition(double stationTime) const;

    // Absent without a position, or when the track has no title.
    std::optional<Song> nowPlaying(EpochSeconds date) const;

    // The next playable songs after the current one, at most `count` of them, looking at
    // most two cycles' worth of slots ahead (so at most 2·n entries).
    QList<int> upNext(int count, EpochSeconds date) const;

    // The song to join at `date`: the one the clock plays then, at its second; or the
    // next playable song from its start when fewer than `endMargin` seconds of the
    // clock's song are left, or when the clock's song is `played` (one the radio already
    // started and Music is past). The clock's song stays when no song comes next. Absent
    // without a position.
    std::optional<Join> songToJoin(EpochSeconds date, double endMargin,
                                   std::optional<int> played = std::nullopt) const;

    // The station time at which `track` plays at `offset` seconds, in whichever of the
    // previous, current and next cycle lies nearest the station time at `date` (a tie
    // keeps the earlier cycle). Returns the station time unchanged when the station
    // has no schedule, the track is out of range, or the time cannot be placed.
    double clockTime(int track, EpochSeconds date, double offset) const;

    // Moves the clock by the smallest amount that makes `track` play at `offset` at
    // `date`, and lets it run on from there. A non-finite date or result is ignored, so
    // that bad input can never poison the clock for good.
    void reanchor(int track, double offset, EpochSeconds date);

    // FNV-1a 64 over the UTF-8 bytes of an id: the seed of every shuffle of the station.
    static quint64 idHash(QStringView id);

    bool operator==(const Station&) const = default;
};

// The initials a cover without a picture shows: the first user-perceived character
// (a whole emoji, flag or letter with its marks) of each of the first two words,
// words split at spaces, upper-cased. Empty for an empty name or one of spaces.
QString stationInitials(const QString& name);

// A permutation of 0..n-1 that depends on nothing but (n, id, cycle), so every part of
// the program, in every run, computes the same order. Empty for n <= 0.
QList<int> seededShuffle(int n, const QString& id, qint64 cycle);
