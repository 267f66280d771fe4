#pragma once

#include <QObject>
#include <QPalette>

class Appearance;
class QMenu;

// Menus in the windows' light or dark. The application's style draws a menu with
// the desktop's palette, which stays light when Mivaro's own setting or the
// desktop's colour scheme (through the portal) asks for dark: while it lives, every
// menu of the application, open or made later, takes the palette of the look's
// light or dark, and follows it live.
class MenuPalette : public QObject {
    Q_OBJECT

public:
    explicit MenuPalette(const Appearance& look, QObject* parent = nullptr);
    ~MenuPalette() override;

    // The menus' palette when dark: the settings window's colours. Light menus keep
    // the desktop's own.
    static QPalette dark();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(QMenu& menu) const;
    void applyAll() const;

    const Appearance& m_look;
};
