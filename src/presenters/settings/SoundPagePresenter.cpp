/*
 * Backs the sound settings page by keeping cached copies of the switch sound's volume, the station
 * fade, and whether the user's own sound is in use. It writes each change to the defaults and
 * emits the single changed signal that every property reads from. The cached fields are filled in
 * the constructor and refreshed by appeared() and after each import, since they are copies rather
 * than live reads. An import runs in stages: the file work goes to YieldingWork, finishImport runs
 * on the result, then the shared sound reloads in the background before play and imported(ok)
 * fire. playSound and alert are plain function members that can be replaced or left empty.
 */
#include "SoundPagePresenter.h"

#include "PickerOptions.h"

#include "look/Appearance.h"
#include "platform/time/YieldingWork.h"
#include "platform/files/Defaults.h"
#include "platform/screen/OpenFilePanel.h"
#include "radio/SwitchSound.h"
#include "radio/Tuner.h"

#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// The fade choices in seconds, in picker order; fadeIndex reports -1 when the stored fade equals
// none of them exactly.
constexpr double fadeChoices[] = {0, 0.25, 0.5, 1, 2, 3};
// Names with more grapheme clusters than this are cut to the first 9, an ellipsis and the last 8,
// which is exactly 18 visible characters.
constexpr qsizetype longestName = 18;

} // namespace

SoundPagePresenter::SoundPagePresenter(Appearance& appearance, Defaults& defaults, QLocale locale, QObject* parent)
    : QObject(parent)
    , m_appearance(appearance)
    , m_defaults(defaults)
    , m_locale(std::move(locale))
    , m_fade(Tuner::stationFadeSeconds())
    , m_volume(SwitchSound::volume())
{
    // Fills ownSound and the name before any view reads them; volume and fade were already read by
    // the initializers.
    readSound();
    playSound = [] { SwitchSound::shared().play(); };
    // The two player options live in Appearance, so their signals are forwarded as changed to
    // refresh the toggles bound to them.
    connect(&appearance.player(), &PlayerOptions::playerVolumeChanged, this, &SoundPagePresenter::changed);
    connect(&appearance.player(), &PlayerOptions::splitTransportChanged, this, &SoundPagePresenter::changed);
}

void SoundPagePresenter::readSound()
{
    m_ownSound = SwitchSound::usesCustom();
    // A stored name wins; without one, the custom file's own name is shown (a path ending in
    // bell.wav shows bell.wav), and no custom file leaves the name empty so hasOwnName is false.
    const std::optional<QString> file = SwitchSound::customFileURL();
    if (!file)
        m_ownName.reset();
    else
        m_ownName = m_defaults.stringValue(SwitchSound::nameKey).value_or(QFileInfo(*file).fileName());
}

void SoundPagePresenter::setVolume(double volume)
{
    // NaN and infinities are dropped here because std::clamp would pass NaN straight through.
    if (!std::isfinite(volume))
        return;
    volume = std::clamp(volume, 0.0, 1.0);
    // After clamping, an out-of-range value can equal the current one (1.4 when already at 1.0),
    // and then nothing is written or signalled.
    if (volume == m_volume)
        return;
    m_volume = volume;
    m_defaults.setDouble(SwitchSound::volumeKey, volume);
    Q_EMIT changed();
}

QString SoundPagePresenter::volumeText() const
{
    if (m_volume == 0)
        return QStringLiteral("Muted");
    // A level that is not 0 never reads 0.
    const int percent = std::max(int(std::lround(m_volume * 100)), 1);
    return QStringLiteral("%1 %").arg(percent);
}

QString SoundPagePresenter::volumeSymbol() const
{
    return m_volume == 0 ? QStringLiteral("speaker.slash") : QStringLiteral("speaker.wave.2");
}

QString SoundPagePresenter::menuLabel() const
{
    // The own sound is labelled by its shortened name so a long file name fits the menu.
    return m_ownSound ? shortName(ownNameText()) : QStringLiteral("Car Radio Clunk");
}

QString SoundPagePresenter::switchDetail() const
{
    if (m_ownSound)
        return QStringLiteral("Your own sound, up to %1 seconds of it.").arg(SwitchSound::customSeconds);
    return QStringLiteral("A car radio's push-button clunk, or a file of your own.");
}

QVariantList SoundPagePresenter::fadeOptions() const
{
    QVariantList options;
    for (double seconds : fadeChoices)
        options.append(PickerOptions::option(fadeDurationText(seconds, m_locale), seconds));
    return options;
}

int SoundPagePresenter::fadeIndex() const
{
    for (int i = 0; i < int(std::size(fadeChoices)); ++i)
        if (fadeChoices[i] == m_fade)
            return i;
    return -1;
}

bool SoundPagePresenter::playerVolume() const
{
    return m_appearance.player().playerVolume();
}

bool SoundPagePresenter::splitTransport() const
{
    return m_appearance.player().splitTransport();
}

