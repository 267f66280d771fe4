/*
 * Presents the now-playing bar to QML from one Radio object, the swipe demo and the look. The free
 * functions in NowPlayingDisplay decide from a Situation snapshot which text and art the bar
 * shows, tested in priority order. NowPlayingBar's getters rebuild that snapshot on each call and
 * pick their values by the resulting state. radioChanged runs on every radio or swipe
 * notification: it re-syncs the preview timer, emits stateChanged only when the text state, art
 * state or swipe hint moved, and always emits contentChanged. While previewing, a one-second timer
 * reads the focused station's scheduled song and asks the radio to update its preview when the
 * track number changes.
 */
#include "presenters/player/NowPlayingBar.h"

#include "look/ThemePalette.h"
#include "platform/SystemVersion.h"
#include "radio/Radio.h"
#include "radio/SwipeDemo.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace NowPlayingDisplay {

bool swipeHintShown(const Situation& s)
{
    // The hint needs at least two stations to swipe between, and yields to rolling, an error and
    // tuning.
    return s.swipeWanted && s.stationCount >= 2 && !s.isRolling && !s.statusIsError && !s.isTuning;
}

Text text(const Situation& s)
{
    // A station the user left for Music keeps its note only while the radio stays off
    // and the needle stays on it.
    if (s.steppedAside && *s.steppedAside == s.focusedID && !s.isOn)
        return Text::SteppedAside;
    // The order of the tests sets the priority: previewing while the status is an error gives
    // Preview, because Preview is tested first.
    if (swipeHintShown(s))
        return Text::SwipeHint;
    if (s.isPreviewing)
        return Text::Preview;
    if (s.statusIsError)
        return Text::Error;
    if (s.isTuning)
        return Text::Tuning;
    // An empty live title falls through to Status.
    if (!s.liveTitle.isEmpty())
        return Text::Song;
    return Text::Status;
}

Art art(const Situation& s)
{
    // Art follows the same order as text but has no error or stepped-aside case, so those states
    // show NowArtwork.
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
    // Without a title there is no help, even when the artist is known: artist "A" and title ""
    // give "".
    if (title.isEmpty())
        return {};
    // Artist comes before title here, unlike the bar itself, which shows the title followed by the
    // artist suffix.
    return artist + QStringLiteral(" – ") + title;
}

QString artistSuffix(const QString& artist)
{
    // An empty artist gives an empty suffix, so the title stands alone without a dangling dash.
    if (artist.isEmpty())
        return {};
    return QStringLiteral("  –  ") + artist;
}

QString quietText(bool isOn, const QString& statusLabel)
{
    // With the radio off the status label is ignored and nothingPlaying is shown.
    return isOn ? statusLabel : nothingPlaying;
}

double leadingPadding(double artSize, bool liquidGlass)
{
    // With glass the art is centred in the bar's height, leaving equal space above, below and
    // before it; without glass the padding is a fixed 3.
    return liquidGlass ? (height - artSize) / 2 : 3;
}

double artCornerRadius(double artSize, bool liquidGlass)
{
    // Half the size turns the art into a circle, e.g. 20 gives 10.
    return liquidGlass ? artSize / 2 : 3;
}

QList<QString> swipeSuffixes()
{
    // The options run from longest to shortest, which swipeChoice relies on.
    return {QStringLiteral("  or press ← →"), QStringLiteral("  or ← →")};
}

int swipeChoice(const QList<double>& optionWidths, double available)
{
    // Picks the first option that fits. With widths [120, 80]: available 100 gives 1; available 60
    // also gives 1, the last and shortest option, even though it overflows; an empty list gives 0.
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
    // The first reading never counts as a change. Seen before, track 3 then 4 is a change; none
    // then none is not.
    return seenBefore && before != now;
}

}  // namespace NowPlayingDisplay

