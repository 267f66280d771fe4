/*
 * Presents the mini player from a single radio model: it relays the radio's signals to its own
 * narrower ones, lists the covers within reach of the needle, and keeps the song shown under the
 * cover. The song is held in `m_song` and rebuilt on each related signal and on a repeating timer;
 * `songChanged` fires only when it differs. The expand dot reaches the owner through the `setMini`
 * callback.
 */
#include "MiniPlayer.h"

#include "presenters/player/PanelBackground.h"
#include "presenters/player/TitleBar.h"

#include "look/ThemePalette.h"
#include "platform/Clock.h"

#include <QVariantMap>

#include <cmath>

MiniPlayer::MiniPlayer(Radio& radio, std::function<void(bool)> setMini, Appearance& look, bool systemHasLiquidGlass,
                       QObject* parent)
    : QObject(parent)
    , m_radio(radio)
    , m_setMini(std::move(setMini))
    , m_look(look)
    , m_systemHasLiquidGlass(systemHasLiquidGlass)
{
    connect(&m_radio, &Radio::dotsHoverChanged, this, &MiniPlayer::expandSymbolShownChanged);
    connect(&m_radio, &Radio::isLiveChanged, this, &MiniPlayer::showsOnAirDotChanged);
    connect(&m_radio, &Radio::focusedStationChanged, this, &MiniPlayer::helpTextChanged);
    // Both a needle move and a new station list change which covers are in the window and where.
    for (auto signal : {&Radio::posChanged, &Radio::stationsChanged})
        connect(&m_radio, signal, this, &MiniPlayer::coversChanged);
    // Each of these can change which song the card shows; `refreshSong` reruns and emits only on a
    // real difference.
    for (auto signal : {&Radio::isPreviewingChanged, &Radio::focusedStationChanged, &Radio::isOnChanged,
                        &Radio::liveTitleChanged, &Radio::liveArtistChanged})
        connect(&m_radio, signal, this, &MiniPlayer::refreshSong);
    connect(&m_look, &Appearance::changed, this, &MiniPlayer::lookChanged);
    // A previewed station's song changes on its own clock, with no signal.
    m_songTimer = Scheduler::shared().every(songRefreshSeconds, this, [this] { refreshSong(); });
    // Read once here so the song is set before any signal or tick arrives.
    refreshSong();
}

MiniPlayer::~MiniPlayer()
{
    // Stops the repeating song timer along with the presenter.
    Scheduler::shared().cancel(m_songTimer);
}

MiniPlayer::Song MiniPlayer::songFor(bool isPreviewing, const std::optional<Station::Song>& previewed,
                                     bool onPlaceholder, bool isOn, const QString& liveTitle,
                                     const QString& liveArtist)
{
    // Order matters: a previewed song wins; a placeholder station while the radio is off shows
    // nothing; otherwise the live title and artist. Previewing with no current song falls through
    // to the later cases.
    if (isPreviewing && previewed)
        return {previewed->title, previewed->artist};
    if (onPlaceholder && !isOn)
        return {};
    return {liveTitle, liveArtist};
}

double MiniPlayer::songOpacityFor(const QString& title)
{
    // An empty title hides both lines; any title shows them at 0.85.
    return title.isEmpty() ? 0.0 : 0.85;
}

std::optional<double> MiniPlayer::coverShift(double dialOffset, double side)
{
    // The negated strict test also rejects NaN. With side 96, an offset of 0.5 shifts (96 + 8) ×
    // 0.5 = 52 points; an offset of exactly 1.5 is out.
    if (!(std::abs(dialOffset) < coverReach))
        return std::nullopt;
    return (side + coverGap) * dialOffset;
}

double MiniPlayer::cornerRadiusFor(bool liquidGlass)
{
    return Backdrop::cardCornerRadius(liquidGlass);
}

double MiniPlayer::borderWidth() const
{
    return Backdrop::cardBorderWidth;
}

double MiniPlayer::expandSymbolSize() const { return TitleBarLook::dotSymbolSize(expandSymbol()); }

QColor MiniPlayer::expandDotOutline() const
{
    return TitleBarLook::dotOutline(true, m_look.effectiveTheme(), Palette::themeEdge(m_look));
}

double MiniPlayer::expandDotOutlineWidth() const
{
    return TitleBarLook::dotOutlineWidth(true, m_look.effectiveTheme());
}

bool MiniPlayer::liquidGlass() const
{
    return Palette::usesLiquidGlass(m_look, m_systemHasLiquidGlass);
}

QColor MiniPlayer::border() const
{
    return Backdrop::cardBorder(m_look, liquidGlass());
}

QColor MiniPlayer::coverOutline() const
{
    return Palette::themeEdge(m_look);
}

QColor MiniPlayer::ink() const
{
    return Palette::themeInk(m_look);
}

QVariantList MiniPlayer::covers(double side) const
{
    QVariantList covers;
    const QList<Station>& stations = m_radio.stations();
    for (int i = 0; i < int(stations.size()); ++i) {
        // Out-of-reach stations are skipped, so the indexes in the list can have gaps; entries
        // stay in station order.
        if (const std::optional<double> shift = coverShift(m_radio.dialOffset(i, 0), side)) {
            covers.append(QVariantMap{{QStringLiteral("index"), i},
                                      {QStringLiteral("id"), stations[i].id},
                                      {QStringLiteral("x"), *shift}});
        }
    }
    return covers;
}

void MiniPlayer::setExpandHovered(bool hovered)
{
    m_radio.setDotsHover(hovered);
}

void MiniPlayer::expand()
{
    // Asks for the full player; with no callback the click does nothing.
    if (m_setMini)
        m_setMini(false);
}

void MiniPlayer::refreshSong()
{
    const Station& focused = m_radio.focusedStation();
    const bool previewing = m_radio.isPreviewing();
    // The focused station's current song is asked for only while previewing, at the shared clock's
    // present time.
    const Song song = songFor(previewing, previewing ? focused.nowPlaying(Clock::shared().now()) : std::nullopt,
                              focused.isPlaceholder(), m_radio.isOn(), m_radio.liveTitle(), m_radio.liveArtist());
    // The timer calls this every `songRefreshSeconds`, so the comparison keeps `songChanged` to
    // real changes.
    if (song == m_song)
        return;
    m_song = song;
    Q_EMIT songChanged();
}
