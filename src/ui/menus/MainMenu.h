#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <vector>

class QMenuBar;
class QWidget;
class QWindow;

// What the main menu's items ask of the application. Unset ones do nothing.
struct MainMenuActions {
    // The settings window at the page it showed last.
    std::function<void()> openSettings;
    // Every Mivaro window out of sight (the player by its own hiding).
    std::function<void()> hideAll;
    std::function<void()> quit;
};

// The application's main menu: "Mivaro", "Edit" and "Window". One table gives
// both the menu bar (for the settings window) and the keys, which work on every
// Mivaro window (`MainMenuKeys`). A menu item only shows its key, so a key pressed
// while a menu is open acts once. Main thread only.
namespace MainMenu {

// One item of the table; an empty title is a separator.
struct Item {
    QString menu;
    QString title;
    QKeySequence key;
    std::function<void()> run;
    // Also a key on every window (the Edit items are the focused field's own keys).
    bool shortcut = false;
    // No counterpart on this desktop: shown, disabled.
    bool enabled = true;
};
std::vector<Item> items(const MainMenuActions& actions);

// A new menu bar from the table.
QMenuBar* makeMainMenu(const MainMenuActions& actions, QWidget* parent = nullptr);

// Sends the key's press and release straight to the focused item of the active
// window (not through the shortcut map), so Copy and Paste reach a QML text field.
void sendToFocus(const QKeySequence& key);
// The active window when it has a frame: the keys minimizing or closing a window
// leave the frameless panel alone.
QWindow* framedActiveWindow();

} // namespace MainMenu
