/*
 * Lays out the station strip. For each station the dial gives an offset from the needle, and
 * StripCovers turns that offset into a position, scale, opacity, saturation and depth. The covers
 * within drawing range fill a fixed set of slots that QML items bind to. Lineup, dial and tuner
 * changes run refresh, which updates the swipe tip, the focused name and the on-air dot and then
 * asks the frame pacer for a layout. Style changes ask for a layout directly, and taps, drops and
 * refusal messages go back through the dial and the station art.
 */
#include "presenters/player/StationStripPresenter.h"

#include "presenters/player/FramePacer.h"

#include "look/ThemePalette.h"
#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "radio/StationArt.h"
#include "radio/Tuner.h"
#include "radio/Station.h"
#include "platform/process/DebugLog.h"
#include "platform/time/Scheduler.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

// The first step away from the needle, then each further one.
constexpr double firstStep = 82.24;
constexpr double laterStep = 58.4;

QString contentText(StripCovers::CoverContent content)
{
    switch (content) {
    case StripCovers::CoverContent::Power: return QStringLiteral("power");
    case StripCovers::CoverContent::Picture: return QStringLiteral("picture");
    case StripCovers::CoverContent::Initials: return QStringLiteral("initials");
    }
    return {};
}

} // namespace

namespace StripCovers {

double coverScale(double a)
{
    // Shrinks by 0.26 per step up to two steps away: 0.74 at one step, and 0.48 from two steps on.
    return 1 - 0.26 * std::min(a, 2.0);
}

double coverOpacity(double a)
{
    // Fades by 0.42 per step and reaches zero just past 2.38 steps.
    return std::max(0.0, 1 - 0.42 * a);
}

double coverSaturation(double a)
{
    // Loses half of its saturation by one step and stays there.
    return 1 - 0.5 * std::min(a, 1.0);
}

double coverOffset(double d)
{
    const double a = std::abs(d);
    // The offset is linear up to the first step, then adds laterStep per step. For example, d =
    // -1.5 gives a = 1.5 and g = 82.24 + 29.2 = 111.44, placed at -111.44.
    const double g = a <= 1 ? firstStep * a : firstStep + laterStep * (a - 1);
    return d < 0 ? -g : (d > 0 ? g : 0);
}

QRectF CoverLayout::hitRect() const
{
    const double side = StationStripSizes::coverSize * scale;
    // A square of the full cover size times the scale, centred on the cover. Neighbouring squares
    // may overlap, and coverAt settles that by z.
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

QList<CoverLayout> layoutCovers(const QList<double>& offsets, double width, double height)
{
    QList<CoverLayout> covers;
    const double cx = width / 2;
    const double cy = height / 2;
    // The loop position i is the station's index, kept in cover.index because skipped stations
    // leave gaps in the result.
    for (qsizetype i = 0; i < offsets.size(); ++i) {
        const double d = offsets[i];
        const double a = std::abs(d);
        // NaN fails this too: a dial with no position draws nothing.
        if (!isDrawn(a))
            continue;
        CoverLayout cover;
        cover.index = int(i);
        cover.d = d;
        cover.a = a;
        cover.centre = QPointF(cx + coverOffset(d), cy);
        cover.scale = coverScale(a);
        cover.opacity = coverOpacity(a);
        cover.saturation = coverSaturation(a);
        cover.z = coverZ(a);
        cover.outlineWidth = outlineWidth(a);
        cover.shadowOpacity = shadowOpacity(a);
        cover.isCentre = isCentre(a);
        covers.append(cover);
    }
    return covers;
}

std::optional<int> coverAt(const QList<CoverLayout>& covers, QPointF point)
{
    const CoverLayout* top = nullptr;
    for (const CoverLayout& cover : covers) {
        // Only a strictly greater z wins, so of two equal depths the earlier cover in the list
        // keeps the hit.
        if (cover.hitRect().contains(point) && (!top || cover.z > top->z))
            top = &cover;
    }
    if (!top)
        return std::nullopt;
    return top->index;
}

QImage coverPicture(const Station& station, CoverStyle appDefault)
{
    return station.shownCover(appDefault);
}

CoverContent coverContent(const Station& station, CoverStyle appDefault)
{
    if (station.isPlaceholder())
        return CoverContent::Power;
    // As `Station::shownCover` chooses, told without drawing a mosaic: the style's own
    // picture, else the mosaic.
    const bool picture = !station.ownCover(station.effectiveCoverStyle(appDefault)).isNull() || !station.autoCover.isNull();
    return picture ? CoverContent::Picture : CoverContent::Initials;
}

}  // namespace StripCovers

bool StationStripPresenter::swipeTipActive(bool wanted, bool resting, int stationCount, bool rolling)
{
    // The tip needs at least two stations to swipe between, and it stops during a roll or while
    // resting.
    return wanted && !resting && stationCount >= 2 && !rolling;
}

// ----- Presenter

StationStripPresenter::StationStripPresenter(const Lineup& lineup, const Tuner& tuner, DialMotion& dial,
                                             StationArt& art, Appearance& look, QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_tuner(tuner)
    , m_dial(dial)
    , m_art(art)
    , m_look(look)
    , m_sizes(new StationStripSizes(this))
    , m_onAirDot(new OnAirDotPresenter(this))
    , m_frames(new FramePacer([this] { layOut(); }, this))
{
    // The slots are created once as children, and layOut only refills them.
    for (StripCoverSlot*& slot : m_slots)
        slot = new StripCoverSlot(this);
    for (auto signal : {&Lineup::stationsChanged, &Lineup::focusedChanged, &Lineup::focusedStationChanged})
        connect(&lineup, signal, this, &StationStripPresenter::refresh);
    for (auto signal : {&DialMotion::posChanged, &DialMotion::isRollingChanged})
        connect(&dial, signal, this, &StationStripPresenter::refresh);
    connect(&tuner, &Tuner::isLiveChanged, this, &StationStripPresenter::refresh);
    connect(&look.player(), &PlayerOptions::coverStyleChanged, this, &StationStripPresenter::relayout);
    connect(&look, &Appearance::changed, this, &StationStripPresenter::colorsChanged);
    connect(&art, &StationArt::coverRefused, this, &StationStripPresenter::setRefusal);
    // This first refresh makes the properties and the first layout reflect the lineup before any
    // signal arrives.
    refresh();
}

void StationStripPresenter::setRefusal(const QString& why)
{
    // Each call bumps a counter. A timer clears the message only if no newer call came since, so a
    // second refusal gets its full time.
    const quint64 shown = ++m_refusals;
    if (!why.isEmpty()) {
        // Only a non-empty message schedules a clearing, so clearing itself schedules nothing.
        Scheduler::shared().after(refusalSeconds, this, [this, shown] {
            if (shown == m_refusals)
                setRefusal(QString());
        });
    }
    if (why != m_refusal) {
        m_refusal = why;
        Q_EMIT refusalChanged();
    }
}

void StationStripPresenter::refresh()
{
    // A still strip never plays the tip, however much it is wanted.
    const bool plays = !m_still && swipeTipActive(m_tipWanted, m_tipResting, int(m_lineup.stations().size()),
                                                  m_dial.isRolling());
    if (plays != m_tipPlays) {
        m_tipPlays = plays;
        // tools/measure/cpu.sh and tip.sh measure the tip only while it plays.
        debugLog([plays] { return plays ? QStringLiteral("swipe tip: playing") : QStringLiteral("swipe tip: at rest"); });
        Q_EMIT swipeTipPlaysChanged();
    }
    const QString name = m_lineup.focusedStation().name;
    if (name != m_focusedName) {
        m_focusedName = name;
        Q_EMIT focusedNameChanged();
    }
    const bool dot = m_tuner.isLive();
    if (dot != m_showsOnAirDot) {
        m_showsOnAirDot = dot;
        Q_EMIT showsOnAirDotChanged();
    }
    // Always ends in a layout request, since the dial's position or the stations may have moved.
    relayout();
}

void StationStripPresenter::setFrameRate(double framesPerSecond)
{
    m_frames->setRate(framesPerSecond);
}

void StationStripPresenter::relayout()
{
    // Requests are gathered by the frame pacer, which calls layOut at its set rate, so several
    // changes in one frame lay out once.
    m_frames->request();
}

void StationStripPresenter::layOut()
{
    const QList<Station>& stations = m_lineup.stations();
    // The tip's lean moves the covers only while it plays; otherwise they stand still.
    const double lean = m_tipPlays ? m_lean : 0;
    QList<double> offsets;
    offsets.reserve(stations.size());
    for (qsizetype i = 0; i < stations.size(); ++i)
        offsets.append(m_dial.dialOffset(int(i), lean));
    m_covers = StripCovers::layoutCovers(offsets, m_width);

    const CoverStyle style = m_look.player().coverStyle();
    bool moved = false;
    // Every slot is visited, so slots beyond the drawn covers get a default cover and place.
    for (qsizetype i = 0; i < slotCount; ++i) {
        StripCoverSlot::Cover shown;
        StripCoverSlot::Place place;
        if (i < m_covers.size()) {
            const StripCovers::CoverLayout& cover = m_covers[i];
            const Station& station = stations[cover.index];
            const StripCovers::CoverContent content = StripCovers::coverContent(station, style);
            // Power and picture covers get no initials here.
            shown = {true, cover.index, station.id, contentText(content),
                     // The picture itself is the cover item's to draw (`StationCoverPresenter`).
                     content == StripCovers::CoverContent::Initials ? stationInitials(station.name) : QString(),
                     cover.isCentre, cover.outlineWidth, cover.shadowOpacity};
            place = {cover.centre.x(), cover.centre.y(), cover.z, cover.scale, cover.opacity, cover.saturation};
        }
        // The stations change by the dozen while a library arrives, mostly away from
        // the needle: a slot is told only when what it shows moved.
        moved = m_slots[size_t(i)]->show(shown, place) || moved;
    }
    // Emits one coversChanged for any number of moved slots, and none if nothing moved.
    if (moved)
        Q_EMIT coversChanged();
}

QVariantList StationStripPresenter::covers() const
{
    QVariantList covers;
    // Lists only the covers that are both drawn and held by a slot. Hit rects come from the
    // layout, and everything else comes from the slots.
    for (qsizetype i = 0; i < m_covers.size() && i < slotCount; ++i) {
        const StripCoverSlot::Cover& shown = m_slots[size_t(i)]->cover();
        const StripCoverSlot::Place& place = m_slots[size_t(i)]->place();
        QVariantMap entry;
        entry.insert(QStringLiteral("index"), shown.index);
        entry.insert(QStringLiteral("id"), shown.stationId);
        entry.insert(QStringLiteral("x"), place.x);
        entry.insert(QStringLiteral("y"), place.y);
        entry.insert(QStringLiteral("scale"), place.scale);
        entry.insert(QStringLiteral("opacity"), place.opacity);
        entry.insert(QStringLiteral("saturation"), place.saturation);
        entry.insert(QStringLiteral("z"), place.z);
        entry.insert(QStringLiteral("outlineWidth"), shown.outlineWidth);
        entry.insert(QStringLiteral("shadowOpacity"), shown.shadowOpacity);
        entry.insert(QStringLiteral("isCentre"), shown.isCentre);
        entry.insert(QStringLiteral("hitRect"), m_covers[i].hitRect());
        entry.insert(QStringLiteral("content"), shown.content);
        if (shown.content == contentText(StripCovers::CoverContent::Initials))
            entry.insert(QStringLiteral("initials"), shown.initials);
        covers.append(entry);
    }
    return covers;
}

StripCoverSlot* StationStripPresenter::coverSlot(int slot) const
{
    // A slot number out of range gives null rather than failing.
    return slot >= 0 && slot < slotCount ? m_slots[size_t(slot)] : nullptr;
}

void StationStripPresenter::setWidth(double width)
{
    // The comparison is exact, so a repeated width neither signals nor lays out.
    if (width == m_width)
        return;
    m_width = width;
    Q_EMIT widthChanged();
    relayout();
}

void StationStripPresenter::setStill(bool still)
{
    if (still == m_still)
        return;
    m_still = still;
    Q_EMIT stillChanged();
    refresh();
}

void StationStripPresenter::setSwipeTipWanted(bool wanted)
{
    if (wanted == m_tipWanted)
        return;
    m_tipWanted = wanted;
    Q_EMIT swipeTipChanged();
    refresh();
}

void StationStripPresenter::setSwipeTipResting(bool resting)
{
    if (resting == m_tipResting)
        return;
    m_tipResting = resting;
    Q_EMIT swipeTipChanged();
    refresh();
}

void StationStripPresenter::setLean(double lean)
{
    if (lean == m_lean)
        return;
    m_lean = lean;
    Q_EMIT leanChanged();
    // Lean moves the covers only while the tip plays, so other lean changes skip the layout.
    if (m_tipPlays)
        relayout();
}

QColor StationStripPresenter::edgeColor() const
{
    return Palette::themeEdge(m_look);
}

QColor StationStripPresenter::keyShadowColor() const
{
    return Palette::themeKeyShadow(m_look);
}

QColor StationStripPresenter::offCoverColor() const
{
    return Palette::themeOffCover(m_look);
}

void StationStripPresenter::tapCover(int index)
{
    // The tap is looked up by station index, not by slot.
    const auto cover = std::find_if(m_covers.cbegin(), m_covers.cend(),
                                    [index](const StripCovers::CoverLayout& c) { return c.index == index; });
    // The centre cover, and covers not drawn, ignore taps.
    if (cover == m_covers.cend() || cover->isCentre)
        return;
    // The learned callback runs before the dial moves, on each accepted tap.
    if (m_onLearned)
        m_onLearned();
    m_dial.moveDial(index);
}

bool StationStripPresenter::dropCover(const QMimeData& data)
{
    // A drop first clears any refusal shown. This also bumps the counter, so an earlier clearing
    // timer does nothing.
    setRefusal(QString());
    return m_art.dropCover(data);
}

bool StationStripPresenter::acceptsDrop(int index) const
{
    // Only the centre cover takes drops.
    return std::any_of(m_covers.cbegin(), m_covers.cend(),
                       [index](const StripCovers::CoverLayout& c) { return c.index == index && c.isCentre; });
}
