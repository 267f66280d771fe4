#pragma once

#include "MainMenu.h"

#include <QKeyCombination>
#include <QObject>

#include <functional>
#include <vector>

// The main menu's keys on every Mivaro window, widgets' and Qt Quick's alike. An
// application event filter rather than QShortcut: a QShortcut of a QApplication
// only fires in widget windows, and the player is a Qt Quick one. A key press is
// matched once, where it reaches its window, and then goes no further. Main
// thread only; installed while it lives.
class MainMenuKeys : public QObject {
    Q_OBJECT

public:
    explicit MainMenuKeys(const MainMenuActions& actions, QObject* parent = nullptr);
    ~MainMenuKeys() override;

    // The keys it answers, in the menu's order.
    std::vector<QKeyCombination> keys() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Key {
        QKeyCombination combination;
        std::function<void()> run;
    };
    std::vector<Key> m_keys;
};
