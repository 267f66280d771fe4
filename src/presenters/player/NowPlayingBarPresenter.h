#pragma once

#include "look/Appearance.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "presenters/player/NowPlayingBarColors.h"
#include "presenters/player/NowPlayingBarTexts.h"
#include "radio/Station.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DialMotion;
class Lineup;
class PlayerWindowState;
class StationArt;
class Tuner;
class SwipeDemo;

// The one-line display at the bottom left of the full player: a thumbnail and a
// line of text that follow the radio's situation, one state at a time.
namespace NowPlayingDisplay {

// What the text line shows, in order of precedence.
enum class Text { SteppedAside, SwipeHint, Preview, Error, Tuning, Song, Status };
// What the thumbnail shows, in its own order.
enum class Art { SwipeHint, Preview, StationCover, NowArtwork };

// The radio's situation as the bar reads it.
struct Situation {
    bool swipeWanted = false;
    int stationCount = 0;  // with the placeholder
    bool isRolling = false;
    bool isOn = false;
    bool statusIsError = false;
    bool hasLibraryStatus = false;  // shown as the error, above all but a step aside
    bool isTuning = false;
    bool isPreviewing = false;
    std::optional<QString> steppedAside;
    QString focusedID;
    QString liveTitle;
};

// The swipe hint is for new users, and only while the dial has somewhere to go and
// nothing else is going on. It ignores the tip's rests so it stays while the
// fingertips pause.
bool swipeHintShown(const Situation& s);
Text text(const Situation& s);
Art art(const Situation& s);

// The tooltip: artist, en dash, title (also with no artist); empty without a title.
QString helpText(const QString& title, const QString& artist);
// Follows the title in the title line; nothing when there is no artist.
QString artistSuffix(const QString& artist);
// The quiet status of the last state.
QString quietText(bool isOn, const QString& statusLabel);

// Song and artwork dim while Music is paused.
inline double songOpacity(bool musicPlaying) { return musicPlaying ? 1.0 : 0.6; }
inline double artworkOpacity(bool musicPlaying) { return musicPlaying ? 1.0 : 0.5; }

// Frame: the round thumbnail of the glass display is centred in its round end.
inline constexpr double height = 28;
inline constexpr double spacing = 7;
inline constexpr double trailingPadding = 8;
inline constexpr double cornerRadius = 6;
inline constexpr double edgeWidth = 1;
double leadingPadding(double artSize, bool liquidGlass);
double artCornerRadius(double artSize, bool liquidGlass);

// The swipe hint's options, best first; each is the bold lead followed by a suffix.
inline const QString swipeLead = QStringLiteral("Swipe with two fingers");
QList<QString> swipeSuffixes();
// The first option whose width (as the view measured it) fits; the last when none does.
int swipeChoice(const QList<double>& optionWidths, double available);

// Texts of the fixed parts.
inline const QString pausedBadge = QStringLiteral("RADIO PAUSED");
inline const QString pausedHelp =
    QStringLiteral("You picked a song in Music, so the radio stepped aside. Click to tune back in.");
inline const QString previewBadge = QStringLiteral("PREVIEW");
inline const QString tuningWord = QStringLiteral("Tuning");
inline const QString nothingPlaying = QStringLiteral("Nothing playing");

// The song a previewed station plays at a date; absent when it has none.
std::optional<Station::Song> previewSong(const Station& station, EpochSeconds date);
// Whether a new preview song asks for a new thumbnail: only a change of track,
// never the first song seen.
bool previewTrackChanged(bool seenBefore, const std::optional<int>& before, const std::optional<int>& now);

}  // namespace NowPlayingDisplay

// Presents the now-playing bar over the radio, the look and the swipe tip; its
// colours and fixed texts are parts of their own (`colors`, `texts`).
class NowPlayingBarPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player's scene")
    // The two states share names: QML names them through their enum.
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(TextState textState READ textState NOTIFY stateChanged)
    Q_PROPERTY(ArtState artState READ artState NOTIFY stateChanged)
    Q_PROPERTY(bool swipeHintShown READ swipeHintShown NOTIFY stateChanged)
    Q_PROPERTY(QString helpText READ helpText NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString artistSuffix READ artistSuffix NOTIFY contentChanged)
    Q_PROPERTY(QString plainText READ plainText NOTIFY contentChanged)
    Q_PROPERTY(double plainTextSize READ plainTextSize NOTIFY stateChanged)
    Q_PROPERTY(bool plainTextSemibold READ plainTextSemibold NOTIFY stateChanged)
    Q_PROPERTY(double textOpacity READ textOpacity NOTIFY contentChanged)
    Q_PROPERTY(QImage artwork READ artwork NOTIFY contentChanged)
    Q_PROPERTY(double artworkOpacity READ artworkOpacity NOTIFY contentChanged)
    Q_PROPERTY(QString artSymbol READ artSymbol NOTIFY contentChanged)
    Q_PROPERTY(double artSymbolSize READ artSymbolSize NOTIFY contentChanged)
    Q_PROPERTY(QColor artSymbolColor READ artSymbolColor NOTIFY contentChanged)
    Q_PROPERTY(QColor artTint READ artTint NOTIFY contentChanged)
    Q_PROPERTY(QString coverStationId READ coverStationId NOTIFY contentChanged)
    Q_PROPERTY(double artSize READ artSize WRITE setArtSize NOTIFY layoutChanged)
    Q_PROPERTY(double artCornerRadius READ artCornerRadius NOTIFY layoutChanged)
    Q_PROPERTY(double leadingPadding READ leadingPadding NOTIFY layoutChanged)
    Q_PROPERTY(bool liquidGlass READ liquidGlass NOTIFY layoutChanged)
    Q_PROPERTY(NowPlayingBarColors* colors READ colors CONSTANT)
    Q_PROPERTY(NowPlayingBarTexts* texts READ texts CONSTANT)
    Q_PROPERTY(double height READ height CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double trailingPadding READ trailingPadding CONSTANT)
    Q_PROPERTY(double edgeWidth READ edgeWidth CONSTANT)

