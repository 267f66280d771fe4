#include "Radio.h"

Radio::Radio(MusicBridge& music, QObject* parent)
    : QObject(parent)
    , m_music(music)
    , m_dial(m_lineup, dialHooks())
    , m_list(m_music, m_lineup, listHooks())
    , m_tuner(m_music, m_lineup, tunerHooks())
{
}

DialMotion::Hooks Radio::dialHooks()
{
    DialMotion::Hooks hooks;
    hooks.isOn = [this] { return m_tuner.isOn(); };
    hooks.isTuned = [this](const QString& id) { return m_tuner.tunedID() && *m_tuner.tunedID() == id; };
    hooks.powerOn = [this] { m_tuner.setIsOn(true); };
    hooks.switchOn = [this] { m_tuner.switchOn(); };
    hooks.holdPlayForLibrary = [this] { return m_tuner.holdPlayForLibrary(); };
    hooks.tuneIfChanged = [this](bool silent) { m_tuner.tuneIfChanged(silent); };
    hooks.playSwitchSound = [this] { m_tuner.playSwitchSound(); };
    hooks.rememberedStation = [this] { return m_list.rememberedStation(); };
    hooks.focusMoved = [this] { m_art.updatePreview(); };
    return hooks;
}

StationList::Hooks Radio::listHooks()
{
    StationList::Hooks hooks;
    hooks.onAir = [this] { return m_tuner.isOn() ? m_tuner.tunedID() : std::nullopt; };
    hooks.turnOff = [this] { m_tuner.turnOff(); };
    hooks.tuneToIndex = [this](int index) { m_dial.tuneToIndex(index); };
    hooks.placeNeedle = [this](int index) { m_dial.place(index); };
    hooks.updatePreview = [this] { m_art.updatePreview(); };
    hooks.fetchMusicCovers = [this] { m_art.fetchMusicCovers(); };
    hooks.composeMosaic = [this](const QString& id, const QList<QImage>& artworks) {
        m_art.composeMosaic(id, artworks);
    };
    hooks.completeMosaic = [this](const QString& id, const QList<int>& picks, const QList<QImage>& artworks,
                                  const PlaylistDetails& details) {
        m_art.completeMosaicFromWeb(id, picks, artworks, details);
    };
    hooks.songsArrived = [this](const QString& id) { m_tuner.songsArrived(id); };
    hooks.showMusicError = [this](const MusicError& error) { m_tuner.showMusicError(error); };
    hooks.libraryArrived = [this] { m_tuner.libraryArrived(); };
    return hooks;
}

Tuner::Hooks Radio::tunerHooks()
{
    Tuner::Hooks hooks;
    hooks.sourceOf = [this](const QString& id) { return m_list.sourceOf(id); };
    hooks.noteTuned = [this](const QString& id) { m_list.noteTuned(id); };
    hooks.refreshNowArtwork = [this](const QString& title, const QString& artist, bool force) {
        m_art.refreshNowArtwork(title, artist, force);
    };
    hooks.libraryArrived = [this] { return m_list.hasLibrary(); };
    return hooks;
}

// Timers and observers hold the radio or its parts as their context, so they fall
// silent with it; nothing is stopped and nothing is sent to Music.
Radio::~Radio() = default;

void Radio::start()
{
    if (m_started)
        return;
    m_started = true;

    m_list.validateDial();
    m_tuner.observeMusic();
    m_list.refreshLibrary();

    Scheduler& scheduler = Scheduler::shared();
    m_playlistTimer = scheduler.every(60.0, this, [this] {
        m_list.refreshLibrary();
        refreshSpeakers();
    });
    refreshSpeakers();
    m_tuner.startSync();
}
