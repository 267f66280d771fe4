#include "MiniPlayerPresenter.h"

#include "presenters/player/BackdropPresenter.h"
#include "presenters/player/FramePacer.h"
#include "presenters/player/PlayerHover.h"
#include "presenters/player/TitleBarPresenter.h"

#include "look/ThemePalette.h"
#include "platform/time/Clock.h"
#include "radio/DialMotion.h"

#include <QVariantMap>

#include <cmath>
#include <utility>

MiniPlayerPresenter::MiniPlayerPresenter(const Lineup& lineup, const Tuner& tuner, const DialMotion& dial,
                                         PlayerHover& hover, std::function<void(bool)> setMini, Appearance& look,
                                         bool systemHasLiquidGlass, QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_tuner(tuner)
    , m_dial(dial)
    , m_hover(hover)
    , m_setMini(std::move(setMini))
    , m_look(look)
    , m_systemHasLiquidGlass(systemHasLiquidGlass)
    , m_frames(new FramePacer([this] { coversMoved(); }, this))
{
    connect(&hover, &PlayerHover::dotsChanged, this, &MiniPlayerPresenter::expandSymbolShownChanged);
    connect(&m_tuner, &Tuner::isLiveChanged, this, &MiniPlayerPresenter::showsOnAirDotChanged);
    connect(&m_lineup, &Lineup::focusedStationChanged, this, &MiniPlayerPresenter::helpTextChanged);
    connect(&m_dial, &DialMotion::posChanged, m_frames, &FramePacer::request);
    connect(&m_lineup, &Lineup::stationsChanged, m_frames, &FramePacer::runNow);
    connect(&m_lineup, &Lineup::focusedStationChanged, this, &MiniPlayerPresenter::refreshSong);
    for (auto signal : {&Tuner::isPreviewingChanged, &Tuner::isOnChanged, &Tuner::liveTitleChanged,
                        &Tuner::liveArtistChanged})
        connect(&m_tuner, signal, this, &MiniPlayerPresenter::refreshSong);
    connect(&m_look, &Appearance::changed, this, &MiniPlayerPresenter::lookChanged);
    followSong();
}

void MiniPlayerPresenter::followSong()
{
    // A previewed station's song changes on its own clock, with no signal.
    m_songTimer = Scheduler::shared().every(songRefreshSeconds, this, [this] { refreshSong(); });
    refreshSong();
}

void MiniPlayerPresenter::setFrameRate(double framesPerSecond)
{
    m_frames->setRate(framesPerSecond);
}

void MiniPlayerPresenter::coversMoved()
{
    // Hidden, the card reads its covers when it shows again.
    if (m_shown)
        Q_EMIT coversChanged();
    else
        m_coversStale = true;
}

void MiniPlayerPresenter::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (shown && std::exchange(m_coversStale, false))
        Q_EMIT coversChanged();
    Scheduler::shared().cancel(m_songTimer);
    m_songTimer = 0;
    if (shown)
        followSong();
    Q_EMIT shownChanged();
}

MiniPlayerPresenter::~MiniPlayerPresenter()
{
    Scheduler::shared().cancel(m_songTimer);
}

MiniPlayerPresenter::Song MiniPlayerPresenter::songFor(bool isPreviewing, const std::optional<Station::Song>& previewed,
                                     bool onPlaceholder, bool isOn, const QString& liveTitle,
                                     const QString& liveArtist)
{
    if (isPreviewing && previewed)
        return {previewed->title, previewed->artist};
    if (onPlaceholder && !isOn)
        return {};
    return {liveTitle, liveArtist};
}

double MiniPlayerPresenter::songOpacityFor(const QString& title)
{
    return title.isEmpty() ? 0.0 : 0.85;
}

std::optional<double> MiniPlayerPresenter::coverShift(double dialOffset, double side)
{
    if (!(std::abs(dialOffset) < coverReach))
        return std::nullopt;
    return (side + coverGap) * dialOffset;
}

double MiniPlayerPresenter::cornerRadiusFor(bool liquidGlass)
{
    return Backdrop::cardCornerRadius(liquidGlass);
}

double MiniPlayerPresenter::borderWidth() const
{
    return Backdrop::cardBorderWidth;
}

double MiniPlayerPresenter::expandSymbolSize() const { return TitleBarLook::dotSymbolSize(expandSymbol()); }

QSizeF MiniPlayerPresenter::expandDotHitPadding()
{
    return TitleBarLook::hitSize(TitleBarLook::windowDotPadding(true));
}

double MiniPlayerPresenter::expandDotSize() { return TitleBarLook::dotSize; }

bool MiniPlayerPresenter::expandSymbolShown() const { return m_hover.dots(); }

QColor MiniPlayerPresenter::expandDotOutline() const
{
    return TitleBarLook::dotOutline(true, m_look.effectiveTheme(), Palette::themeEdge(m_look));
}

double MiniPlayerPresenter::expandDotOutlineWidth() const
{
    return TitleBarLook::dotOutlineWidth(true, m_look.effectiveTheme());
}

bool MiniPlayerPresenter::liquidGlass() const
{
    return Palette::usesLiquidGlass(m_look, m_systemHasLiquidGlass);
}

QColor MiniPlayerPresenter::border() const
{
    return Backdrop::cardBorder(m_look, liquidGlass());
}

QColor MiniPlayerPresenter::coverOutline() const
{
    return Palette::themeEdge(m_look);
}

QColor MiniPlayerPresenter::ink() const
{
    return Palette::themeInk(m_look);
}

QVariantList MiniPlayerPresenter::covers(double side) const
{
    QVariantList covers;
    const QList<Station>& stations = m_lineup.stations();
    for (int i = 0; i < int(stations.size()); ++i) {
        if (const std::optional<double> shift = coverShift(m_dial.dialOffset(i, 0), side)) {
            covers.append(QVariantMap{{QStringLiteral("index"), i},
                                      {QStringLiteral("id"), stations[i].id},
                                      {QStringLiteral("x"), *shift}});
        }
    }
    return covers;
}

void MiniPlayerPresenter::setExpandHovered(bool hovered)
{
    m_hover.setDots(hovered);
}

void MiniPlayerPresenter::expand()
{
    if (m_setMini)
        m_setMini(false);
}

void MiniPlayerPresenter::refreshSong()
{
    const Station& focused = m_lineup.focusedStation();
    const bool previewing = m_tuner.isPreviewing();
    const Song song = songFor(previewing, previewing ? focused.nowPlaying(Clock::shared().now()) : std::nullopt,
                              focused.isPlaceholder(), m_tuner.isOn(), m_tuner.liveTitle(), m_tuner.liveArtist());
    if (song == m_song)
        return;
    m_song = song;
    Q_EMIT songChanged();
}
