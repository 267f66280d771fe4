/*
 * Builds the radio's parts and connects them: each part gets a Hooks struct of lambdas that reach
 * the other parts through a Radio pointer, and the public commands mostly hand on to a single
 * part. Members are made in declaration order, so the lineup exists before the parts that hold it
 * by reference. The hooks look up m_list, m_tuner, m_dial and m_art only when called, so no hook
 * may fire while the parts are still being built. start() runs once, then reloads the library and
 * speakers each minute.
 */
#include "Radio.h"

#include "DialMotion.h"
#include "Lineup.h"
#include "Speakers.h"
#include "StationArt.h"
#include "StationList.h"
#include "Tuner.h"

#include "music/MusicBridge.h"

struct Radio::Wiring {
    static DialMotion::Hooks dialHooks(Radio& radio);
    static StationList::Hooks listHooks(Radio& radio);
    static Tuner::Hooks tunerHooks(Radio& radio);
};

Radio::Radio()
    : Radio(MusicBridge::shared())
{
}

// The art's source lambda reads m_list, which is built after m_art, so it must not run during
// construction. onOpenStations is declared after the parts, so it binds to a list that already
// exists.
Radio::Radio(MusicBridge& music, QObject* parent)
    : QObject(parent)
    , m_music(music)
    , m_lineup(std::make_unique<Lineup>())
    , m_speakers(std::make_unique<Speakers>(m_music))
    , m_art(std::make_unique<StationArt>(m_music, *m_lineup,
                                         [this](const QString& id) { return m_list->library().sourceOf(id); }))
    , m_dial(std::make_unique<DialMotion>(*m_lineup, Wiring::dialHooks(*this)))
    , m_list(std::make_unique<StationList>(m_music, *m_lineup, Wiring::listHooks(*this)))
    , m_tuner(std::make_unique<Tuner>(m_music, *m_lineup, Wiring::tunerHooks(*this)))
    , onOpenStations(m_list->onOpenStations)
{
}

DialMotion::Hooks Radio::Wiring::dialHooks(Radio& radio)
{
    // The hooks keep a raw pointer to the radio. That holds only because the radio owns, through
    // unique_ptr, every part that receives them.
    Radio* r = &radio;
    DialMotion::Hooks hooks;
    hooks.isOn = [r] { return r->m_tuner->isOn(); };
    // A station counts as tuned only when the tuner has an id and it equals this one. No tuned id
    // gives false.
    hooks.isTuned = [r](const QString& id) { return r->m_tuner->tunedID() && *r->m_tuner->tunedID() == id; };
    hooks.powerOn = [r] { r->m_tuner->setIsOn(true); };
    hooks.switchOn = [r] { r->m_tuner->switchOn(); };
    hooks.holdPlayForLibrary = [r] { return r->m_tuner->holdPlayForLibrary(); };
    hooks.tuneIfChanged = [r](bool silent) { r->m_tuner->tuneIfChanged(silent); };
    hooks.playSwitchSound = [r] { r->m_tuner->playSwitchSound(); };
    hooks.rememberedStation = [r] { return r->m_list->rememberedStation(); };
    hooks.focusMoved = [r] { r->m_art->updatePreview(); };
    return hooks;
}

StationList::Hooks Radio::Wiring::listHooks(Radio& radio)
{
    Radio* r = &radio;
    StationList::Hooks hooks;
    // The list sees a station on air only while the radio is on. When off, it gets nullopt even if
    // an id is still tuned.
    hooks.onAir = [r] { return r->m_tuner->isOn() ? r->m_tuner->tunedID() : std::nullopt; };
    hooks.turnOff = [r] { r->m_tuner->turnOff(); };
    hooks.tuneToIndex = [r](int index) { r->m_dial->tuneToIndex(index); };
    hooks.placeNeedle = [r](int index) { r->m_dial->place(index); };
    hooks.updatePreview = [r] { r->m_art->updatePreview(); };
    hooks.fetchMusicCovers = [r] { r->m_art->fetchMusicCovers(); };
    hooks.composeMosaic = [r](const QString& id, const QList<QByteArray>& artworks) {
        r->m_art->composeMosaic(id, artworks);
    };
    hooks.completeMosaic = [r](const QString& id, const QList<int>& picks, const QList<QByteArray>& artworks,
                               const PlaylistDetails& details) {
        r->m_art->completeMosaicFromWeb(id, picks, artworks, details);
    };
    hooks.songsArrived = [r](const QString& id) { r->m_tuner->songsArrived(id); };
    hooks.showMusicError = [r](const MusicError& error) { r->m_tuner->showMusicError(error); };
    hooks.libraryArrived = [r] { r->m_tuner->libraryArrived(); };
    return hooks;
}

Tuner::Hooks Radio::Wiring::tunerHooks(Radio& radio)
{
    Radio* r = &radio;
    Tuner::Hooks hooks;
    hooks.sourceOf = [r](const QString& id) { return r->m_list->library().sourceOf(id); };
    hooks.noteTuned = [r](const QString& id) { r->m_list->noteTuned(id); };
    hooks.refreshNowArtwork = [r](const QString& title, const QString& artist, bool force) {
        r->m_art->refreshNowArtwork(title, artist, force);
    };
    // Unlike the list's hook of the same name, this one makes no announcement. It only asks
    // whether the list holds a library yet.
    hooks.libraryArrived = [r] { return r->m_list->hasLibrary(); };
    hooks.reloadSongs = [r](const QString& id) { return r->m_list->reloadSongs(id); };
    return hooks;
}

// Timers and observers hold the radio or its parts as their context, so they fall
// silent with it; nothing is stopped and nothing is sent to Music. The parts go in
// the reverse order of their making.
Radio::~Radio() = default;

void Radio::start()
{
    // A second call returns here, so the minute timer and the Music observer are set up only once.
    if (m_started)
        return;
    m_started = true;

    // The dial is checked, Music is observed, and the first library load is asked for, in that
    // order, before any timer exists.
    m_list->validateDial();
    m_tuner->observeMusic();
    m_list->refreshLibrary();

    Scheduler& scheduler = Scheduler::shared();
    // The timer has the radio as its context, so it falls silent with it. Each tick reloads the
    // library, then the speakers.
    m_playlistTimer = scheduler.every(60.0, this, [this] {
        m_list->refreshLibrary();
        refreshSpeakers();
    });
    // The speakers are read now, rather than after the first 60-second tick.
    refreshSpeakers();
    // Sync starts last, after the observer and the first library request are in place.
    m_tuner->startSync();
}

void Radio::togglePower() { m_tuner->togglePower(); }
void Radio::switchOn() { m_tuner->switchOn(); }
void Radio::turnOff() { m_tuner->turnOff(); }
void Radio::tuneToIndex(int index) { m_dial->tuneToIndex(index); }
bool Radio::tuneToStation(const QString& id) { return m_list->tuneToStation(id); }
void Radio::stepDial(int n) { m_dial->stepDial(n); }
void Radio::stepStation(int step) { m_dial->stepStation(step); }
void Radio::handleScroll(const ScrollInput& input) { m_dial->handleScroll(input); }
void Radio::play() { m_dial->play(); }
void Radio::rollDice() { m_dial->rollDice(); }

void Radio::switchDial(const QString& id, const std::optional<QString>& station)
{
    m_list->switchDial(id, station);
}

void Radio::addDial() { m_list->addDial(); }
void Radio::refreshLibrary(bool forceAlbums) { m_list->refreshLibrary(forceAlbums); }
void Radio::refreshSpeakers() { m_speakers->refresh(); }
bool Radio::pasteCover() { return m_art->pasteCover(); }