QString SoundPagePresenter::fadeDurationText(double seconds, const QLocale& locale)
{
    // Worked cases: 0 gives Off, 0.25 gives 250 ms, 1 gives 1 second, 3 gives 3 seconds; the
    // shortest form keeps 500 from printing trailing zeros.
    if (seconds == 0)
        return QStringLiteral("Off");
    if (seconds < 1)
        return locale.toString(seconds * 1000, 'g', QLocale::FloatingPointShortest) + QStringLiteral(" ms");
    if (seconds == 1)
        return QStringLiteral("1 second");
    return locale.toString(seconds, 'g', QLocale::FloatingPointShortest) + QStringLiteral(" seconds");
}

QString SoundPagePresenter::shortName(const QString& name)
{
    // Counted in characters as the user sees them, so no pair or accent is split.
    QList<qsizetype> starts;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    // Each recorded position starts one grapheme, so starts.size() is the visible length; the loop
    // ends when the boundary reaches the end or comes back as -1.
    for (qsizetype at = 0; at >= 0 && at < name.size(); at = graphemes.toNextBoundary())
        starts.append(at);
    if (starts.size() <= longestName)
        return name;
    // starts[9] begins the tenth grapheme, so left() keeps nine; for a 20-grapheme name,
    // starts[12] begins the last 8 (graphemes 12 to 19).
    return name.left(starts[9]) + QChar(0x2026) + name.mid(starts[starts.size() - 8]);
}

void SoundPagePresenter::appeared()
{
    // Re-reads everything another screen may have changed, then signals unconditionally.
    m_fade = Tuner::stationFadeSeconds();
    m_volume = SwitchSound::volume();
    readSound();
    Q_EMIT changed();
}

void SoundPagePresenter::volumeReleased()
{
    // A sound at volume 0 is silent.
    if (m_volume > 0)
        play();
}

void SoundPagePresenter::chooseFade(int index)
{
    // Out-of-range indexes, including -1, and the choice already in effect are ignored, so no
    // default is written.
    if (index < 0 || index >= int(std::size(fadeChoices)) || fadeChoices[index] == m_fade)
        return;
    m_fade = fadeChoices[index];
    m_defaults.setDouble(Tuner::stationFadeSecondsKey, m_fade);
    Q_EMIT changed();
}

void SoundPagePresenter::chooseOwnSound(bool on)
{
    // The choice is written before the reload starts, and ownSound is then read back from
    // SwitchSound rather than copied from on.
    m_defaults.setBool(SwitchSound::customKey, on);
    // Heard once it is decoded, off the main thread.
    SwitchSound::shared().reloadInBackground(this, [this] { play(); });
    // Stays off when the own file is gone.
    m_ownSound = SwitchSound::usesCustom();
    Q_EMIT changed();
}

void SoundPagePresenter::play()
{
    // An empty playSound plays nothing.
    if (playSound)
        playSound();
}

void SoundPagePresenter::setPlayerVolume(bool on)
{
    m_appearance.player().setPlayerVolume(on);
}

void SoundPagePresenter::setSplitTransport(bool on)
{
    m_appearance.player().setSplitTransport(on);
}

void SoundPagePresenter::chooseFile()
{
    OpenFilePanel* panel = OpenFilePanel::shared();
    // No second panel opens while an import runs, and nothing happens without a shared panel.
    if (!panel || m_importing)
        return;
    panel->chooseFile(chooserMessage, SwitchSound::allowedTypes(),
                      [self = QPointer<SoundPagePresenter>(this)](const std::optional<QString>& path) {
                          if (self && path)
                              self->importFile(*path);
                      });
}

void SoundPagePresenter::importFile(const QString& path)
{
    // Guards direct callers too, so two imports never overlap.
    if (m_importing)
        return;
    m_importing = true;
    Q_EMIT changed();
    // Read on the main thread and handed to the worker by value.
    const bool earlierImport = SwitchSound::hasImported();
    YieldingWork::run(
        this, [path, earlierImport] { return SwitchSound::importFile(path, earlierImport); },
        [this, path](const std::optional<SwitchSound::ImportedFile>& file) {
            // ok needs both a file from the worker and a successful finish.
            const bool ok = file && SwitchSound::finishImport(*file);
            // end runs after the reload whenever the worker returned a file, even if finishing it
            // failed, and at once when it returned none.
            const auto end = [this, path, ok] {
                m_importing = false;
                // What is on disk now, whatever happened.
                readSound();
                Q_EMIT changed();
                if (ok) {
                    play();
                } else if (alert) {
                    // Only the file name, not the whole path, is shown; with no alert set, a
                    // failure is reported solely through imported(false).
                    alert(QStringLiteral("Mivaro can't use “%1”").arg(QFileInfo(path).fileName()),
                          QStringLiteral("Try another file, for example a WAV, AIFF, M4A or MP3. Your switch sound "
                                         "stays as it was."));
                }
                Q_EMIT imported(ok);
            };
            // A file taken is decoded again for the sound, off the main thread, and heard once it is in place.
            if (file)
                SwitchSound::shared().reloadInBackground(this, end);
            else
                end();
        });
}
