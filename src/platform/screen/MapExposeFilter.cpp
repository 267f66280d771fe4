/*
 * Remembers which windows were mapped under the current X request number and drops any Expose for
 * one of them that carries that same number; every other event passes on.
 */
#include "platform/screen/MapExposeFilter.h"

#include <QByteArray>

#include <xcb/xcb.h>

#include <algorithm>

bool MapExposeFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit only marks an event sent by another client; masking it reads such events by
    // their type.
    const uint8_t type = event->response_type & ~0x80;
    // The one event without a request number.
    if (type == XCB_KEYMAP_NOTIFY)
        return false;
    // Request numbers are 16 bits and wrap: only the mappings by this request count.
    if (event->sequence != m_sequence) {
        m_sequence = event->sequence;
        m_count = 0;
    }
    if (type == XCB_MAP_NOTIFY) {
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        // Past eight mappings under one number the rest go unrecorded, and their Exposes pass.
        if (m_count < int(m_mapped.size()))
            m_mapped[size_t(m_count++)] = map->window;
        return false;
    }
    if (type != XCB_EXPOSE)
        return false;
    const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
    return std::find(m_mapped.begin(), m_mapped.begin() + m_count, expose->window) != m_mapped.begin() + m_count;
}
