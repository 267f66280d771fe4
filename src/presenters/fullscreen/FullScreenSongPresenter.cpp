/*
 * Turns the focused station, the tuner, its music state, the station art and the cover-swap state
 * into the text, art and styling of full screen's song block. Every source's change funnels into
 * one changed signal, which followTexts also hears, so the title and first line cross-fade
 * whenever anything moves. block() picks one of five states, and the text getters each switch on
 * it. While the covers are swapped and there is song art, the title becomes the song line and the
 * station's name drops to the first line. tick re-reads the schedule to notice a song change and
 * refresh the preview art.
 */
#include "FullScreenSongPresenter.h"

#include "FullScreenCoverSwap.h"
#include "FullScreenLook.h"
#include "FullScreenState.h"

#include "look/SystemFont.h"
#include "look/ThemePalette.h"
#include "presenters/player/StationStripPresenter.h"
#include "radio/Lineup.h"
#include "radio/StationArt.h"
#include "radio/Tuner.h"

#include <QFontMetricsF>

FullScreenSongPresenter::FullScreenSongPresenter(const Lineup& lineup, const Tuner& tuner, StationArt& art,
                                                 FullScreenState& state, FullScreenCoverSwap& swap, Appearance& look,
                                                 QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_tuner(tuner)
    , m_art(art)
    , m_state(state)
    , m_swap(swap)
    , m_look(look)
    , m_titleFade(new TextCrossFade(this))
    , m_firstLineFade(new TextCrossFade(this))
{
    connect(&m_look, &Appearance::changed, this, &FullScreenSongPresenter::changed);
    for (auto signal : {&Lineup::stationsChanged, &Lineup::focusedChanged})
        connect(&m_lineup, signal, this, &FullScreenSongPresenter::changed);
    for (auto signal : {&Tuner::isOnChanged, &Tuner::statusChanged, &Tuner::tunedIDChanged, &Tuner::isPreviewingChanged,
                        &Tuner::isLiveChanged, &Tuner::statusLabelChanged})
        connect(&m_tuner, signal, this, &FullScreenSongPresenter::changed);
    for (auto signal :
         {&MusicState::liveTitleChanged, &MusicState::liveArtistChanged, &MusicState::musicPlayingChanged})
        connect(&m_tuner.musicState(), signal, this, &FullScreenSongPresenter::changed);
    for (auto signal : {&StationArt::nowArtworkChanged, &StationArt::previewArtworkChanged})
        connect(&m_art, signal, this, &FullScreenSongPresenter::changed);
    connect(&m_state, &FullScreenState::coversSwappedChanged, this, &FullScreenSongPresenter::changed);
    // The fades hear changed like any view does, including the changes from setK and tick.
    connect(this, &FullScreenSongPresenter::changed, this, &FullScreenSongPresenter::followTexts);
    // Called once here, so the fades start with the present texts rather than empty ones.
    followTexts();
}

void FullScreenSongPresenter::followTexts()
{
    // The swap under way carries its duration; any other change jumps.
    const double seconds = m_swap.milliseconds() / 1000.0;
    m_titleFade->setText(title(), seconds);
    m_firstLineFade->setText(firstLine(), seconds);
}

void FullScreenSongPresenter::setK(double k)
{
    // An equal k emits nothing; changed would also restart the text fades.
    if (m_k == k)
        return;
    m_k = k;
    Q_EMIT changed();
}

bool FullScreenSongPresenter::titleIsSongLine() const
{
    // Both song art and a title are needed. Swapped covers with no title leave the station's name
    // as the title.
    return m_state.coversSwapped() && !m_tuner.isTuning() && !fullScreenSongArt(m_lineup, m_tuner, m_art).isNull()
        && fullScreenSongTitle(m_lineup, m_tuner).has_value();
}

QString FullScreenSongPresenter::title() const
{
    return titleIsSongLine() ? fullScreenSongLine(m_lineup, m_tuner) : m_lineup.focusedStation().name;
}

bool FullScreenSongPresenter::titleScrolls() const
{
    // The negated test also catches NaN, before any font is built at size 0.
    if (!(m_k > 0) || !titleIsSongLine())
        return false;
    const QFontMetricsF metrics(SystemFont::font(titleFontSize * m_k, SystemFont::Weight::Black));
    // Both the font and titleWidth are scaled by k, so the comparison holds in pixels.
    return metrics.horizontalAdvance(title()) > titleWidth * m_k;
}

bool FullScreenSongPresenter::onAir() const
{
    return m_tuner.isLive();
}

FullScreenSongPresenter::Block FullScreenSongPresenter::block() const
{
    // Order matters: the placeholder wins over tuning, and tuning over previewing; only a
    // non-empty live title gives Live.
    if (m_lineup.focusedStation().isPlaceholder())
        return Block::Off;
    if (m_tuner.isTuning())
        return Block::Tuning;
    if (m_tuner.isPreviewing())
        return Block::Schedule;
    if (!m_tuner.musicState().liveTitle().isEmpty())
        return Block::Live;
    return Block::Status;
}

QString FullScreenSongPresenter::blockName() const
{
    switch (block()) {
    case Block::Off:
        return QStringLiteral("off");
    case Block::Tuning:
        return QStringLiteral("tuning");
    case Block::Schedule:
        return QStringLiteral("schedule");
    case Block::Live:
        return QStringLiteral("live");
    case Block::Status:
        break;
    }
    return QStringLiteral("status");
}

QString FullScreenSongPresenter::blockText() const
{
    switch (block()) {
    case Block::Off:
        return QStringLiteral("Radio Off");
    case Block::Tuning:
        return QStringLiteral("Tuning in…");
    case Block::Status:
        // With the tuner off this is a prompt; with it on, the tuner's own status label.
        return m_tuner.isOn() ? m_tuner.statusLabel() : QStringLiteral("Press Space to play");
    case Block::Schedule:
    case Block::Live:
        break;
    }
    // Schedule and Live show the song lines instead, so they have no block text.
    return {};
}

double FullScreenSongPresenter::blockTextSize() const
{
    return block() == Block::Off ? 30 : 26;
}

bool FullScreenSongPresenter::blockTextBold() const
{
    return block() == Block::Off;
}

double FullScreenSongPresenter::blockTextOpacity() const
{
    return block() == Block::Off ? 0.6 : 0.7;
}

std::optional<FullScreenSongPresenter::Song> FullScreenSongPresenter::shownSong() const
{
    switch (block()) {
    case Block::Schedule:
        if (const std::optional<Station::Song> song = m_lineup.focusedStation().nowPlaying(Clock::shared().now()))
            return Song{song->title, song->artist, song->number};
        // Between scheduled songs, Schedule shows no song.
        return std::nullopt;
    case Block::Live:
        // A live song has no schedule number, so it gets 0.
        return Song{m_tuner.musicState().liveTitle(), m_tuner.musicState().liveArtist(), 0};
    case Block::Off:
    case Block::Tuning:
    case Block::Status:
        break;
    }
    return std::nullopt;
}

QString FullScreenSongPresenter::firstLine() const
{
    const std::optional<Song> song = shownSong();
    if (!song)
        return {};
    // When the covers are swapped, the station's name moves here because the title shows the song
    // line.
    return titleIsSongLine() ? m_lineup.focusedStation().name : song->title;
}

QString FullScreenSongPresenter::artistLine() const
{
    const std::optional<Song> song = shownSong();
    return song && !titleIsSongLine() ? song->artist : QString();
}

double FullScreenSongPresenter::linesOpacity() const
{
    // A live title whose music is not playing is drawn at half opacity.
    return block() == Block::Live && !m_tuner.musicState().musicPlaying() ? 0.5 : 1;
}

QImage FullScreenSongPresenter::art() const
{
    return fullScreenSongArt(m_lineup, m_tuner, m_art);
}

bool FullScreenSongPresenter::hasArt() const
{
    // While tuning, the art is the station's own cover, so it does not count as song art.
    return !m_tuner.isTuning() && !art().isNull();
}

bool FullScreenSongPresenter::swapped() const
{
    return m_state.coversSwapped() && hasArt();
}

QString FullScreenSongPresenter::stationId() const
{
    return m_lineup.focusedStation().id;
}

QString FullScreenSongPresenter::coverHelp() const
{
    if (!hasArt())
        return {};
    // Offers the opposite of what the small cover shows now.
    return swapped() ? QStringLiteral("Show the album's cover here") : QStringLiteral("Show the station's cover here");
}

void FullScreenSongPresenter::clickSmallCover()
{
    // Without song art there is nothing to swap, so the click does nothing.
    if (hasArt())
        m_swap.click();
}

void FullScreenSongPresenter::tick()
{
    // Only a scheduled song counts; any other block resets the remembered number to none.
    const std::optional<Song> song = block() == Block::Schedule ? shownSong() : std::nullopt;
    const QString station = m_lineup.focusedStation().id;
    const std::optional<int> number = song ? std::optional<int>(song->number) : std::nullopt;
    // On station A, song 4 followed by song 5 updates the preview. A first tick, a station change
    // or a gap with no song does not.
    const bool moved = station == m_previewStation && m_previewNumber && number && *number != *m_previewNumber;
    m_previewStation = station;
    m_previewNumber = number;
    if (moved)
        m_art.updatePreview();
    // Emits on every tick, so answers that depend on the time are read again.
    Q_EMIT changed();
}

double FullScreenSongPresenter::onAirOpacityNow() const
{
    return OnAirDotPresenter::opacity(Clock::shared().now(), onAirPeriod);
}

QColor FullScreenSongPresenter::accent() const
{
    return fullScreenAccent(m_look).color();
}

QColor FullScreenSongPresenter::onAirColor()
{
    return Palette::onAirRed().color();
}
