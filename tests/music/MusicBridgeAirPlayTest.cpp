// Music's AirPlay devices: reading the list and choosing the current ones.

#include "BridgeTesting.h"

// Found by the test framework through the device type's (global) namespace.
static void PrintTo(const AirPlayDevice& d, std::ostream* out)
{
    *out << '{' << d.name.toStdString() << ", " << d.kind.toStdString() << ", " << (d.selected ? "on" : "off") << '}';
}

namespace music_bridge_air_play_test {

using namespace reply;

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// The fake host matches scripts by exact text, so this must equal the bridge's script character
// for character.
const QString listScript = S("tell application \"Music\"\n"
                             "    set out to {}\n"
                             "    repeat with a in (every AirPlay device whose available is true and supports audio is true)\n"
                             "        set end of out to {name of a, (kind of a) as text, selected of a}\n"
                             "    end repeat\n"
                             "    return out\n"
                             "end tell");

class MusicBridgeAirPlayTest : public BridgeFixture {};

TEST_F(MusicBridgeAirPlayTest, ReadsNameKindAndSelectionSkippingMalformedItems)
{
    // Only three-item lists with a text name are kept. A missing kind still keeps the device, with
    // an empty kind; two or four values, a missing name, or a name that is a list drop the item.
    music.answer(listScript,
                 list({
                     list({text("MacBook Pro"), text("computer"), flag(true)}),
                     list({text("Kitchen"), text("HomePod")}),                   // 2 values
                     list({none(), text("TV"), flag(true)}),                      // no name
                     list({list({text("Den")}), text("TV"), flag(false)}),        // a name that is no text
                     text("Hall"),                                                // no list at all
                     list({text("Den"), none(), flag(false)}),                    // no kind
                     list({text("Living Room"), text("Apple TV"), flag(true), text("extra")}),  // 4 values
                     list({text("Bedroom"), text("Bluetooth device"), flag(false)}),
                 }));

    const auto result = bridge.airPlayDevices();
    ASSERT_TRUE(result.ok()) << result.error().message.toStdString();
    const QList<AirPlayDevice> expected = {
        {S("MacBook Pro"), S("computer"), true},
        {S("Den"), QString(), false},
        {S("Bedroom"), S("Bluetooth device"), false},
    };
    EXPECT_EQ(result.value(), expected);
    // The whole list comes from one script.
    EXPECT_EQ(music.sources(), QStringList{listScript});
}

TEST_F(MusicBridgeAirPlayTest, ReadFailureAndOddRepliesAreNoDevices)
{
    // The script's message and number reach the caller unchanged as the MusicError.
    music.fail(listScript, S("Not authorized to send Apple events to Music."), -1743);
    const auto failed = bridge.airPlayDevices();
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), (MusicError{S("Not authorized to send Apple events to Music."), -1743}));

    // A reply that is no list, or an empty list, is a successful read of no devices, unlike a
    // failed script.
    for (const Descriptor& reply : {none(), text("Kitchen"), list({})}) {
        music.answer(listScript, reply);
        const auto result = bridge.airPlayDevices();
        ASSERT_TRUE(result.ok());
        EXPECT_TRUE(result.value().isEmpty());
    }
}

TEST_F(MusicBridgeAirPlayTest, SetNamesEveryDeviceEscapedInOrder)
{
    // Any script is answered with nothing, so only the text of what was sent is under test.
    music.answerOthers([](const QString&) { return FakeScriptHost::reply(none()); });
    // Three names go in one script, in the order given.
    ASSERT_TRUE(bridge.setAirPlayDevices({S("Computer"), S("Den \"2\""), S("C:\\Music\\\"x\"")}).ok());
    // Backslashes doubled first, then each quote escaped: \" in a name becomes \\\".
    EXPECT_EQ(music.sources(),
              QStringList{S("tell application \"Music\" to set current AirPlay devices to {AirPlay device \"Computer\", "
                            "AirPlay device \"Den \\\"2\\\"\", AirPlay device \"C:\\\\Music\\\\\\\"x\\\"\"}")});

    ASSERT_TRUE(bridge.setAirPlayDevices({S("Kitchen")}).ok());
    EXPECT_EQ(music.sources().last(),
              S("tell application \"Music\" to set current AirPlay devices to {AirPlay device \"Kitchen\"}"));
}

TEST_F(MusicBridgeAirPlayTest, SetWithoutNamesSendsNothingAndFailuresReachTheCaller)
{
    // An empty selection succeeds without any script reaching Music.
    EXPECT_TRUE(bridge.setAirPlayDevices({}).ok());
    EXPECT_TRUE(music.sources().isEmpty());

    music.answerOthers([](const QString&) {
        // The message contains a typographic apostrophe and quotes; it must reach the caller
        // exactly as Music sent it.
        return FakeScriptHost::failure(S("Can’t get AirPlay device \"Gone\"."), -1728);
    });
    const auto result = bridge.setAirPlayDevices({S("Gone")});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), (MusicError{S("Can’t get AirPlay device \"Gone\"."), -1728}));
}

} // namespace music_bridge_air_play_test
