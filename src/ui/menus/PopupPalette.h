#pragma once

#include <QObject>
#include <QPalette>

class Appearance;
class QWidget;

// Menus, tooltips and the boxes of no window (About) in the windows' light or
// dark. The application's style draws them with the desktop's palette, which
// stays light when Mivaro's own setting or the desktop's colour scheme (through
// the portal) asks for dark: while it lives, every menu of the application, open
// or made later, every tooltip and every message box without a parent window take
// the palette of the look's light or dark, and follow it live. A box in a window
// takes that window's palette.
class PopupPalette : public QObject {
    Q_OBJECT

public:
    explicit PopupPalette(const Appearance& look, QObject* parent = nullptr);
    ~PopupPalette() override;

    // The menus' palette when dark: the settings window's colours. Light menus keep
    // the desktop's own.
    static QPalette dark();
    // The tooltips' when dark: the same colours in the tooltips' roles.
    static QPalette darkTip();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(QWidget& popup) const;
    void applyAll() const;

    const Appearance& m_look;
    // The tooltips' palette by day, given back at the end.
    QPalette m_lightTip;
};
