/*
 * Runs the main menu's enabled shortcut items when their keys are pressed in any window of the
 * application. The constructor copies each item's first key combination and its action into
 * `m_keys`, then watches every event in the application. `eventFilter` matches a window's key
 * press against that list, runs the first match and stops the press there. The destructor stops
 * the watching.
 */
#include "MainMenuKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

MainMenuKeys::MainMenuKeys(const MainMenuActions& actions, QObject* parent) : QObject(parent)
{
    // Only the first combination of each item's key sequence is kept; items without a key,
    // disabled or not marked as shortcuts get none.
    for (MainMenu::Item& item : MainMenu::items(actions))
        if (item.shortcut && item.enabled && !item.key.isEmpty())
            m_keys.push_back({item.key[0], std::move(item.run)});
    QCoreApplication::instance()->installEventFilter(this);
}

MainMenuKeys::~MainMenuKeys()
{
    // The application may already be gone when this object is destroyed.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

std::vector<QKeyCombination> MainMenuKeys::keys() const
{
    std::vector<QKeyCombination> combinations;
    for (const Key& key : m_keys)
        combinations.push_back(key.combination);
    return combinations;
}

bool MainMenuKeys::eventFilter(QObject* watched, QEvent* event)
{
    // A key reaches its window first, then the focused item or widget: only the
    // window's delivery counts, so that none acts twice.
    if (event->type() != QEvent::KeyPress || !watched || !watched->isWindowType())
        return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    // A held key runs its action once, not at each repeat.
    if (press->isAutoRepeat())
        return false;
    // Other modifiers, such as the keypad's, are dropped so that they never keep a key from
    // matching.
    const Qt::KeyboardModifiers modifiers =
        press->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QKeyCombination combination(modifiers, Qt::Key(press->key()));
    for (const Key& key : m_keys) {
        if (key.combination == combination) {
            key.run();
            // Consumed, so the focused widget never sees the press.
            return true;
        }
    }
    return false;
}
