#pragma once

#include <QAbstractNativeEventFilter>

#include <array>
#include <cstdint>

// Drops the X server's Expose events that a window's mapping itself made. On
// X11 Qt answers a MapNotify with an expose of the whole window of its own, and
// then the server's Expose of the same mapping with a second one: each draws and
// uploads the whole window again (a screen's worth for full screen), and the X
// server is still copying the second upload when the main thread's next round
// trip (the next frame, a cursor) waits behind it. An Expose that carries the
// same request number as its window's MapNotify was made before any request of
// ours that followed the mapping, so before the frame Qt draws for it, which
// covers the whole window: it asks for nothing that frame does not draw.
// Exposes of anything else (a window moved off this one) pass as they come.
// Installed on the application (`QCoreApplication::installNativeEventFilter`);
// main thread only.
class MapExposeFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // The windows mapped by the request of the events coming in (a few may map in
    // one batch of requests), and that request's number.
    std::array<uint32_t, 8> m_mapped{};
    int m_count = 0;
    uint16_t m_sequence = 0;
};
