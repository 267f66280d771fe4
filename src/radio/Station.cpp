#include "Station.h"

#include "look/Appearance.h"

#include "platform/files/Defaults.h"
#include "RadioDefaults.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace {

constexpr quint64 kGolden = 0x9e3779b97f4a7c15ULL;

// Every call reads the flag afresh: the shuffle switch relies on a flip taking effect
// on the very next computation, with nothing cached in between.
bool shuffleStations()
{
    return Defaults::standard().boolValue(RadioDefaults::shuffleStations).value_or(false);
}

class SplitMix64 {
public:
    explicit SplitMix64(quint64 seed) : m_state(seed) {}

    quint64 next()
    {
        m_state += kGolden;
        quint64 z = m_state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

private:
    quint64 m_state;
};

// The cycle goes in as its two's-complement bit pattern, so neighbouring cycles are
// reached by wrapping unsigned arithmetic and no cycle number is out of range here.
quint64 shuffleSeed(quint64 idHash, quint64 cycleBits)
{
    return idHash ^ (cycleBits * kGolden);
}

// Fisher-Yates from the top, one draw per k whether or not it swaps: the draw count
// is part of the order's definition.
void shuffleInto(int* order, int n, quint64 seed)
{
    std::iota(order, order + n, 0);
    if (n <= 1)
        return;
    SplitMix64 random(seed);
    for (int k = n - 1; k >= 1; --k) {
        const auto j = static_cast<int>(random.next() % static_cast<quint64>(k + 1));
        if (j != k)
            std::swap(order[k], order[j]);
    }
}

// The last element of a shuffle is settled by its first draw and never touched again,
// so the previous cycle's last song costs one draw instead of a second shuffle.
int lastOfShuffle(int n, quint64 seed)
{
    return static_cast<int>(SplitMix64(seed).next() % static_cast<quint64>(n));
}

// Air time: a song that cannot be played (0 or, against the invariant, negative)
// takes none. NaN is kept so that the cycle length shows it.
double airTime(double duration)
{
    return duration < 0 ? 0.0 : duration;
}

// floor(t / T) as a cycle number, when it and its neighbours fit 64 bits. The bounds
// are exclusive on both sides: every double above -2^63 lies at least 1024 above it and
// every double below 2^63 at least 1024 below, so c - 1 and c + 2 (the furthest any
// operation looks) never overflow. NaN and infinities fail the comparison too.
std::optional<qint64> cycleAt(double stationTime, double cycleLength)
{
    const double cycle = std::floor(stationTime / cycleLength);
    if (!(cycle > -0x1p63 && cycle < 0x1p63))
        return std::nullopt;
    return static_cast<qint64>(cycle);
}

// One operation's view of a station: the flag and the id's hash are taken once, so a
// single answer never mixes two settings of the flag.
class StationClock {
public:
    explicit StationClock(const Station& station)
        : m_station(station)
        , m_n(station.durations.size() <= INT_MAX ? static_cast<int>(station.durations.size()) : 0)
        , m_shuffle(m_n >= 2 && shuffleStations())
        , m_idHash(m_shuffle ? Station::idHash(station.id) : 0)
    {
    }

    int trackCount() const { return m_n; }

    QList<int> order(qint64 cycle) const
    {
        QList<int> order(m_n);
        if (!m_shuffle) {
            std::iota(order.begin(), order.end(), 0);
            return order;
        }
        int* slots = order.data();
        const auto cycleBits = static_cast<quint64>(cycle);
        shuffleInto(slots, m_n, shuffleSeed(m_idHash, cycleBits));
        // Keeps a song from playing twice in a row across the boundary. With three or
        // more songs slot 1 is never the last slot, so the previous cycle's plain
        // shuffle still ends on the song that cycle really plays last.
        if (m_n >= 3 && slots[0] == lastOfShuffle(m_n, shuffleSeed(m_idHash, cycleBits - 1)))
            std::swap(slots[0], slots[1]);
        return order;
    }

