#include "OutlineMenu.h"

#include "look/SystemSymbols.h"
#include "radio/DecodedCovers.h"
#include "ui/menus/ActionItem.h"
#include "ui/menus/MenuParts.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <utility>

namespace {

// Menu pictures: the now-playing artwork and the stations' covers.
constexpr int artworkSide = 34;
constexpr double artworkRadius = 5;
constexpr int coverSide = 18;
constexpr double coverRadius = 3;

// A text of the now-playing line. The line's item is disabled, as there is nothing
// to choose, which would draw its text in the palette's disabled colours: this
// draws it in its role's enabled colour (the label's, or the secondary text's).
class NowPlayingText : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::Active, foregroundRole()));
        painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, text());
    }
};

// The now-playing line: the title over the artist, and the artwork before them.
QWidget* nowPlayingWidget(const QString& title, const QString& artist, const QImage& artwork)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(8);
    if (!artwork.isNull()) {
        auto* picture = new QLabel;
        picture->setPixmap(MenuParts::roundedPicture(artwork, artworkSide, artworkRadius)
                               .pixmap(QSize(artworkSide, artworkSide), line->devicePixelRatioF()));
        row->addWidget(picture);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* titleLabel = new NowPlayingText;
    titleLabel->setTextFormat(Qt::PlainText);
    QFont titleFont = titleLabel->font();
    titleFont.setPointSizeF(13);
    titleFont.setWeight(QFont::DemiBold);
    titleLabel->setFont(titleFont);
    titleLabel->setText(MenuParts::shownText(title, titleFont));
    texts->addWidget(titleLabel);
    if (!artist.isEmpty()) {
        auto* artistLabel = new NowPlayingText;
        artistLabel->setTextFormat(Qt::PlainText);
        QFont artistFont = artistLabel->font();
        artistFont.setPointSizeF(11);
        artistLabel->setFont(artistFont);
        artistLabel->setText(MenuParts::shownText(artist, artistFont));
        artistLabel->setForegroundRole(QPalette::PlaceholderText);
        texts->addWidget(artistLabel);
    }
    row->addLayout(texts);
    return line;
}

// Whether an item made for `shown` looks as one made for `item` would.
bool sameLook(const TrayMenuItem& shown, const TrayMenuItem& item)
{
    return shown.kind == item.kind && shown.title == item.title && shown.key == item.key
        && shown.checked == item.checked && shown.enabled == item.enabled && shown.symbol == item.symbol
        && shown.cover == item.cover && shown.detail == item.detail
        && shown.artwork.cacheKey() == item.artwork.cacheKey();
}

} // namespace

struct OutlineMenu::Row {
    // The look it was made with (without the action and the submenu's items).
    TrayMenuItem shown;
    QAction* action = nullptr;
    // The item that acts, for an action line.
    ActionItem* actionItem = nullptr;
    // The submenu and its own outline, for a submenu line.
    QMenu* submenu = nullptr;
    std::unique_ptr<OutlineMenu> submenuOutline;
};

OutlineMenu::OutlineMenu(QMenu& menu)
    : m_menu(menu)
{
    // A line's cover that was being decoded when it was painted shows once it arrives.
    QObject::connect(&DecodedCovers::shared(), &DecodedCovers::arrived, &m_menu, [menu = &m_menu] {
        if (menu->isVisible())
            menu->update();
    });
}

OutlineMenu::~OutlineMenu() = default;

void OutlineMenu::fill(const QList<TrayMenuItem>& items, qsizetype from, qsizetype to)
{
    const qsizetype end = to < 0 ? items.size() : std::min(to, items.size());
    for (qsizetype index = from; index < end; ++index) {
        const TrayMenuItem& item = items.at(index);
        const auto at = qsizetype(m_rows.size()) > index ? m_rows.begin() + index : m_rows.end();
        if (at == m_rows.end() || !sameLook(at->shown, item)) {
            // Made before the one it replaces, so the order holds.
            Row row = made(item, at == m_rows.end() ? nullptr : at->action);
            if (at == m_rows.end()) {
                m_rows.push_back(std::move(row));
            } else {
                drop(*at);
                *at = std::move(row);
            }
            continue;
        }
        if (at->actionItem)
            at->actionItem->setHandler(item.choose);
        if (at->submenuOutline)
            at->submenuOutline->fill(item.items);
    }
    if (end == items.size()) {
        while (qsizetype(m_rows.size()) > end) {
            drop(m_rows.back());
            m_rows.pop_back();
        }
    }
}

OutlineMenu::Row OutlineMenu::made(const TrayMenuItem& item, QAction* before)
{
    ++m_changes;
    Row row;
    row.shown = item;
    row.shown.choose = nullptr;
    row.shown.items.clear();
    switch (item.kind) {
    case TrayMenuItem::Kind::Separator:
        row.action = m_menu.insertSeparator(before);
        break;
    case TrayMenuItem::Kind::Header:
        row.action = MenuParts::insertHeader(m_menu, before, item.title);
        break;
    case TrayMenuItem::Kind::Submenu: {
        // Owned by the menu, so the menu's end takes it along.
        row.submenu = new QMenu(MenuParts::title(item.title), &m_menu);
        row.submenu->setIcon(systemSymbol(item.symbol));
        row.action = m_menu.insertMenu(before, row.submenu);
        row.submenuOutline = std::make_unique<OutlineMenu>(*row.submenu);
        row.submenuOutline->fill(item.items);
        break;
    }
    case TrayMenuItem::Kind::NowPlaying: {
        auto* line = new QWidgetAction(&m_menu);
        line->setText(MenuParts::title(item.title));
        line->setDefaultWidget(nowPlayingWidget(item.title, item.detail, item.artwork));
        line->setEnabled(item.enabled);
        m_menu.insertAction(before, line);
        row.action = line;
        break;
    }
    case TrayMenuItem::Kind::Action: {
        const QString title =
            item.key.isEmpty() ? MenuParts::title(item.title) : MenuParts::titleWithKey(item.title, item.key);
        auto* action = new ActionItem(title, item.choose, &m_menu);
        if (!item.symbol.isEmpty()) {
            action->setIcon(systemSymbol(item.symbol));
            action->setIconVisibleInMenu(true);
        } else if (item.cover) {
            action->setIcon(MenuParts::roundedPicture(item.cover, coverSide, coverRadius));
            action->setIconVisibleInMenu(true);
        }
        MenuParts::setChecked(*action, item.checked);
        action->setEnabled(item.enabled);
        m_menu.insertAction(before, action);
        row.action = action;
        row.actionItem = action;
        break;
    }
    }
    return row;
}

void OutlineMenu::drop(Row& row)
{
    ++m_changes;
    m_menu.removeAction(row.action);
    if (row.submenu) {
        // Its action goes with it; it may be the one still showing, so it goes on the next turn.
        row.submenuOutline.reset();
        row.submenu->deleteLater();
    } else {
        delete row.action;
    }
    row = Row();
}
