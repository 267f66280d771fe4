#pragma once

#include <QObject>

#include <functional>
#include <optional>

class MusicBridge;

// Music's sound volume as the views see it: a level from 0 to 1. Made for
// dragging: at most one volume command is on its way to Music at a time, and
// while it runs only the newest wanted volume waits to be sent next. Music's
// volume is read back only when that cannot undo what the user just set.
// Main thread only; the commands run on the Music queue.
class MusicVolume : public QObject {
    Q_OBJECT
    Q_PROPERTY(double level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(bool known READ known NOTIFY knownChanged)

public:
    explicit MusicVolume(MusicBridge& bridge, QObject* parent = nullptr);
    ~MusicVolume() override;

    // The application's one volume model, on MusicBridge::shared().
    static MusicVolume& shared();

    double level() const { return m_level; }
    // Whether the level was ever read from Music or set by the user.
    bool known() const { return m_known; }

    // Reads Music's volume again, unless a send is under way, the user set the
    // level within the last 1.5 s, or Music is not running.
    Q_INVOKABLE void refresh();
    // The user's level, clamped to 0...1, goes to Music as 0...100. A value that is
    // not a number is ignored.
    void setLevel(double level);
    // Mutes, or brings back the level a mute put aside (0.5 when there is none).
    Q_INVOKABLE void toggleMute();
    // Hands one volume (0...100) to Music, coalescing with a command in flight.
    void send(int volume);


Q_SIGNALS:
    void levelChanged(double level);
    void knownChanged(bool known);

private:
    void storeLevel(double level);
    void storeKnown(bool known);
    void sendDone();

    MusicBridge& m_bridge;
    double m_level = 0.5;
    bool m_known = false;
    std::optional<double> m_beforeMute;
    bool m_sending = false;
    std::optional<int> m_pending;  // only while sending
    std::optional<double> m_lastSet;  // monotonic seconds; none: the distant past
};
