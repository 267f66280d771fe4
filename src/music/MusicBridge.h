#pragma once

#include "AirPlayDevice.h"
#include "AlbumInfo.h"
#include "Descriptor.h"
#include "MusicError.h"
#include "MusicResult.h"
#include "NowPlaying.h"
#include "PlayerSnapshot.h"
#include "PlaylistDetails.h"
#include "PlaylistInfo.h"
#include "ScriptHost.h"
#include "StationSource.h"

#include "music/MusicQueue.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

// True while the work that was queued is still current (a tune not yet replaced
// by a newer one or a stop). Called on the Music queue, so it must be cheap and
// thread-safe.
using StillWanted = std::function<bool()>;

// The only component that talks to Music. Every operation is synchronous, runs
// one AppleScript on the Music queue and gives plain values or a MusicError;
// nothing Music answers is kept (its replies are read with MusicReply). Callers
// put work on the queue with run() and get its result back on the main thread.
class MusicBridge {
public:
    using Priority = MusicQueue::Priority;

    // The user's own Music volume, kept while Music's volume is lowered for a fade.
    static inline const QString fadeInVolumeKey = QStringLiteral("fadeInVolume");

    // A bridge of its own, on the given host and queue (tests, mostly).
    MusicBridge(ScriptHost& host, MusicQueue& queue);
    ~MusicBridge();
    MusicBridge(const MusicBridge&) = delete;
    MusicBridge& operator=(const MusicBridge&) = delete;

    // The one bridge of the application, on MusicQueue::shared() and ScriptHost::shared().
    static MusicBridge& shared();

    // Runs work (returning a MusicResult) on the Music queue, then done(result) on
    // the main thread, exactly once, unless context (an object of the main thread)
    // is gone by then. A null context has no owner to outlive: done always runs.
    template <typename Work, typename Done>
    void run(Priority priority, QObject* context, Work work, Done done)
    {
        using Result = std::invoke_result_t<Work&>;
        static_assert(isMusicResult<Result>, "work must return a MusicResult");
        m_queue.run(priority, context ? context : m_anchor.get(),
                    [work = std::move(work)]() mutable -> Result {
                        // A throw would take the queue's thread down with it.
                        try {
                            return work();
                        } catch (const std::exception& e) {
                            return Result(MusicError{QString::fromLocal8Bit(e.what()), 0});
                        } catch (...) {
                            return Result(MusicError{QStringLiteral("Music error"), 0});
                        }
                    },
                    std::move(done));
    }

    // --- Core: scripts and replies ----------------------------------------------

    // Runs one script. Fails with Music's message (else "Music error") and number
    // (else 0) when the host reports an error; a missing reply alone is no failure.
    MusicResult<Descriptor> runScript(const QString& source) const;
    // Whether Music runs; asking never starts it.
    bool musicIsRunning() const;

    // The characters of text that are hexadecimal digits (0-9, a-f, A-F and their
    // full-width forms), in order and unchanged, each tested as a whole grapheme.
    static QString hexDigits(const QString& text);

    // --- The library ------------------------------------------------------------

    MusicResult<QList<PlaylistInfo>> loadPlaylists() const;
    // Sorted by artist, then name. albumTags, when given, receives for every album
    // id the album name exactly as Music stores it on the album's first track
    // (see StationSource::Album::tag).
    MusicResult<QList<AlbumInfo>> loadAlbums(QHash<QString, QString>* albumTags = nullptr) const;

    static QString albumID(const QString& albumName, const QString& displayArtist);
    // The Unicode default lower-casing, the same in every locale.
    static QString lowerCased(const QString& text);
    static QString displayArtist(const QString& albumArtist, const QString& trackArtist, bool compilation);
    static QString stripEmoji(const QString& text);
    static QString playlistReference(const QString& playlistID);
    static QString trackReference(const StationSource& source, int index,
                                  const std::optional<QString>& trackID = std::nullopt);

    // --- Station tracks ---------------------------------------------------------

    MusicResult<PlaylistDetails> playlistDetails(const QString& playlistID) const;
    // tag: the album name as Music stores it; empty means name.
    MusicResult<PlaylistDetails> albumDetails(const QString& name, const QString& artist,
                                              const QString& tag = {}) const;
    // playlistDetails or albumDetails, as the source says.
    MusicResult<PlaylistDetails> stationDetails(const StationSource& source) const;

    // One entry per length: 0 for a song that is disabled or whose cloud state
    // Music cannot play, else its length.
    static QList<double> playableDurations(const QList<Descriptor>& lengths, const QList<Descriptor>& enabled,
                                           const QList<Descriptor>& cloudStates);
    // The UTF-8 bytes of text packed big-endian into 32 bits.
    static quint32 fourCharCode(const QString& text);

