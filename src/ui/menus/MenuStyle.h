#pragma once

#include <QProxyStyle>

class QMenu;

// The menus' style where items carry both a picture and a check mark (a theme
// with its symbol, a station with its cover, a speaker): many styles draw a
// checked item with a picture as the picture in a sunken frame and no mark. Here
// such a menu gets a column of its own for the "✓" before the pictures, so a
// checked item shows both. In a menu without pictures (the Dial and Sleep
// submenus) the style's own check column takes the same "✓" in place of the
// style's box or dot, so that every menu marks its choice alike; the rest is
// drawn as the style draws it.
// A menu taller than the screen scrolls in one column (a thousand stations would
// otherwise fill the screen with columns). A section's title widens its menu as an
// item's does, and has an item's height.
class MenuStyle : public QProxyStyle {
    Q_OBJECT

public:
    // The shared instance, over the application's style.
    static MenuStyle& shared();
    // The menu and each submenu added later take this style, and no window icon.
    static void apply(QMenu& menu);

    // The check mark's column, in pixels at the style's scale.
    static constexpr int markColumn = 18;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    using QProxyStyle::QProxyStyle;
};
