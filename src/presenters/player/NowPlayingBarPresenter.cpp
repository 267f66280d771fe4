/*
 * Presents the now-playing bar to QML from the lineup, the tuner and its music state, the station
 * art, the dial, the player window's visibility, the swipe demo and the look. The free functions
 * in NowPlayingDisplay pick the text and art states from a Situation snapshot, with the library
 * status outranking everything but a stepped-aside station. radioChanged is wired to every input
 * the bar reads; it emits stateChanged when the states move and contentChanged when either they
 * moved or the Content snapshot differs from the last one sent. A one-second preview timer runs
 * only while previewing with the player window visible. Colours are delegated to a
 * NowPlayingBarColors child.
 */
#include "presenters/player/NowPlayingBarPresenter.h"

#include "SwipeDemo.h"

#include "look/ThemePalette.h"
#include "platform/process/SystemVersion.h"
#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "presenters/panel/PlayerWindowState.h"
#include "radio/StationArt.h"
#include "radio/Tuner.h"


namespace NowPlayingDisplay {

bool swipeHintShown(const Situation& s)
{
    // Besides the other conditions, any library status also hides the hint.
    return s.swipeWanted && s.stationCount >= 2 && !s.isRolling && !s.statusIsError && !s.hasLibraryStatus
        && !s.isTuning;
}

Text text(const Situation& s)
{
    // A station the user left for Music keeps its note only while the radio stays off
    // and the needle stays on it.
    if (s.steppedAside && *s.steppedAside == s.focusedID && !s.isOn)
        return Text::SteppedAside;
    // The library not being the one asked for outlasts every tune: it stays until it is.
    if (s.hasLibraryStatus)
        return Text::Error;
    if (swipeHintShown(s))
        return Text::SwipeHint;
    if (s.isPreviewing)
        return Text::Preview;
    // A plain status error ranks below preview: previewing with an error and no library status
    // gives Preview; with a library status it gives Error.
    if (s.statusIsError)
        return Text::Error;
    if (s.isTuning)
        return Text::Tuning;
    if (!s.liveTitle.isEmpty())
        return Text::Song;
    return Text::Status;
}

Art art(const Situation& s)
{
    if (swipeHintShown(s))
        return Art::SwipeHint;
    if (s.isPreviewing)
        return Art::Preview;
    if (s.isTuning)
        return Art::StationCover;
    return Art::NowArtwork;
}

QString helpText(const QString& title, const QString& artist)
{
    if (title.isEmpty())
        return {};
    return artist + QStringLiteral(" – ") + title;
}

QString artistSuffix(const QString& artist)
{
    if (artist.isEmpty())
        return {};
    return QStringLiteral("  –  ") + artist;
}

QString quietText(bool isOn, const QString& statusLabel)
{
    return isOn ? statusLabel : nothingPlaying;
}

double leadingPadding(double artSize, bool liquidGlass)
{
    return liquidGlass ? (height - artSize) / 2 : 3;
}

double artCornerRadius(double artSize, bool liquidGlass)
{
    return liquidGlass ? artSize / 2 : 3;
}

QList<QString> swipeSuffixes()
{
    return {QStringLiteral("  or press ← →"), QStringLiteral("  or ← →")};
}

// Same rule as before: the first option that fits wins, otherwise the last, or 0 for an empty
// list.
int swipeChoice(const QList<double>& optionWidths, double available)
{
    for (qsizetype i = 0; i < optionWidths.size(); ++i) {
        if (optionWidths[i] <= available)
            return int(i);
    }
    return int(std::max<qsizetype>(optionWidths.size() - 1, 0));
}

std::optional<Station::Song> previewSong(const Station& station, EpochSeconds date)
{
    return station.nowPlaying(date);
}

bool previewTrackChanged(bool seenBefore, const std::optional<int>& before, const std::optional<int>& now)
{
    // A first reading, or the same track number again, is not a change.
    return seenBefore && before != now;
}

}  // namespace NowPlayingDisplay