NowPlayingBar::NowPlayingBar(Radio& radio, SwipeDemo& swipe, Appearance& look, double artSize, QObject* parent)
    : QObject(parent)
    , m_radio(radio)
    , m_swipe(swipe)
    , m_look(look)
    , m_artSize(artSize)
    , m_systemGlass(SystemVersion::hasLiquidGlass())
{
    // A change of look touches colours, layout and content at once, so all three are emitted.
    for (auto signal : {&NowPlayingBar::colorsChanged, &NowPlayingBar::layoutChanged, &NowPlayingBar::contentChanged})
        connect(&m_look, &Appearance::changed, this, signal);
    // Derived values without a property of their own.
    connect(&m_radio, &Radio::stationsChanged, this, &NowPlayingBar::radioChanged);
    connect(&m_radio, &Radio::steppedAsideChanged, this, &NowPlayingBar::radioChanged);
    connect(&m_radio, &Radio::tunedIDChanged, this, &NowPlayingBar::radioChanged);
    connect(&m_radio, &Radio::focusedStationChanged, this, &NowPlayingBar::radioChanged);
    // The loop connects each of Radio's own properties' notify signals, skipping those QObject
    // defines, to radioChanged, so a property added to Radio reaches the bar without another
    // connect. radioChanged must stay a meta method with exactly this signature for the lookup to
    // find it.
    const QMetaObject* meta = m_radio.metaObject();
    const QMetaMethod handler = metaObject()->method(metaObject()->indexOfMethod("radioChanged()"));
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal())
            connect(&m_radio, property.notifySignal(), this, handler);
    }
    connect(&m_swipe, &SwipeDemo::wantedChanged, this, &NowPlayingBar::radioChanged);
    // Seeding the cached states makes radioChanged's first comparison run against real values
    // rather than defaults.
    m_textState = textState();
    m_artState = artState();
    m_swipeShown = swipeHintShown();
    // Starts the preview timer if the radio is already previewing.
    syncPreviewTimer();
}

NowPlayingBar::~NowPlayingBar()
{
    Scheduler::shared().cancel(m_previewTimer);
}

NowPlayingDisplay::Situation NowPlayingBar::situation() const
{
    // A fresh snapshot is built on every call; each getter that calls textState or artState
    // rebuilds it.
    NowPlayingDisplay::Situation s;
    s.swipeWanted = m_swipe.wanted();
    s.stationCount = int(m_radio.stations().size());
    s.isRolling = m_radio.isRolling();
    s.isOn = m_radio.isOn();
    s.statusIsError = m_radio.statusIsError();
    s.isTuning = m_radio.isTuning();
    s.isPreviewing = m_radio.isPreviewing();
    s.steppedAside = m_radio.steppedAside();
    s.focusedID = m_radio.focusedStation().id;
    s.liveTitle = m_radio.liveTitle();
    return s;
}

NowPlayingBar::TextState NowPlayingBar::textState() const
{
    return TextState(NowPlayingDisplay::text(situation()));
}

NowPlayingBar::ArtState NowPlayingBar::artState() const
{
    return ArtState(NowPlayingDisplay::art(situation()));
}

QString NowPlayingBar::helpText() const
{
    return NowPlayingDisplay::helpText(m_radio.liveTitle(), m_radio.liveArtist());
}

QString NowPlayingBar::title() const
{
    // A stepped-aside station shows the live song just like Song.
    switch (textState()) {
    case TextState::SteppedAside:
    case TextState::Song: return m_radio.liveTitle();
    // A preview whose clock names no song shows an empty title.
    case TextState::Preview: return m_previewSong ? m_previewSong->title : QString();
    default: return {};
    }
}

QString NowPlayingBar::artistSuffix() const
{
    switch (textState()) {
    case TextState::SteppedAside:
    case TextState::Song: return NowPlayingDisplay::artistSuffix(m_radio.liveArtist());
    case TextState::Preview: return m_previewSong ? NowPlayingDisplay::artistSuffix(m_previewSong->artist) : QString();
    default: return {};
    }
}

QString NowPlayingBar::plainText() const
{
    switch (textState()) {
    case TextState::Error: return m_radio.statusLabel();
    case TextState::Status: return NowPlayingDisplay::quietText(m_radio.isOn(), m_radio.statusLabel());
    default: return {};
    }
}

double NowPlayingBar::plainTextSize() const
{
    // Error text is drawn smaller and, below, semibold.
    return textState() == TextState::Error ? 10 : 11;
}

bool NowPlayingBar::plainTextSemibold() const
{
    return textState() == TextState::Error;
}

double NowPlayingBar::textOpacity() const
{
    switch (textState()) {
    case TextState::SteppedAside:
    case TextState::Song: return NowPlayingDisplay::songOpacity(m_radio.musicPlaying());
    case TextState::Status: return 0.6;
    default: return 1;
    }
}

QImage NowPlayingBar::artwork() const
{
    switch (artState()) {
    case ArtState::Preview: return m_radio.previewArtwork();
    case ArtState::NowArtwork: return m_radio.nowArtwork();
    default: return {};
    }
}

double NowPlayingBar::artworkOpacity() const
{
    // Only the now-playing artwork depends on whether music is playing; other art is drawn fully
    // opaque.
    return artState() == ArtState::NowArtwork ? NowPlayingDisplay::artworkOpacity(m_radio.musicPlaying()) : 1.0;
}

QString NowPlayingBar::artSymbol() const
{
    switch (artState()) {
    case ArtState::SwipeHint: return QStringLiteral("hand.draw");
    // Without artwork, the music note symbol stands in for it.
    case ArtState::NowArtwork: return m_radio.nowArtwork().isNull() ? QStringLiteral("music.note") : QString();
    default: return {};
    }
}

