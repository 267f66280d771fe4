#pragma once

#include "look/AppearanceKeys.h"
#include "look/CoverStyle.h"

#include <QObject>

class Defaults;

// The player's options that belong to its look: the default cover style, the
// player in the tray, the volume slider and the split play and stop key. Each
// persisted property is written to the defaults at each assignment (also of an
// unchanged value); observers hear only of real changes. Main thread only.
class PlayerOptions : public QObject {
    Q_OBJECT
    Q_PROPERTY(CoverStyle coverStyle READ coverStyle WRITE setCoverStyle NOTIFY coverStyleChanged)
    Q_PROPERTY(bool menuBarPlayer READ menuBarPlayer WRITE setMenuBarPlayer NOTIFY menuBarPlayerChanged)
    Q_PROPERTY(bool playerVolume READ playerVolume WRITE setPlayerVolume NOTIFY playerVolumeChanged)
    Q_PROPERTY(bool splitTransport READ splitTransport WRITE setSplitTransport NOTIFY splitTransportChanged)

public:
    // Reads every option from the store; writes nothing.
    explicit PlayerOptions(Defaults& defaults, QObject* parent = nullptr);

    CoverStyle coverStyle() const { return m_coverStyle; }
    void setCoverStyle(CoverStyle style);
    // Not written here: the settings page writes its key itself.
    bool menuBarPlayer() const { return m_menuBarPlayer; }
    void setMenuBarPlayer(bool on);
    bool playerVolume() const { return m_playerVolume; }
    void setPlayerVolume(bool on);
    bool splitTransport() const { return m_splitTransport; }
    void setSplitTransport(bool on);

Q_SIGNALS:
    // Any option changed (once per change).
    void changed();
    void coverStyleChanged();
    void menuBarPlayerChanged();
    void playerVolumeChanged();
    void splitTransportChanged();

private:
    Defaults& m_defaults;
    CoverStyle m_coverStyle = CoverStyle::AppleMusic;
    bool m_menuBarPlayer = true;
    bool m_playerVolume = true;
    bool m_splitTransport = false;
};
