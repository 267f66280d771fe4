/*
 * Checks the key map as one table, with one row per key press. Each row gives the key, its
 * modifiers and whether it is an auto-repeat, and the action expected in the panel, in full
 * screen, and in full screen while widgets are edited. The loop asks KeyMap::action for all four
 * combinations of full screen and editing. The panel column is checked twice, with editing off and
 * on. PrintTo lives in the KeyMap namespace so gtest finds it by argument lookup and prints a
 * failing action by name.
 */
#include "presenters/panel/KeyMap.h"

#include <gtest/gtest.h>

#include <ostream>

namespace KeyMap {

// Readable failures.
void PrintTo(const Action& action, std::ostream* out)
{
    // The action's command is cast to int and used as an index here, so these names must stay in
    // Command's declaration order. A new command has to be added at the same position, or failures
    // print the wrong name.
    static const char* const commands[] = {
        "None", "ToggleFullScreen", "FullScreenEscape", "VolumeUp", "VolumeDown", "OpenSettings",
        "PasteCover", "RollDice", "TogglePower", "StepBack", "StepForward",
    };
    // Indexed the same way by the integer value of Consumed, so the three texts follow that enum's
    // order.
    static const char* const consumed[] = {"passes", "consumed", "consumed when applied"};
    *out << commands[int(action.command)] << ", " << consumed[int(action.consumed)];
}

} // namespace KeyMap

namespace key_map_test {

using KeyMap::Action;
using KeyMap::Command;
using KeyMap::Consumed;

// none is a flags type so a row can use it alone; the single modifiers below combine with | into
// the same flags type.
constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifier ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifier meta = Qt::MetaModifier;
constexpr Qt::KeyboardModifier shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifier alt = Qt::AltModifier;

// A value-initialised Action is the expected result for any key left to pass through to the
// focused control; rows compare against it with ==.
constexpr Action passes{};
// take marks a command as consumed outright. Paste is the only action consumed only when it is
// applied.
constexpr Action take(Command command) { return {command, Consumed::Yes}; }
constexpr Action paste{Command::PasteCover, Consumed::WhenApplied};

TEST(KeyMap, EveryKeyInThePanelAndInFullScreen)
{
    // Some rows are worth noting. "R held" expects Command::None yet consumed, so a held R neither
    // rolls again nor passes on. A held Down or Right still acts. Ctrl+Up still raises the volume,
    // while Ctrl+Left passes.
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        Action inPanel;       // widget editing or not: it happens only in full screen
        Action inFullScreen;
        Action whileEditing;  // in full screen, widgets being edited
    } cases[] = {
        {"Ctrl+Meta+F", Qt::Key_F, ctrl | meta, false,
         take(Command::ToggleFullScreen), take(Command::ToggleFullScreen), take(Command::ToggleFullScreen)},
        {"Ctrl+Meta+Shift+F", Qt::Key_F, ctrl | meta | shift, false,
         take(Command::ToggleFullScreen), take(Command::ToggleFullScreen), take(Command::ToggleFullScreen)},
        {"Ctrl+Meta+Alt+F", Qt::Key_F, ctrl | meta | alt, false,
         take(Command::ToggleFullScreen), take(Command::ToggleFullScreen), take(Command::ToggleFullScreen)},
        {"F11", Qt::Key_F11, none, false,
         take(Command::ToggleFullScreen), take(Command::ToggleFullScreen), take(Command::ToggleFullScreen)},
        {"Ctrl+F", Qt::Key_F, ctrl, false, passes, passes, passes},
        {"Meta+F", Qt::Key_F, meta, false, passes, passes, passes},

        {"Escape", Qt::Key_Escape, none, false,
         passes, take(Command::FullScreenEscape), take(Command::FullScreenEscape)},
        {"Up", Qt::Key_Up, none, false, passes, take(Command::VolumeUp), passes},
        {"Down", Qt::Key_Down, none, false, passes, take(Command::VolumeDown), passes},
        {"Ctrl+Up", Qt::Key_Up, ctrl, false, passes, take(Command::VolumeUp), passes},
        {"Down held", Qt::Key_Down, none, true, passes, take(Command::VolumeDown), passes},

        {"Ctrl+comma", Qt::Key_Comma, ctrl, false,
         take(Command::OpenSettings), take(Command::OpenSettings), passes},
        {"Ctrl+Alt+comma", Qt::Key_Comma, ctrl | alt, false,
         take(Command::OpenSettings), take(Command::OpenSettings), passes},
        {"Ctrl+< (Shift+comma)", Qt::Key_Less, ctrl | shift, false, passes, passes, passes},
        {"Ctrl+V", Qt::Key_V, ctrl, false, paste, paste, passes},
        {"Ctrl+Shift+V", Qt::Key_V, ctrl | shift, false, passes, passes, passes},
        {"Ctrl+R", Qt::Key_R, ctrl, false, passes, passes, passes},
        {"Ctrl+Space", Qt::Key_Space, ctrl, false, passes, passes, passes},
        {"Ctrl+Left", Qt::Key_Left, ctrl, false, passes, passes, passes},

        {"R", Qt::Key_R, none, false, take(Command::RollDice), take(Command::RollDice), passes},
        {"R held", Qt::Key_R, none, true, take(Command::None), take(Command::None), passes},
        {"Shift+R", Qt::Key_R, shift, false, take(Command::RollDice), take(Command::RollDice), passes},
        {"Space", Qt::Key_Space, none, false, take(Command::TogglePower), take(Command::TogglePower), passes},
        {"Left", Qt::Key_Left, none, false, take(Command::StepBack), take(Command::StepBack), passes},
        {"Right", Qt::Key_Right, none, false, take(Command::StepForward), take(Command::StepForward), passes},
        {"Shift+Left", Qt::Key_Left, shift, false, take(Command::StepBack), take(Command::StepBack), passes},
        {"Alt+Right", Qt::Key_Right, alt, false, take(Command::StepForward), take(Command::StepForward), passes},
        {"Meta+Left", Qt::Key_Left, meta, false, take(Command::StepBack), take(Command::StepBack), passes},
        {"Right held", Qt::Key_Right, none, true, take(Command::StepForward), take(Command::StepForward), passes},
        {"A", Qt::Key_A, none, false, passes, passes, passes},
        {"Enter", Qt::Key_Return, none, false, passes, passes, passes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the input from the row's key, modifiers and repeat flag, plus the two mode flags
        // in the order fullScreen, editing.
        const auto actionIn = [&](bool fullScreen, bool editing) {
            return KeyMap::action({c.key, c.modifiers, c.autoRepeat, fullScreen, editing});
        };
        EXPECT_EQ(actionIn(false, false), c.inPanel) << "in the panel";
        // The panel's expectation is reused here because the panel has no editing mode of its own.
        EXPECT_EQ(actionIn(false, true), c.inPanel) << "in the panel, widgets being edited";
        EXPECT_EQ(actionIn(true, false), c.inFullScreen) << "in full screen";
        EXPECT_EQ(actionIn(true, true), c.whileEditing) << "in full screen, widgets being edited";
    }
}

} // namespace key_map_test
