/*
 * Tests MapExposeFilter, a native event filter that drops the Expose events sent for a window it
 * has just seen mapped. Hand-built xcb events are fed to it in order. filtered uses one filter per
 * case, so any state carries from event to event only within that case. The cases show the rule
 * the filter keeps: an expose is dropped only if it is for a window mapped under the same sequence
 * number, and only while no event with another number has come between. The keymap event, which
 * carries no number, does not break the run.
 */
#include "platform/screen/MapExposeFilter.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace map_expose_filter_test {

// dropped is the outcome a case expects for this event, not an input to the filter.
struct Event {
    uint8_t type;
    uint32_t window;
    uint16_t sequence;
    bool dropped;
};

// Hands the events to one filter in turn, as the X connection would, and tells
// which it dropped.
std::vector<bool> filtered(const std::vector<Event>& events)
{
    MapExposeFilter filter;
    std::vector<bool> dropped;
    for (const Event& event : events) {
        bool drop = false;
        if (event.type == XCB_MAP_NOTIFY) {
            // Value-initialising zeroes every field not set below, so leftover bytes cannot sway
            // the filter.
            xcb_map_notify_event_t map{};
            map.response_type = XCB_MAP_NOTIFY;
            map.sequence = event.sequence;
            map.event = map.window = event.window;
            // A true result from nativeEventFilter means the event is swallowed.
            drop = filter.nativeEventFilter("xcb_generic_event_t", &map, nullptr);
        } else if (event.type == XCB_EXPOSE) {
            xcb_expose_event_t expose{};
            expose.response_type = XCB_EXPOSE;
            expose.sequence = event.sequence;
            expose.window = event.window;
            expose.width = 1440;
            expose.height = 900;
            drop = filter.nativeEventFilter("xcb_generic_event_t", &expose, nullptr);
        } else {
            // Any other type is sent as a bare generic event carrying only its type and sequence
            // number.
            xcb_generic_event_t other{};
            other.response_type = event.type;
            other.sequence = event.sequence;
            drop = filter.nativeEventFilter("xcb_generic_event_t", &other, nullptr);
        }
        dropped.push_back(drop);
    }
    return dropped;
}

TEST(MapExposeFilterTest, DropsOnlyTheExposeOfTheMappingItself)
{
    const uint32_t panel = 0x200006, fullScreen = 0x20000d;
    const struct {
        std::string name;
        std::vector<Event> events;
    } cases[] = {
        {"the mapping's own expose, after the pointer's crossing",
         {{XCB_MAP_NOTIFY, fullScreen, 0x1179, false},
          {XCB_ENTER_NOTIFY, 0, 0x1179, false},
          {XCB_EXPOSE, fullScreen, 0x1179, true}}},
        {"an expose in parts: every part",
         {{XCB_MAP_NOTIFY, panel, 7, false}, {XCB_EXPOSE, panel, 7, true}, {XCB_EXPOSE, panel, 7, true}}},
        {"two windows mapped by one batch of requests",
         {{XCB_MAP_NOTIFY, panel, 40, false},
          {XCB_MAP_NOTIFY, fullScreen, 40, false},
          {XCB_EXPOSE, panel, 40, true},
          {XCB_EXPOSE, fullScreen, 40, true}}},
        {"another window's expose",
         {{XCB_MAP_NOTIFY, panel, 40, false}, {XCB_EXPOSE, fullScreen, 40, false}}},
        {"an expose after a request of ours (drawn after the mapping's frame)",
         {{XCB_MAP_NOTIFY, fullScreen, 40, false}, {XCB_EXPOSE, fullScreen, 41, false}}},
        {"the mapping's number again, once another request's events came between",
         {{XCB_MAP_NOTIFY, fullScreen, 40, false},
          {XCB_CONFIGURE_NOTIFY, 0, 41, false},
          {XCB_EXPOSE, fullScreen, 40, false}}},
        {"an expose with no mapping (a window moved off this one)", {{XCB_EXPOSE, fullScreen, 0, false}}},
        {"the keymap's event, which has no number, between them",
         {{XCB_MAP_NOTIFY, fullScreen, 9, false},
          {XCB_KEYMAP_NOTIFY, 0, 0, false},
          {XCB_EXPOSE, fullScreen, 9, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> expected;
        for (const Event& event : c.events)
            expected.push_back(event.dropped);
        // Comparing whole vectors reports every wrong decision in a case at once.
        EXPECT_EQ(filtered(c.events), expected);
    }
}

TEST(MapExposeFilterTest, PassesWhatIsNotAnXcbEvent)
{
    MapExposeFilter filter;
    xcb_map_notify_event_t map{};
    map.response_type = XCB_MAP_NOTIFY;
    map.sequence = 3;
    map.window = 0x200006;
    // A map notify itself is always passed, even though the filter records it.
    ASSERT_FALSE(filter.nativeEventFilter("xcb_generic_event_t", &map, nullptr));
    xcb_expose_event_t expose{};
    expose.response_type = XCB_EXPOSE;
    expose.sequence = 3;
    expose.window = 0x200006;
    // The wrong event type string is passed even for a matching expose, and so is a null message.
    EXPECT_FALSE(filter.nativeEventFilter("windows_generic_MSG", &expose, nullptr));
    EXPECT_FALSE(filter.nativeEventFilter("xcb_generic_event_t", nullptr, nullptr));
    // The same filter still drops the expose, so neither rejected call cleared the recorded
    // mapping.
    EXPECT_TRUE(filter.nativeEventFilter("xcb_generic_event_t", &expose, nullptr));
}

} // namespace map_expose_filter_test