    // With the order of the position's cycle, which callers need next anyway.
    std::optional<Station::Position> position(double stationTime, QList<int>* orderOut = nullptr) const
    {
        const double length = m_station.cycleLength();
        if (m_n == 0 || !(length > 0) || !std::isfinite(length))
            return std::nullopt;
        const std::optional<qint64> cycle = cycleAt(stationTime, length);
        if (!cycle)
            return std::nullopt;

        QList<int> order = this->order(*cycle);
        // Rounding in t / T can put t a hair before the cycle's start; that is its start.
        double rest = std::max(stationTime - length * static_cast<double>(*cycle), 0.0);
        std::optional<Station::Position> found;
        int firstPlayable = -1;
        for (int slot = 0; slot < m_n; ++slot) {
            const double duration = m_station.durations[order[slot]];
            if (!(duration > 0))
                continue;
            if (firstPlayable < 0)
                firstPlayable = slot;
            if (rest < duration) {
                found = Station::Position{*cycle, slot, rest};
                break;
            }
            rest -= duration;
        }
        // Past the last slot only through rounding at the very end of a cycle (or far
        // from zero, where doubles are coarser than a song). Start the cycle over, at
        // its first song that can play: slot 0 may hold one that cannot.
        if (!found)
            found = Station::Position{*cycle, std::max(firstPlayable, 0), 0.0};
        if (orderOut)
            *orderOut = std::move(order);
        return found;
    }

private:
    const Station& m_station;
    int m_n;
    bool m_shuffle;
    quint64 m_idHash;
};

} // namespace

Station Station::placeholder()
{
    Station station;
    station.name = QStringLiteral("Radio Off");
    return station;
}

double Station::cycleLength() const
{
    double length = 0;
    for (double duration : durations)
        length += airTime(duration);
    return length;
}

bool Station::hasSchedule() const
{
    const double length = cycleLength();
    return !durations.isEmpty() && length > 0 && std::isfinite(length);
}

double Station::stationTime(EpochSeconds date) const
{
    if (memory)
        return memory->offset + (date - memory->at);
    return date;
}

QList<int> Station::playOrder(qint64 cycle) const
{
    return StationClock(*this).order(cycle);
}

std::optional<Station::Position> Station::clockPosition(double stationTime) const
{
    return StationClock(*this).position(stationTime);
}

std::optional<Station::Song> Station::nowPlaying(EpochSeconds date) const
{
    QList<int> order;
    const std::optional<Position> position = StationClock(*this).position(stationTime(date), &order);
    if (!position)
        return std::nullopt;
    const int track = order[position->slot];
    if (track >= trackNames.size())
        return std::nullopt;
    return Song{trackNames[track], artists.value(track), track + 1};
}

QList<int> Station::upNext(int count, EpochSeconds date) const
{
    QList<int> next;
    if (count <= 0)
        return next;
    const StationClock clock(*this);
    QList<int> order;
    const std::optional<Position> position = clock.position(stationTime(date), &order);
    if (!position)
        return next;

    const int n = clock.trackCount();
    const qint64 maxSteps = 2 * static_cast<qint64>(n);
    next.reserve(static_cast<qsizetype>(std::min<qint64>(count, maxSteps)));
    qint64 cycle = position->cycle;  // at most cycle + 2 is reached, which always fits
    int slot = position->slot;
    for (qint64 step = 0; step < maxSteps && next.size() < count; ++step) {
        if (++slot == n) {
            slot = 0;
            order = clock.order(++cycle);
        }
        // An unplayable song is passed over but still uses its step.
        const int track = order[slot];
        if (durations[track] > 0)
            next.append(track);
    }
    return next;
}

std::optional<Station::Join> Station::songToJoin(EpochSeconds date, double endMargin,
                                                std::optional<int> played) const
{
    QList<int> order;
    const std::optional<Position> position = StationClock(*this).position(stationTime(date), &order);
    if (!position)
        return std::nullopt;
    Join join{order[position->slot], position->offset};
    const bool ending = join.track < durations.size() && durations[join.track] - join.offset < endMargin;
    if (ending || played == join.track) {
        const QList<int> next = upNext(1, date);
        if (!next.isEmpty())
            join = Join{next.first(), 0};
    }
    return join;
}

double Station::clockTime(int track, EpochSeconds date, double offset) const
{
    const double now = stationTime(date);
    const StationClock clock(*this);
    const int n = clock.trackCount();
    const double length = cycleLength();
    if (!(length > 0) || !std::isfinite(length) || track < 0 || track >= n || !std::isfinite(offset))
        return now;
    const std::optional<qint64> cycle = cycleAt(now, length);
    if (!cycle)
        return now;

    double best = now;
    double bestDistance = std::numeric_limits<double>::infinity();
    bool found = false;
    for (qint64 k = *cycle - 1; k <= *cycle + 1; ++k) {
        const QList<int> order = clock.order(k);
        double start = 0;
        for (int slot = 0; slot < n && order[slot] != track; ++slot)
            start += airTime(durations[order[slot]]);
        const double candidate = offset + (static_cast<double>(k) * length + start);
        const double distance = std::abs(candidate - now);
        // Strictly nearer only: on a tie the earlier cycle stays.
        if (!found || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
            found = true;
        }
    }
    return best;
}