    // --- Playback and volume ----------------------------------------------------

    // None while Music is stopped or when the reply has another shape.
    MusicResult<std::optional<PlayerSnapshot>> playerSnapshot() const;
    MusicResult<NowPlaying> musicNowPlaying() const;
    // Plays one track with shuffle and song repeat off and waits, at most 12 s,
    // until Music plays it. Gives stillWanted's answer at the end of the wait.
    MusicResult<bool> playTrack(const StationSource& source, int index, const std::optional<QString>& trackID,
                                const StillWanted& stillWanted) const;
    // Music may drop a jump made as its song starts: the jump is checked this long
    // after it, while the fade-in runs rather than before it.
    static constexpr double positionCheckDelay = 0.3;
    // A jump to `seconds` whose check is due at `due` (monotonic seconds).
    struct PositionCheck {
        double seconds = 0;
        double due = 0;
    };
    // The jump alone; its check is checkPosition's.
    MusicResult<void> setPosition(double seconds) const;
    // Waits until the check is due, then jumps again when Music stands more than 2 s
    // before the second: the jump did not take.
    MusicResult<void> checkPosition(const PositionCheck& check) const;
    // Clamped to 0...100.
    MusicResult<void> setVolume(qint64 volume) const;
    // Music's momentary volume.
    MusicResult<qint64> soundVolume() const;
    // The user's volume: the kept fade-in volume while there is one, else Music's.
    MusicResult<qint64> userVolume() const;

    // The fade-in volume, kept under fadeInVolumeKey while a fade is prepared,
    // running or cut off. Every access belongs on the Music queue.
    static std::optional<qint64> pendingFadeInVolume();
    // Keeps the user's volume and lowers Music's to 0; nothing when that volume is 0.
    MusicResult<void> prepareFadeIn() const;
    // Brings Music's volume up to the kept one in at least 8 steps over seconds.
    // A length that is not a finite number above 0 gives the volume back at once;
    // a longer one than maxFadeSeconds is cut to it, so the queue is never held long.
    // A jump's check runs amid the steps when it is due (after them when the fade is
    // shorter, and without a kept volume on its own); a fade cut off skips it. Fails
    // with the first script that fails.
    MusicResult<void> fadeIn(const StillWanted& stillWanted, double seconds,
                             const std::optional<PositionCheck>& check = std::nullopt) const;
    static constexpr double maxFadeSeconds = 10;
    // Gives a kept fade-in volume back to Music; on failure the key stays for next time.
    void restoreFadeVolume() const;

    // --- Artwork ----------------------------------------------------------------

    struct ArtworkTrack {
        int index = 0;                  // 1-based in the station
        std::optional<QString> trackID; // persistent ID
    };
    // The images of the tracks that have decodable artwork, in track order.
    MusicResult<QList<QImage>> trackArtwork(const StationSource& source, const QList<ArtworkTrack>& tracks) const;
    // The same artworks as the bytes Music hands (each checked to decode, the picture
    // then dropped): kept so, a cover costs its file's bytes until it is drawn.
    MusicResult<QList<QByteArray>> trackArtworkBytes(const StationSource& source,
                                                     const QList<ArtworkTrack>& tracks) const;
    // Cleaned persistent ID -> image, for the IDs whose artwork decoded.
    MusicResult<QHash<QString, QImage>> artworkByTrackID(const QStringList& trackIDs) const;

    // --- AirPlay ----------------------------------------------------------------

    // The available audio devices, in Music's order; reply items that are not a
    // name, a kind and a flag are left out.
    MusicResult<QList<AirPlayDevice>> airPlayDevices() const;
    // Makes exactly these devices Music's current ones. An empty list sends nothing.
    MusicResult<void> setAirPlayDevices(const QStringList& names) const;

private:
    // Music's reply to a script asking for these tracks' artwork: an item per track
    // that has some.
    MusicResult<QList<Descriptor>> artworkItems(const StationSource& source, const QList<ArtworkTrack>& tracks) const;
    // The shared bridge asks ScriptHost::shared() at every script, so that the
    // host installed at the time answers.
    explicit MusicBridge(MusicQueue& queue);

    ScriptOutcome runOutcome(const QString& source) const;

    ScriptHost* m_host = nullptr;
    MusicQueue& m_queue;
    // Stands in for a caller that gives no context.
    std::unique_ptr<QObject> m_anchor;
};
