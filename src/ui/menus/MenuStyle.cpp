#include "MenuStyle.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {

// A menu item in a menu that shows pictures: the one kind this style changes.
const QStyleOptionMenuItem* itemBesidePictures(const QStyleOption* option)
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item || item->maxIconWidth <= 0)
        return nullptr;
    if (item->menuItemType != QStyleOptionMenuItem::Normal && item->menuItemType != QStyleOptionMenuItem::SubMenu
        && item->menuItemType != QStyleOptionMenuItem::DefaultItem)
        return nullptr;
    return item;
}

// A section header with a title.
const QStyleOptionMenuItem* sectionWithTitle(QStyle::ContentsType type, const QStyleOption* option)
{
    const auto* item = type == QStyle::CT_MenuItem ? qstyleoption_cast<const QStyleOptionMenuItem*>(option) : nullptr;
    return item && item->menuItemType == QStyleOptionMenuItem::Separator && !item->text.isEmpty() ? item : nullptr;
}

// Submenus made after the style was set take it too.
class SubmenuStyler : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            if (auto* submenu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child()))
                MenuStyle::apply(*submenu);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

MenuStyle& MenuStyle::shared()
{
    // Made over the application's style; it lives as long as the application.
    static MenuStyle* style = [] {
        auto* made = new MenuStyle(QApplication::style()->name());
        made->setParent(qApp);
        return made;
    }();
    return *style;
}

void MenuStyle::apply(QMenu& menu)
{
    if (menu.style() == &shared())
        return;
    menu.setStyle(&shared());
    // No window icon: no desktop shows one on a popup, and Qt makes a menu's window
    // anew at each opening after it closed, sending the application's icon (every
    // size of it) to the X server again each time.
    menu.setWindowIcon(QIcon());
    menu.installEventFilter(new SubmenuStyler(&menu));
    for (QMenu* submenu : menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        apply(*submenu);
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    const QStyleOptionMenuItem* item = element == CE_MenuItem ? itemBesidePictures(option) : nullptr;
    if (!item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const int column = markColumn;
    const bool selected = item->state.testFlag(State_Selected) && item->state.testFlag(State_Enabled);
    // The highlight reaches under the mark's column too.
    if (selected)
        painter->fillRect(QRect(item->rect.left(), item->rect.top(), column + 2, item->rect.height()),
                          item->palette.brush(QPalette::Highlight));
    // The style draws the rest beside the column, unmarked: its own mark would hide the picture.
    QStyleOptionMenuItem rest = *item;
    rest.rect.setLeft(item->rect.left() + column);
    rest.checkType = QStyleOptionMenuItem::NotCheckable;
    rest.checked = false;
    rest.state &= ~(State_On | State_Sunken);
    QProxyStyle::drawControl(element, &rest, painter, widget);
    if (!item->checked)
        return;
    painter->save();
    QFont font = item->font;
    font.setBold(true);
    painter->setFont(font);
    const QPalette::ColorRole ink = selected ? QPalette::HighlightedText : QPalette::Text;
    painter->setPen(item->palette.color(item->state.testFlag(State_Enabled) ? QPalette::Active : QPalette::Disabled, ink));
    painter->drawText(QRect(item->rect.left() + 4, item->rect.top(), column, item->rect.height()),
                      Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("✓"));
    painter->restore();
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const
{
    QSize fitted = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem && itemBesidePictures(option))
        fitted.rwidth() += markColumn;
    // Many styles draw a section's title but size the section as a bare line, so a
    // title wider than the items is cut at the menu's edge: it gets the width an
    // item of the same title would have.
    if (const QStyleOptionMenuItem* section = sectionWithTitle(type, option)) {
        QStyleOptionMenuItem asItem = *section;
        asItem.menuItemType = QStyleOptionMenuItem::Normal;
        const QSize title(section->fontMetrics.horizontalAdvance(section->text), section->fontMetrics.height());
        fitted.setWidth(std::max(fitted.width(), QProxyStyle::sizeFromContents(type, &asItem, title, widget).width()));
    }
    return fitted;
}

int MenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const
{
    if (hint == SH_Menu_Scrollable)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