void Station::reanchor(int track, double offset, EpochSeconds date)
{
    if (!std::isfinite(date))
        return;
    const double time = clockTime(track, date, offset);
    if (!std::isfinite(time))
        return;
    memory = Memory{time, date};
}

quint64 Station::idHash(QStringView id)
{
    // Encodes UTF-8 on the fly rather than through toUtf8(), which would allocate on
    // every shuffle. A lone surrogate becomes '?', exactly as QString::toUtf8 makes it.
    quint64 hash = 0xcbf29ce484222325ULL;
    const auto feed = [&hash](char32_t byte) { hash = (hash ^ byte) * 0x100000001b3ULL; };
    const qsizetype size = id.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t code = id[i].unicode();
        if (code < 0x80) {
            feed(code);
        } else if (code < 0x800) {
            feed(0xC0 | (code >> 6));
            feed(0x80 | (code & 0x3F));
        } else if (QChar::isSurrogate(code)) {
            if (QChar::isHighSurrogate(code) && i + 1 < size && id[i + 1].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(id[i], id[i + 1]);
                ++i;
                feed(0xF0 | (code >> 18));
                feed(0x80 | ((code >> 12) & 0x3F));
                feed(0x80 | ((code >> 6) & 0x3F));
                feed(0x80 | (code & 0x3F));
            } else {
                feed('?');
            }
        } else {
            feed(0xE0 | (code >> 12));
            feed(0x80 | ((code >> 6) & 0x3F));
            feed(0x80 | (code & 0x3F));
        }
    }
    return hash;
}

QList<int> seededShuffle(int n, const QString& id, qint64 cycle)
{
    QList<int> order(std::max(n, 0));
    shuffleInto(order.data(), static_cast<int>(order.size()),
                shuffleSeed(Station::idHash(id), static_cast<quint64>(cycle)));
    return order;
}

CoverStyle Station::effectiveCoverStyle(CoverStyle appDefault) const
{
    CoverStyle own = appDefault;
    if (coverStyle)
        own = *coverStyle;
    else if (!customCover.isNull())
        return CoverStyle::Custom;
    switch (own) {
    case CoverStyle::Mosaic:
        return CoverStyle::Mosaic;
    case CoverStyle::AppleMusic:
        return musicCover.isNull() ? CoverStyle::Mosaic : CoverStyle::AppleMusic;
    case CoverStyle::Custom:
        if (!customCover.isNull())
            return CoverStyle::Custom;
        if (appDefault == CoverStyle::AppleMusic && !musicCover.isNull())
            return CoverStyle::AppleMusic;
        return CoverStyle::Mosaic;
    }
    return CoverStyle::Mosaic;
}

CoverStyle Station::effectiveCoverStyle() const
{
    return effectiveCoverStyle(Appearance::shared().player().coverStyle());
}

QImage Station::shownCover() const
{
    return shownCover(Appearance::shared().player().coverStyle());
}

CompressedCover Station::ownCover(CoverStyle style) const
{
    switch (style) {
    case CoverStyle::AppleMusic:
        return musicCover;
    case CoverStyle::Custom:
        return customCover;
    case CoverStyle::Mosaic:
        break;
    }
    return {};
}

QImage Station::shownCover(CoverStyle appDefault) const
{
    const CompressedCover own = ownCover(effectiveCoverStyle(appDefault));
    return own.isNull() ? autoCover.image() : own.image();
}

QImage Station::shownThumbnail(int side) const
{
    return shownThumbnailLater(side)();
}

LaterThumbnail Station::shownThumbnailLater(int side) const
{
    return LaterThumbnail(ownCover(effectiveCoverStyle()), autoCover, side);
}

LaterThumbnail::LaterThumbnail(CompressedCover own, StationMosaic mosaic, int side)
    : m_own(std::move(own))
    , m_side(side)
{
    if (m_own.isNull())
        m_mosaic = std::move(mosaic);
}

QImage LaterThumbnail::operator()() const
{
    return m_own.isNull() ? m_mosaic.thumbnail(m_side) : m_own.thumbnail(m_side);
}

bool LaterThumbnail::operator==(const LaterThumbnail& other) const
{
    return m_side == other.m_side && m_own == other.m_own && m_mosaic == other.m_mosaic;
}

QString stationInitials(const QString& name)
{
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    QString letters;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, words.size()); ++i) {
        const QString& word = words[i];
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word);
        const qsizetype end = characters.toNextBoundary();
        letters += word.left(end > 0 ? end : word.size());
    }
    return letters.toUpper();
}
