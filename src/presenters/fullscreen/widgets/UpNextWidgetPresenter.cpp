/*
 * Works out the next one or two songs of the focused station and keeps the Up Next corner's copy
 * of them. upNextSongs reads the station's clock position, checks the current slot and collects
 * upcoming tracks with the seconds left in the current one; formatCountdown renders that as m:ss.
 * The presenter refreshes every second while shown and on lineup or art changes, looking up one
 * cover per song. It emits changed only when songs, caption or cover identity differ.
 */
#include "UpNextWidgetPresenter.h"

#include "presenters/fullscreen/SongArt.h"

#include "radio/Lineup.h"
#include "radio/StationList.h"
#include "radio/Station.h"

#include <cmath>

std::optional<UpNextSongs> upNextSongs(const Station& station, EpochSeconds date)
{
    if (station.isPlaceholder() || station.trackNames.size() < 2)
        return std::nullopt;
    const std::optional<Station::Position> position = station.clockPosition(station.stationTime(date));
    if (!position)
        return std::nullopt;
    const QList<int> order = station.playOrder(position->cycle);
    // value() gives -1 for a slot past the order, and the range check on durations keeps the later
    // at(current) in bounds.
    const int current = order.value(position->slot, -1);
    if (current < 0 || current >= station.durations.size())
        return std::nullopt;

    UpNextSongs next;
    const int wanted = station.trackNames.size() == 2 ? 1 : 2;
    for (const int index : station.upNext(wanted, date)) {
        // Indices from upNext outside the names are skipped, so fewer songs than wanted can come
        // back.
        if (index < 0 || index >= station.trackNames.size())
            continue;
        // Track is 1-based, so index 0 becomes track 1; a missing artist reads as empty through
        // value().
        next.songs.append(UpNextSong{station.trackNames.at(index), station.artists.value(index), index + 1});
    }
    // A 200 s song at offset 185.2 leaves 14.8 s; an offset past the end clamps to 0.
    const double left = station.durations.at(current) - position->offset;
    next.secondsToNext = left > 0 ? left : 0;
    return next;
}

QString formatCountdown(double seconds)
{
    // Far beyond any song, so the integer below cannot overflow.
    const double whole = seconds > 0 ? std::ceil(std::min(seconds, 1e9)) : 0;
    const auto total = static_cast<qint64>(whole);
    return QString::asprintf("%lld:%02lld", total / 60, total % 60);
}

UpNextWidgetPresenter::UpNextWidgetPresenter(const Lineup& lineup, const StationList& stationList, SongArt& art,
                                             QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_stationList(stationList)
    , m_art(art)
{
    // Only while shown: a lookup starts a fetch.
    const auto follow = [this] {
        if (shown())
            refresh();
    };
    connect(&m_lineup, &Lineup::focusedChanged, this, follow);
    connect(&m_lineup, &Lineup::stationsChanged, this, follow);
    connect(&art, &SongArt::imagesChanged, this, follow);
}

UpNextWidgetPresenter::~UpNextWidgetPresenter()
{
    // When shown, this cancels the repeat so its callback cannot run after destruction.
    setShown(false);
}

void UpNextWidgetPresenter::setShown(bool shown)
{
    if (shown == this->shown())
        return;
    if (shown) {
        m_timer = Scheduler::shared().every(1.0, this, [this] { refresh(); });
        refresh();
    } else {
        Scheduler::shared().cancel(m_timer);
        m_timer = 0;
    }
    Q_EMIT shownChanged();
}

QString UpNextWidgetPresenter::firstDetail() const
{
    if (m_songs.songs.isEmpty())
        return {};
    const QString countdown = QStringLiteral("in ") + formatCountdown(m_songs.secondsToNext);
    const QString& artist = m_songs.songs.first().artist;
    // "Artist · in 0:14", or just "in 0:14" when there is no artist.
    return artist.isEmpty() ? countdown : artist + QStringLiteral(" · ") + countdown;
}

void UpNextWidgetPresenter::refresh()
{
    const Station& station = m_lineup.focusedStation();
    // A station with no usable schedule becomes an empty list, which clears the songs and the
    // caption.
    UpNextSongs songs = upNextSongs(station, Clock::shared().now()).value_or(UpNextSongs{});
    QList<QImage> covers;
    for (const UpNextSong& song : std::as_const(songs.songs))
        covers.append(m_art.lookup(m_stationList, station, song.track));
    QString caption = songs.songs.isEmpty() ? QString() : QStringLiteral("Up next on ") + station.name;
    // Image identity is enough: the cache hands out the same image until it changes.
    const auto sameCovers = [&] {
        if (covers.size() != m_covers.size())
            return false;
        for (qsizetype i = 0; i < covers.size(); ++i) {
            if (covers.at(i).cacheKey() != m_covers.at(i).cacheKey())
                return false;
        }
        return true;
    };
    // secondsToNext is part of this comparison, so a running countdown still emits on each tick,
    // while an unchanged result does not.
    if (songs == m_songs && caption == m_caption && sameCovers())
        return;
    m_songs = std::move(songs);
    m_caption = std::move(caption);
    m_covers = std::move(covers);
    Q_EMIT changed();
}