QString NowPlayingBar::coverStationId() const
{
    return m_radio.focusedStation().id;
}

double NowPlayingBar::artSymbolSize() const
{
    return artState() == ArtState::SwipeHint ? 11 : 9;
}

QColor NowPlayingBar::artSymbolColor() const
{
    QColor colour = ink();
    // Scales the ink's own alpha: ink at alpha 1.0 gives 0.7 for the swipe hint and 0.4 otherwise.
    colour.setAlphaF(colour.alphaF() * (artState() == ArtState::SwipeHint ? 0.7f : 0.4f));
    return colour;
}

QColor NowPlayingBar::artTint() const
{
    QColor colour = ink();
    colour.setAlphaF(colour.alphaF() * 0.08f);
    return colour;
}

void NowPlayingBar::setArtSize(double size)
{
    // An equal size emits nothing.
    if (size == m_artSize)
        return;
    m_artSize = size;
    Q_EMIT layoutChanged();
}

double NowPlayingBar::artCornerRadius() const
{
    return NowPlayingDisplay::artCornerRadius(m_artSize, liquidGlass());
}

double NowPlayingBar::leadingPadding() const
{
    return NowPlayingDisplay::leadingPadding(m_artSize, liquidGlass());
}

QColor NowPlayingBar::displayFace() const
{
    return Palette::themeDisplayFace(m_look, m_systemGlass);
}

QColor NowPlayingBar::displayText() const
{
    return Palette::themeDisplayText(m_look);
}

QColor NowPlayingBar::edge() const
{
    return Palette::themeEdge(m_look);
}

QColor NowPlayingBar::ink() const
{
    return Palette::themeInk(m_look);
}

QColor NowPlayingBar::needle() const
{
    // The needle's accent is derived from the ink colour and the look.
    return Palette::themeAccent(Palette::themeInk(m_look), m_look);
}

bool NowPlayingBar::liquidGlass() const
{
    return Palette::usesLiquidGlass(m_look, m_systemGlass);
}

void NowPlayingBar::setSystemHasLiquidGlass(bool has)
{
    if (has == m_systemGlass)
        return;
    m_systemGlass = has;
    // The glass flag feeds both padding and corner radius and the face colour, so both signals
    // fire.
    Q_EMIT layoutChanged();
    Q_EMIT colorsChanged();
}

void NowPlayingBar::tuneBackIn()
{
    m_radio.switchOn();
}

void NowPlayingBar::radioChanged()
{
    // The states are read before syncPreviewTimer, which computes its own text state from the same
    // situation.
    const TextState text = textState();
    const ArtState art = artState();
    const bool swipe = swipeHintShown();
    syncPreviewTimer();
    if (text != m_textState || art != m_artState || swipe != m_swipeShown) {
        m_textState = text;
        m_artState = art;
        m_swipeShown = swipe;
        Q_EMIT stateChanged();
    }
    // Content is announced on every call, whether or not the state moved.
    Q_EMIT contentChanged();
}

void NowPlayingBar::syncPreviewTimer()
{
    const bool previewing = textState() == TextState::Preview;
    const QString station = m_radio.focusedStation().id;
    // Another station under the needle starts a fresh row, whose first song is not a change.
    if (!previewing || station != m_previewStation) {
        // Cancelling and forgetting the last track makes the first reading in the new row count as
        // no change.
        Scheduler::shared().cancel(m_previewTimer);
        m_previewTimer = 0;
        m_previewSeen = false;
        m_previewTrack.reset();
        m_previewSong.reset();
        // A station is remembered only while previewing, so leaving and re-entering preview on the
        // same station also starts a fresh row.
        m_previewStation = previewing ? station : QString();
    }
    // A timer already running for this station is kept.
    if (!previewing || m_previewTimer != 0)
        return;
    // Each tick rereads the song and announces content, even when it is unchanged.
    m_previewTimer = Scheduler::shared().every(1, this, [this] {
        refreshPreview();
        Q_EMIT contentChanged();
    });
    // Reads at once so the title is filled before the first tick.
    refreshPreview();
}

void NowPlayingBar::refreshPreview()
{
    m_previewSong = NowPlayingDisplay::previewSong(m_radio.focusedStation(), Clock::shared().now());
    const std::optional<int> track = m_previewSong ? std::optional<int>(m_previewSong->number) : std::nullopt;
    const bool changed = NowPlayingDisplay::previewTrackChanged(m_previewSeen, m_previewTrack, track);
    // The change is judged before marking the row as seen, so the first reading never triggers an
    // update.
    m_previewSeen = true;
    m_previewTrack = track;
    if (changed)
        m_radio.updatePreview();
}
