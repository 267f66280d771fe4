#pragma once

#include "Dial.h"
#include "LibraryLoad.h"
#include "Lineup.h"
#include "MusicCatalog.h"
#include "StationLoad.h"

#include "music/MusicBridge.h"
#include "music/MusicError.h"
#include "music/PlaylistDetails.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

// The station list: the dials and the stations selected on the current one, edits
// of that list, the library's loads into `library()`, and each station's songs and
// mosaic from Music. Rebuilds the lineup's stations from the selection.
// Power, tuning, the needle's motion and the covers are the hooks'. Main thread only.
class StationList : public QObject {
    Q_OBJECT

public:
    // What the station list asks of the rest of the radio.
    struct Hooks {
        // The station on the air when the radio is on; none when it is off.
        std::function<std::optional<QString>()> onAir;
        std::function<void()> turnOff;
        // Switches the radio on and tunes the station at index, moving the dial there.
        std::function<void(int index)> tuneToIndex;
        // Puts the needle straight on a station, with nothing moving.
        std::function<void(int index)> placeNeedle;
        // The station under the needle needs its preview made again.
        std::function<void()> updatePreview;
        std::function<void()> fetchMusicCovers;
        // Makes the station's mosaic from these artworks (none: no mosaic).
        std::function<void(const QString& id, const QList<QByteArray>& artworks)> composeMosaic;
        std::function<void(const QString& id, const QList<int>& picks, const QList<QByteArray>& artworks,
                           const PlaylistDetails& details)>
            completeMosaic;
        // A station's songs arrived (or their load failed).
        std::function<void(const QString& id)> songsArrived;
        std::function<void(const MusicError& error)> showMusicError;
        // A library load arrived and the dial is rebuilt from it.
        std::function<void()> libraryArrived;
    };

    // Reads the stored selection, dials and current dial; starts nothing.
    StationList(MusicBridge& music, Lineup& lineup, Hooks hooks, QObject* parent = nullptr);

    // The most low-priority song loads out at once, from their start until their
    // artworks are handed to the mosaic: each holds up to four decoded artworks, and
    // Music answered a thousand stations faster than a busy main thread took them in.
    // As many as the lineup changes in one turn, so that they still arrive together.
    static constexpr int loadsAhead = int(Lineup::soonBatch);

    // --- Observable ------------------------------------------------------------------

    // The library's playlists and albums as last loaded.
    MusicCatalog& library() { return m_library; }
    const MusicCatalog& library() const { return m_library; }
    const QString& playlistFilter() const { return m_playlistFilter; }
    void setPlaylistFilter(const QString& filter);
    // The current dial's station ids in dial order, also those the library does not know now.
    const QStringList& selectedIDs() const { return m_selectedIDs; }
    void setSelectedIDs(const QStringList& ids);
    const QList<Dial>& dials() const { return m_dials; }
    void setDials(const QList<Dial>& dials);
    const QString& dialID() const { return m_dialID; }
    void setDialID(const QString& id);

    // Opens the station editor. Called when a first run found nothing that looks like a station.
    std::function<void()> onOpenStations;
    // Told last whenever the station list has been rebuilt.
    std::function<void()> onStationsApplied;

    // --- The dials -----------------------------------------------------------------------

    void saveDials();
    // Makes a dial current, with the needle on `station` when given, else on the
    // dial's remembered one.
    void switchDial(const QString& id, const std::optional<QString>& station = std::nullopt);
    void addDial();
    void renameDial(const QString& id, const QString& name);
    void deleteDial(const QString& id);
    // Tunes a station by id, switching to the first dial that holds it when the
    // current one does not. False when it was found nowhere.
    bool tuneToStation(const QString& id);
    // Makes the stored current dial a dial that exists, and its stations the selection.
    void validateDial();
    // The station the current dial tuned last, else the last one tuned at all.
    std::optional<QString> rememberedStation() const;
    // The current dial remembers the station as its last.
    void noteTuned(const QString& id);

    // --- The library ---------------------------------------------------------------------

