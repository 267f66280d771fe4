#include "PopupPalette.h"

#include "look/Appearance.h"
#include "look/SystemSymbols.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QToolTip>

PopupPalette::PopupPalette(const Appearance& look, QObject* parent)
    : QObject(parent)
    , m_look(look)
    , m_lightTip(QToolTip::palette())
{
    connect(&look, &Appearance::systemDarkChanged, this, &PopupPalette::applyAll);
    // A menu takes it as it is polished: before its first measuring or showing.
    qApp->installEventFilter(this);
    applyAll();
}

PopupPalette::~PopupPalette()
{
    qApp->removeEventFilter(this);
    setSymbolPalette(std::nullopt);
    QToolTip::setPalette(m_lightTip);
}

QPalette PopupPalette::dark()
{
    // The settings window's dark colours (SettingsScene): text, secondary text, base, disabled text.
    const QColor text(0xf2, 0xf2, 0xf4);
    const QColor secondary(0x9d, 0x9d, 0xa4);
    const QColor panel(0x2c, 0x2c, 0x30);
    const QColor disabled(0x63, 0x63, 0x69);
    QPalette palette(QApplication::palette("QMenu"));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor ink = group == QPalette::Disabled ? disabled : text;
        palette.setColor(group, QPalette::Window, panel);
        palette.setColor(group, QPalette::Base, panel);
        palette.setColor(group, QPalette::Button, panel);
        palette.setColor(group, QPalette::WindowText, ink);
        palette.setColor(group, QPalette::Text, ink);
        palette.setColor(group, QPalette::ButtonText, ink);
        palette.setColor(group, QPalette::PlaceholderText, secondary);
        // The frame and the separators, which the style shades from these.
        palette.setColor(group, QPalette::Light, panel.lighter(150));
        palette.setColor(group, QPalette::Midlight, panel.lighter(125));
        palette.setColor(group, QPalette::Mid, panel.lighter(140));
        palette.setColor(group, QPalette::Dark, QColor(0x1a, 0x1a, 0x1c));
        palette.setColor(group, QPalette::Shadow, Qt::black);
    }
    return palette;
}

QPalette PopupPalette::darkTip()
{
    QPalette palette = dark();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::ToolTipBase, palette.color(group, QPalette::Window));
        palette.setColor(group, QPalette::ToolTipText, palette.color(QPalette::Active, QPalette::WindowText));
    }
    return palette;
}

namespace {

// What takes the look's palette: a menu, and a message box of no window.
bool isPopup(const QObject* object)
{
    if (qobject_cast<const QMenu*>(object))
        return true;
    const auto* box = qobject_cast<const QMessageBox*>(object);
    return box && !box->parentWidget();
}

} // namespace

bool PopupPalette::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish && isPopup(watched))
        apply(*static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

void PopupPalette::apply(QWidget& popup) const
{
    // A palette of no roles of its own hands the popup back to the application's.
    popup.setPalette(m_look.systemDark() ? dark() : QPalette());
}

void PopupPalette::applyAll() const
{
    // The menus' symbols are drawn in their palette's ink.
    setSymbolPalette(m_look.systemDark() ? std::optional<QPalette>(dark()) : std::nullopt);
    QToolTip::setPalette(m_look.systemDark() ? darkTip() : m_lightTip);
    for (QWidget* widget : QApplication::allWidgets()) {
        if (isPopup(widget))
            apply(*widget);
    }
}
