#pragma once

#include <Qt>

// What a key press on the player panel or the full-screen window does. A pure
// table, so the event filter only carries out its answer.
//
// The keys follow the desktop's names: Ctrl is the command key, Meta the
// control key, Alt the option key.
namespace KeyMap {

enum class Command {
    None,
    ToggleFullScreen,
    FullScreenEscape,  // full screen's own Escape handling, else close it
    VolumeUp,
    VolumeDown,
    OpenSettings,
    PasteCover,
    RollDice,
    TogglePower,
    StepBack,
    StepForward,
};

enum class Consumed {
    No,
    Yes,
    WhenApplied,  // a paste is taken only when it applied a cover
};

struct Press {
    int key = 0;  // a Qt::Key
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat = false;
    bool inFullScreen = false;    // the press went to the full-screen window
    bool editingWidgets = false;  // full screen's widgets are being edited
};

struct Action {
    Command command = Command::None;
    Consumed consumed = Consumed::No;
    friend bool operator==(const Action&, const Action&) = default;
};

Action action(const Press& press);

} // namespace KeyMap