    // Queues a library load. Albums are read when the library's track count changed
    // since they were last read, or when forced. Whether the load is a first run is
    // decided when it arrives, from the stored station list: none stored, or stations
    // picked on the demo library while the library is the user's own.
    void refreshLibrary(bool forceAlbums = false);
    // Whether Music's library is the demo standing in for the user's music folder:
    // a first run's pick on it is stored as the demo's, never to become the user's.
    // Told before the loads it concerns arrive.
    void setLibraryIsDemo(bool demo) { m_libraryIsDemo = demo; }
    bool libraryIsDemo() const { return m_libraryIsDemo; }
    // Music's library is another from now on (a music folder read at last, with the
    // user's own settings in place of a scratch copy): the stored selection and dials
    // are read again, loads asked for before are dropped as they arrive, and the
    // library is loaded anew.
    void libraryReplaced();
    // A library load has arrived in this run; until then the dial may hold only "Radio Off".
    bool hasLibrary() const { return m_hasLibrary; }
    // Stations' songs are still to come in: their loads wait or are out (a library's
    // arrival is followed by a few seconds of them).
    bool loadingStations() const { return m_loadsOut > 0 || !m_waitingLoads.empty(); }
    // Reads a station's songs from Music again (their lengths may have changed);
    // `songsArrived` follows when it returns true, none for a station without a source.
    bool reloadSongs(const QString& id) { return queueStationLoad(id, MusicBridge::Priority::Normal); }

    // --- The stations ----------------------------------------------------------------------

    // Whether a name looks like a radio station's, for the first run's pick.
    static bool looksLikeStation(const QString& name);
    void saveStations();
    // The selected ids the library knows, in dial order.
    QStringList availableStationIDs() const;
    // Rebuilds the lineup's stations from `selectedIDs` and puts the needle straight on
    // a station: `focus`, or with none the station under the needle now; the empty text
    // means the last station tuned.
    void applyStations(const std::optional<QString>& focus = std::nullopt);

    // Edits of the station manager; offsets count in `selectedStations`.
    QList<Station> selectedStations() const;
    QList<Station> realStations() const;
    void moveStations(const QList<int>& sources, int destination);
    void removeStations(const QList<int>& offsets);
    void toggleStation(const QString& id);

Q_SIGNALS:
    void playlistFilterChanged();
    void selectedIDsChanged();
    void dialsChanged();
    void dialIDChanged();

private:
    void libraryLoaded(const MusicResult<LibraryLoad>& outcome);
    // Whether the load about to be taken is a first run, and whether the stations it
    // replaces were the demo's.
    struct FirstRun {
        bool first = false;
        bool afterDemo = false;
    };
    FirstRun firstRunNow() const;
    // The two halves of applyStations: the lineup rebuilt and the needle placed
    // (returns the ids on the dial before), then the loads of the stations without
    // songs, the needle's first, and the covers asked for.
    QSet<QString> showStations(const std::optional<QString>& focus = std::nullopt);
    void loadStations(const QSet<QString>& shownBefore);
    void restoreStations(const QList<PlaylistInfo>& playlists);
    // Queues a detail load, false for none: none for an album the library no longer
    // lists. A low-priority one waits while loadsAhead are out.
    bool queueStationLoad(const QString& id, MusicBridge::Priority priority);
    void startWaitingLoads();
    // counted: one of the low-priority loads out, whose end lets the next start.
    void stationLoaded(const MusicResult<StationLoad>& outcome, const QString& id, bool counted);
    void loadEnded(bool counted);

    MusicBridge& m_music;
    Lineup& m_lineup;
    Hooks m_hooks;

    MusicCatalog m_library;
    QString m_playlistFilter;
    QStringList m_selectedIDs;
    QList<Dial> m_dials;
    QString m_dialID;
    // Every station that was on the dial in this run, as it was at the last rebuild.
    QHash<QString, Station> m_parked;
    // The library's track count when the albums were last read; -1 before.
    qint64 m_albumsSongCount = -1;
    bool m_hasLibrary = false;
    // A library load's save is still to come (its first-run pick is made).
    bool m_saveDue = false;
    bool m_libraryIsDemo = false;
    // Counts libraryReplaced: a load asked for before the last one is dropped.
    quint64 m_libraryGeneration = 0;
    // A first run's pick to be saved as the demo's (true) or the user's (false).
    std::optional<bool> m_pickedOnDemo;
    // Low-priority loads not begun, in order, and how many are out.
    std::deque<QString> m_waitingLoads;
    int m_loadsOut = 0;
};
