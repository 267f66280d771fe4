#pragma once

#include "music/AirPlayDevice.h"
#include "music/MusicBridge.h"
#include "music/MusicError.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Music's AirPlay speakers: whether the radio plays to one (`airPlayOn`), whether
// there is any besides this computer (`hasSpeakers`), and choosing them. Talks to
// nothing but Music. Main thread only.
class Speakers : public QObject {
    Q_OBJECT

public:
    explicit Speakers(MusicBridge& music, QObject* parent = nullptr);

    bool airPlayOn() const { return m_airPlayOn; }
    void setAirPlayOn(bool on);
    bool hasSpeakers() const { return m_hasSpeakers; }
    void setHasSpeakers(bool has);

    // Receives Music's devices, or none when Music did not answer.
    using SpeakerList = std::optional<QList<AirPlayDevice>>;
    using Completion = std::function<void(const SpeakerList&)>;
    // Reads Music's devices and updates both flags; then the completion.
    void refresh(Completion completion = {});
    // The two halves of a refresh, for views that poll on their own: the read (on the
    // Music queue) and applying its result (main thread; gives what a completion gets).
    static MusicResult<QList<AirPlayDevice>> fetch(const MusicBridge& music);
    SpeakerList apply(const MusicResult<QList<AirPlayDevice>>& result);
    // Makes exactly these devices Music's current ones.
    void setSpeakers(const QList<AirPlayDevice>& devices);
    void playOnlyOn(const AirPlayDevice& device);
    // Adds the device to the selection, or takes it out when it is selected.
    void toggle(const AirPlayDevice& device, const QList<AirPlayDevice>& selected);
    // The symbol name that stands for a device.
    static QString symbol(const QString& name, const QString& kind);

Q_SIGNALS:
    void airPlayOnChanged();
    void hasSpeakersChanged();

private:
    void setSpeakersDone(const MusicResult<void>& result);

    MusicBridge& m_music;
    bool m_airPlayOn = false;
    bool m_hasSpeakers = false;
};
