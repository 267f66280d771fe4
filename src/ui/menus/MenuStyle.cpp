#include "MenuStyle.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {

const QStyleOptionMenuItem* plainItem(const QStyleOption* option)
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item)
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

// A menu item in a menu that shows pictures: it gets the mark's column.
const QStyleOptionMenuItem* itemBesidePictures(const QStyleOption* option)
{
    const QStyleOptionMenuItem* item = plainItem(option);
    return item && item->maxIconWidth > 0 ? item : nullptr;
}

// A checkable item in a menu without pictures (a submenu of choices): the style's
// own check column takes the mark, drawn as beside the pictures, not as the
// style's box or dot.
const QStyleOptionMenuItem* checkableItemWithoutPictures(const QStyleOption* option)
{
    const QStyleOptionMenuItem* item = plainItem(option);
    return item && item->maxIconWidth <= 0 && item->checkType != QStyleOptionMenuItem::NotCheckable ? item : nullptr;
}

// The "✓" at the left of the item's row, as every Mivaro menu draws it.
void drawMark(const QStyleOptionMenuItem& item, QPainter& painter, bool selected)
{
    painter.save();
    QFont font = item.font;
    font.setBold(true);
    painter.setFont(font);
    const QPalette::ColorRole ink = selected ? QPalette::HighlightedText : QPalette::Text;
    const QPalette::ColorGroup group = item.state.testFlag(QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled;
    painter.setPen(item.palette.color(group, ink));
    painter.drawText(QRect(item.rect.left() + 4, item.rect.top(), MenuStyle::markColumn, item.rect.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("✓"));
    painter.restore();
}

// The item as the style is to draw it: without its check, which is ours.
QStyleOptionMenuItem unmarked(const QStyleOptionMenuItem& item)
{
    QStyleOptionMenuItem rest = item;
    rest.checkType = QStyleOptionMenuItem::NotCheckable;
    rest.checked = false;
    rest.state &= ~(QStyle::State_On | QStyle::State_Sunken);
    return rest;
}

// Submenus made after the style was set take it too. A submenu made with its
// parent is added while still being made, no menu yet: it is styled when it is
// polished, before it is first measured or shown.
class SubmenuStyler : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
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
    if (element != CE_MenuItem) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    if (const QStyleOptionMenuItem* item = checkableItemWithoutPictures(option)) {
        const QStyleOptionMenuItem rest = unmarked(*item);
        QProxyStyle::drawControl(element, &rest, painter, widget);
        if (item->checked)
            drawMark(*item, *painter, item->state.testFlag(State_Selected) && item->state.testFlag(State_Enabled));
        return;
    }
    const QStyleOptionMenuItem* item = itemBesidePictures(option);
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
    QStyleOptionMenuItem rest = unmarked(*item);
    rest.rect.setLeft(item->rect.left() + column);
    QProxyStyle::drawControl(element, &rest, painter, widget);
    if (item->checked)
        drawMark(*item, *painter, selected);
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const
{
    QSize fitted = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem && itemBesidePictures(option))
        fitted.rwidth() += markColumn;
    // Many styles draw a section's title but size the section as a bare line, so a
    // title wider than the items is cut at the menu's edge, and one that heads the
    // menu stands against its frame: it gets the size an item of the same title
    // would have, and with it the items' room above and below.
    if (const QStyleOptionMenuItem* section = sectionWithTitle(type, option)) {
        QStyleOptionMenuItem asItem = *section;
        asItem.menuItemType = QStyleOptionMenuItem::Normal;
        const QSize title(section->fontMetrics.horizontalAdvance(section->text), section->fontMetrics.height());
        fitted = fitted.expandedTo(QProxyStyle::sizeFromContents(type, &asItem, title, widget));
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