// m_colors is built from m_systemGlass, so it depends on m_systemGlass being declared, and thus
// initialised, before it.
NowPlayingBarPresenter::NowPlayingBarPresenter(const Lineup& lineup, Tuner& tuner, const DialMotion& dial,
                                               StationArt& art, const PlayerWindowState& playerWindow,
                                               SwipeDemo& swipe, Appearance& look, double artSize, QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_tuner(tuner)
    , m_dial(dial)
    , m_art(art)
    , m_playerWindow(playerWindow)
    , m_swipe(swipe)
    , m_look(look)
    , m_artSize(artSize)
    , m_systemGlass(SystemVersion::hasLiquidGlass())
    , m_colors(new NowPlayingBarColors(look, m_systemGlass, this))
    , m_texts(new NowPlayingBarTexts(this))
{
    // Colours follow the look through m_colors' own signal, so only layout and content are
    // forwarded here.
    for (auto signal : {&NowPlayingBarPresenter::layoutChanged, &NowPlayingBarPresenter::contentChanged})
        connect(&m_look, &Appearance::changed, this, signal);
    // Everything the bar reads; not the needle's place, which it shows nothing of and
    // which changes 120 times a second while the dial moves (the station under it has
    // its own signal).
    for (auto signal : {&Lineup::stationsChanged, &Lineup::focusedChanged, &Lineup::focusedStationChanged})
        connect(&m_lineup, signal, this, &NowPlayingBarPresenter::radioChanged);
    // Every tuner flag that feeds the situation, the status texts or the artwork opacity is routed
    // through radioChanged.
    for (auto signal : {&Tuner::tunedIDChanged, &Tuner::isOnChanged, &Tuner::statusChanged, &Tuner::statusIsErrorChanged, &Tuner::libraryStatusChanged,
                        &Tuner::isPreviewingChanged, &Tuner::isLiveChanged, &Tuner::statusLabelChanged})
        connect(&m_tuner, signal, this, &NowPlayingBarPresenter::radioChanged);
    for (auto signal : {&MusicState::liveTitleChanged, &MusicState::liveArtistChanged, &MusicState::musicPlayingChanged,
                        &MusicState::steppedAsideChanged})
        connect(&m_tuner.musicState(), signal, this, &NowPlayingBarPresenter::radioChanged);
    for (auto signal : {&StationArt::nowArtworkChanged, &StationArt::nowArtworkKeyChanged,
                        &StationArt::previewArtworkChanged, &StationArt::previewKeyChanged})
        connect(&m_art, signal, this, &NowPlayingBarPresenter::radioChanged);
    connect(&m_dial, &DialMotion::isRollingChanged, this, &NowPlayingBarPresenter::radioChanged);
    // Visibility goes through radioChanged so that syncPreviewTimer pauses and resumes the preview
    // timer.
    connect(&m_playerWindow, &PlayerWindowState::visibleChanged, this, &NowPlayingBarPresenter::radioChanged);
    connect(&m_swipe, &SwipeDemo::wantedChanged, this, &NowPlayingBarPresenter::radioChanged);
    m_textState = textState();
    m_artState = artState();
    m_swipeShown = swipeHintShown();
    syncPreviewTimer();
    // The content snapshot is taken last, after syncPreviewTimer has read the preview song, so the
    // first comparison includes it.
    m_content = content();
}

NowPlayingBarPresenter::~NowPlayingBarPresenter()
{
    Scheduler::shared().cancel(m_previewTimer);
}

NowPlayingDisplay::Situation NowPlayingBarPresenter::situation() const
{
    NowPlayingDisplay::Situation s;
    s.swipeWanted = m_swipe.wanted();
    s.stationCount = int(m_lineup.stations().size());
    s.isRolling = m_dial.isRolling();
    s.isOn = m_tuner.isOn();
    s.statusIsError = m_tuner.statusIsError();
    // Any non-empty library status counts.
    s.hasLibraryStatus = !m_tuner.libraryStatus().isEmpty();
    s.isTuning = m_tuner.isTuning();
    s.isPreviewing = m_tuner.isPreviewing();
    s.steppedAside = m_tuner.musicState().steppedAside();
    s.focusedID = m_lineup.focusedStation().id;
    s.liveTitle = m_tuner.musicState().liveTitle();
    return s;
}

NowPlayingBarPresenter::TextState NowPlayingBarPresenter::textState() const
{
    return TextState(NowPlayingDisplay::text(situation()));
}

NowPlayingBarPresenter::ArtState NowPlayingBarPresenter::artState() const
{
    return ArtState(NowPlayingDisplay::art(situation()));
}

QString NowPlayingBarPresenter::helpText() const
{
    // The library's status is long: cut short in the bar, whole in its tooltip.
    if (textState() == TextState::Error && !m_tuner.libraryStatus().isEmpty())
        return m_tuner.libraryStatus();
    // Otherwise the help shows the live song, even while previewing or showing a status.
    return NowPlayingDisplay::helpText(m_tuner.musicState().liveTitle(), m_tuner.musicState().liveArtist());
}

QString NowPlayingBarPresenter::title() const
{
    switch (textState()) {
    case TextState::SteppedAside:
    case TextState::Song: return m_tuner.musicState().liveTitle();
    case TextState::Preview: return m_previewSong ? m_previewSong->title : QString();
    default: return {};
    }
}

QString NowPlayingBarPresenter::artistSuffix() const
{
    switch (textState()) {
    case TextState::SteppedAside:
    case TextState::Song: return NowPlayingDisplay::artistSuffix(m_tuner.musicState().liveArtist());
    case TextState::Preview: return m_previewSong ? NowPlayingDisplay::artistSuffix(m_previewSong->artist) : QString();
    default: return {};
    }
}

QString NowPlayingBarPresenter::plainText() const
{
    switch (textState()) {
    case TextState::Error:
        // An error raised by the library status shows that status; one raised by statusIsError
        // shows the status label.
        return m_tuner.libraryStatus().isEmpty() ? m_tuner.statusLabel() : m_tuner.libraryStatus();
    case TextState::Status: return NowPlayingDisplay::quietText(m_tuner.isOn(), m_tuner.statusLabel());
    default: return {};
    }
}

double NowPlayingBarPresenter::plainTextSize() const
{
    return textState() == TextState::Error ? 10 : 11;
}

bool NowPlayingBarPresenter::plainTextSemibold() const
{
    return textState() == TextState::Error;
}

double NowPlayingBarPresenter::textOpacity() const
{
    switch (textState()) {
    case TextState::SteppedAside:
    case TextState::Song: return NowPlayingDisplay::songOpacity(m_tuner.musicState().musicPlaying());
    case TextState::Status: return 0.6;
    default: return 1;
    }
}

QImage NowPlayingBarPresenter::artwork() const
{
    switch (artState()) {
    case ArtState::Preview: return m_art.previewArtwork();
    case ArtState::NowArtwork: return m_art.nowArtwork();
    default: return {};
    }
}

double NowPlayingBarPresenter::artworkOpacity() const
{
    // Only the now-playing artwork depends on whether music is playing; other art is drawn fully
    // opaque.
    return artState() == ArtState::NowArtwork ? NowPlayingDisplay::artworkOpacity(m_tuner.musicState().musicPlaying())
                                              : 1.0;
}

QString NowPlayingBarPresenter::artSymbol() const
{
    switch (artState()) {
    case ArtState::SwipeHint: return QStringLiteral("hand.draw");
    case ArtState::NowArtwork: return m_art.nowArtwork().isNull() ? QStringLiteral("music.note") : QString();
    default: return {};
    }
}

QString NowPlayingBarPresenter::coverStationId() const
{
    return m_lineup.focusedStation().id;
}

double NowPlayingBarPresenter::artSymbolSize() const
{
    return artState() == ArtState::SwipeHint ? 11 : 9;
}

QColor NowPlayingBarPresenter::artSymbolColor() const
{
    // Scales the ink's own alpha: ink at alpha 1.0 gives 0.7 for the swipe hint and 0.4 otherwise.
    QColor colour = m_colors->ink();
    colour.setAlphaF(colour.alphaF() * (artState() == ArtState::SwipeHint ? 0.7f : 0.4f));
    return colour;
}

QColor NowPlayingBarPresenter::artTint() const
{
    QColor colour = m_colors->ink();
    colour.setAlphaF(colour.alphaF() * 0.08f);
    return colour;
}

void NowPlayingBarPresenter::setArtSize(double size)
{
    // An equal size emits nothing.
    if (size == m_artSize)
        return;
    m_artSize = size;
    Q_EMIT layoutChanged();
}

double NowPlayingBarPresenter::artCornerRadius() const
{
    return NowPlayingDisplay::artCornerRadius(m_artSize, liquidGlass());
}

double NowPlayingBarPresenter::leadingPadding() const
{
    return NowPlayingDisplay::leadingPadding(m_artSize, liquidGlass());
}

bool NowPlayingBarPresenter::liquidGlass() const
{
    return Palette::usesLiquidGlass(m_look, m_systemGlass);
}

void NowPlayingBarPresenter::setSystemHasLiquidGlass(bool has)
{
    if (has == m_systemGlass)
        return;
    m_systemGlass = has;
    // m_colors emits its own change for the face; this object announces the padding and radius
    // that depend on the flag.
    m_colors->setSystemHasLiquidGlass(has);
    Q_EMIT layoutChanged();
}

void NowPlayingBarPresenter::tuneBackIn()
{
    m_tuner.switchOn();
}

void NowPlayingBarPresenter::radioChanged()
{
    const TextState text = textState();
    const ArtState art = artState();
    const bool swipe = swipeHintShown();
    syncPreviewTimer();
    // A moved state forces contentChanged even when Content compares equal, because the symbol's
    // size and colour and the plain text's size and weight follow the state but are not part of
    // Content.
    const bool stateMoved = text != m_textState || art != m_artState || swipe != m_swipeShown;
    if (stateMoved) {
        m_textState = text;
        m_artState = art;
        m_swipeShown = swipe;
        Q_EMIT stateChanged();
    }
    notifyContent(stateMoved);
}

void NowPlayingBarPresenter::notifyContent(bool always)
{
    Content now = content();
    // Equal content since the last announcement stays silent unless forced.
    if (!always && now == m_content)
        return;
    // The stored snapshot becomes the baseline for the next comparison.
    m_content = std::move(now);
    Q_EMIT contentChanged();
}

NowPlayingBarPresenter::Content NowPlayingBarPresenter::content() const
{
    Content c;
    c.helpText = helpText();
    c.title = title();
    c.artistSuffix = artistSuffix();
    c.plainText = plainText();
    c.artSymbol = artSymbol();
    c.coverStationId = coverStationId();
    c.textOpacity = textOpacity();
    c.artworkOpacity = artworkOpacity();
    // The symbol's size and colour and the tint follow the art's state and the look:
    // a change of either notifies the content whole.
    c.artwork = artwork().cacheKey();
    return c;
}

void NowPlayingBarPresenter::syncPreviewTimer()
{
    const bool previewing = textState() == TextState::Preview;
    const QString station = m_lineup.focusedStation().id;
    // Another station under the needle starts a fresh row, whose first song is not a change.
    if (!previewing || station != m_previewStation) {
        // Cancelling and forgetting the last track makes the first reading in the new row count as
        // no change.
        Scheduler::shared().cancel(m_previewTimer);
        m_previewTimer = 0;
        m_previewSeen = false;
        m_previewTrack.reset();
        m_previewSong.reset();
        m_previewStation = previewing ? station : QString();
    }
    // Hidden, the row keeps its place and the timer stops; shown again, the first
    // refresh catches up with the song the station has reached meanwhile.
    if (previewing && !m_playerWindow.visible()) {
        // Only the timer stops; the station and last track are kept, so reappearing on the same
        // station judges the next song against the one seen before hiding.
        Scheduler::shared().cancel(m_previewTimer);
        m_previewTimer = 0;
    }
    // The timer is restarted here once the window is visible again, with an immediate read.
    if (!previewing || !m_playerWindow.visible() || m_previewTimer != 0)
        return;
    m_previewTimer = Scheduler::shared().every(1, this, [this] {
        refreshPreview();
        // Ticks that leave the content unchanged emit nothing.
        notifyContent(false);
    });
    // Reads at once so the title is filled before the first tick.
    refreshPreview();
}

void NowPlayingBarPresenter::refreshPreview()
{
    m_previewSong = NowPlayingDisplay::previewSong(m_lineup.focusedStation(), Clock::shared().now());
    const std::optional<int> track = m_previewSong ? std::optional<int>(m_previewSong->number) : std::nullopt;
    const bool changed = NowPlayingDisplay::previewTrackChanged(m_previewSeen, m_previewTrack, track);
    // The change is judged before marking the row as seen, so the first reading never triggers an
    // update of the preview art.
    m_previewSeen = true;
    m_previewTrack = track;
    if (changed)
        m_art.updatePreview();
}
