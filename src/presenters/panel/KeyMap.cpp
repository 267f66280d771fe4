#include "KeyMap.h"

namespace KeyMap {

Action action(const Press& press)
{
    const bool ctrl = press.modifiers.testFlag(Qt::ControlModifier);
    const bool meta = press.modifiers.testFlag(Qt::MetaModifier);
    // Letters arrive as one key with or without Shift; a shifted letter is
    // another character, so it names another command.
    const bool shift = press.modifiers.testFlag(Qt::ShiftModifier);

    // Full screen toggles from anywhere, also while widgets are edited. Desktops
    // often keep Ctrl+Meta+F for themselves, so F11 does the same.
    if ((ctrl && meta && press.key == Qt::Key_F) || press.key == Qt::Key_F11)
        return {Command::ToggleFullScreen, Consumed::Yes};

    if (press.inFullScreen) {
        if (press.key == Qt::Key_Escape)
            return {Command::FullScreenEscape, Consumed::Yes};
        // Widget editing has the keyboard to itself.
        if (press.editingWidgets)
            return {};
        if (press.key == Qt::Key_Up)
            return {Command::VolumeUp, Consumed::Yes};
        if (press.key == Qt::Key_Down)
            return {Command::VolumeDown, Consumed::Yes};
    }

    if (ctrl) {
        if (press.key == Qt::Key_Comma)
            return {Command::OpenSettings, Consumed::Yes};
        if (press.key == Qt::Key_V && !shift)
            return {Command::PasteCover, Consumed::WhenApplied};
        // Other Ctrl keys stay the window's and the menus'.
        return {};
    }

    switch (press.key) {
    case Qt::Key_R:
        // Holding R rolls once; the repeats are swallowed.
        return {press.autoRepeat ? Command::None : Command::RollDice, Consumed::Yes};
    case Qt::Key_Space:
        return {Command::TogglePower, Consumed::Yes};
    case Qt::Key_Left:
        return {Command::StepBack, Consumed::Yes};
    case Qt::Key_Right:
        return {Command::StepForward, Consumed::Yes};
    default:
        return {};
    }
}

} // namespace KeyMap