public:
    enum class TextState { SteppedAside, SwipeHint, Preview, Error, Tuning, Song, Status };
    Q_ENUM(TextState)
    enum class ArtState { SwipeHint, Preview, StationCover, NowArtwork };
    Q_ENUM(ArtState)

    // The player root passes an art size of 21.
    NowPlayingBarPresenter(const Lineup& lineup, Tuner& tuner, const DialMotion& dial, StationArt& art,
                           const PlayerWindowState& playerWindow, SwipeDemo& swipe,
                           Appearance& look = Appearance::shared(), double artSize = 21, QObject* parent = nullptr);
    ~NowPlayingBarPresenter() override;

    NowPlayingDisplay::Situation situation() const;
    TextState textState() const;
    ArtState artState() const;
    bool swipeHintShown() const { return NowPlayingDisplay::swipeHintShown(situation()); }

    QString helpText() const;
    // The title line's song: Music's in the song and stepped-aside states, the
    // previewed one in the preview state (empty when the station yields none).
    QString title() const;
    QString artistSuffix() const;
    // The error or the quiet status; empty in the other states.
    QString plainText() const;
    double plainTextSize() const;
    bool plainTextSemibold() const;
    double textOpacity() const;

    // The picture to fill the thumbnail with; null when the state shows a tint (or the
    // station cover, which the view draws from the focused station).
    QImage artwork() const;
    double artworkOpacity() const;
    // The symbol centred on the tint; empty for none.
    QString artSymbol() const;
    double artSymbolSize() const;
    QColor artSymbolColor() const;
    QColor artTint() const;
    // The station whose cover the thumbnail shows while it tunes.
    QString coverStationId() const;

    // The frame: the bar's height, the room between the thumbnail and the text line,
    // after the text line, and the thumbnail's edge.
    static double height() { return NowPlayingDisplay::height; }
    static double spacing() { return NowPlayingDisplay::spacing; }
    static double trailingPadding() { return NowPlayingDisplay::trailingPadding; }
    static double edgeWidth() { return NowPlayingDisplay::edgeWidth; }

    double artSize() const { return m_artSize; }
    void setArtSize(double size);
    double artCornerRadius() const;
    double leadingPadding() const;

    NowPlayingBarColors* colors() const { return m_colors; }
    NowPlayingBarTexts* texts() const { return m_texts; }
    bool liquidGlass() const;
    // Tests ask as if on a system with the glass material; real systems never have it here.
    void setSystemHasLiquidGlass(bool has);

    // The previewed song as last read by the one-second refresh.
    const std::optional<Station::Song>& previewSong() const { return m_previewSong; }

    // The "RADIO PAUSED" button: tunes back in at the station under the needle.
    Q_INVOKABLE void tuneBackIn();

Q_SIGNALS:
    void stateChanged();
    void contentChanged();
    void layoutChanged();

private Q_SLOTS:
    void radioChanged();

private:
    // What the content's properties read, as observers last heard it: the bar follows
    // many signals (a library's arrival sends dozens), most of which change nothing it shows.
    struct Content {
        QString helpText, title, artistSuffix, plainText, artSymbol, coverStationId;
        double textOpacity = 0, artworkOpacity = 0;
        qint64 artwork = 0;
        bool operator==(const Content&) const = default;
    };
    Content content() const;
    // Tells observers of the content when it changed, or `always`.
    void notifyContent(bool always);
    void refreshPreview();
    void syncPreviewTimer();

    const Lineup& m_lineup;
    Tuner& m_tuner;
    const DialMotion& m_dial;
    StationArt& m_art;
    const PlayerWindowState& m_playerWindow;
    SwipeDemo& m_swipe;
    Appearance& m_look;
    double m_artSize;
    bool m_systemGlass;
    NowPlayingBarColors* m_colors;
    NowPlayingBarTexts* m_texts;
    TimerId m_previewTimer = 0;
    QString m_previewStation;
    bool m_previewSeen = false;
    std::optional<Station::Song> m_previewSong;
    std::optional<int> m_previewTrack;
    // What observers last heard, so the state notifies only on a real change.
    TextState m_textState = TextState::Status;
    ArtState m_artState = ArtState::NowArtwork;
    bool m_swipeShown = false;
    Content m_content;
};
