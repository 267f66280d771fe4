#include "SpeakerMenu.h"

#include "ActionItem.h"
#include "MenuParts.h"
#include "MenuStyle.h"

#include "look/SystemSymbols.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QWidgetAction>

#include <utility>

namespace {

// Shows each device's alternate in place of its plain item while Alt is held,
// as the key stands when the menu opens and as it goes down and up while open.
class AltAlternates final : public QObject {
public:
    explicit AltAlternates(QMenu* menu)
        : QObject(menu)
        , m_menu(menu)
    {
        menu->installEventFilter(this);
        // Before the menu measures itself, so it opens at the right size.
        connect(menu, &QMenu::aboutToShow, this, [this] { followModifiers(); });
    }

    void add(QAction* plain, QAction* alternate)
    {
        m_pairs.append(std::make_pair(plain, alternate));
        plain->setVisible(!m_altHeld);
        alternate->setVisible(m_altHeld);
    }

    void followModifiers() { setAltHeld(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_menu && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Alt) {
                setAltHeld(event->type() == QEvent::KeyPress);
                // Some styles close a menu on a bare Alt; here Alt only switches items.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void setAltHeld(bool held)
    {
        if (held == m_altHeld)
            return;
        m_altHeld = held;
        QAction* const active = m_menu->activeAction();
        QAction* replacement = nullptr;
        for (const auto& [plain, alternate] : std::as_const(m_pairs)) {
            plain->setVisible(!held);
            alternate->setVisible(held);
            if (active == plain || active == alternate)
                replacement = held ? alternate : plain;
        }
        // The highlight stays on the same device.
        if (replacement && replacement->isEnabled())
            m_menu->setActiveAction(replacement);
    }

    QMenu* m_menu;
    QList<std::pair<QAction*, QAction*>> m_pairs;
    bool m_altHeld = false;
};

void addNote(QMenu* menu, const QString& text)
{
    QAction* note = menu->addAction(text);
    note->setEnabled(false);
}

void addFootnote(QMenu* menu)
{
    auto* label = new QLabel(QStringLiteral("Hold Alt to play in several rooms"));
    QFont font = menu->font();
    font.setPointSizeF(11);
    label->setFont(font);
    // Polished first: the menu then has the palette it shows with (light or dark).
    menu->ensurePolished();
    QPalette palette = menu->palette();
    QColor secondary = palette.color(QPalette::Active, QPalette::WindowText);
    secondary.setAlphaF(0.5);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, secondary);
    label->setPalette(palette);
    label->setContentsMargins(12, 2, 12, 4);

    auto* footnote = new QWidgetAction(menu);
    footnote->setDefaultWidget(label);
    footnote->setEnabled(false);
    menu->addAction(footnote);
}

} // namespace

QMenu* makeSpeakerMenu(Speakers& speakers, const Speakers::SpeakerList& devices, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    MenuStyle::apply(*menu);
    const QString header = QStringLiteral("Play On");
    // A style without section titles would fold a leading section away.
    if (menu->style()->styleHint(QStyle::SH_Menu_SupportsSections, nullptr, menu))
        menu->addSection(header);
    else
        addNote(menu, header);

    if (!devices) {
        addNote(menu, QStringLiteral("Music didn't answer"));
        return menu;
    }
    if (devices->isEmpty()) {
        addNote(menu, QStringLiteral("No speakers found"));
        return menu;
    }

    QList<AirPlayDevice> selected;
    for (const AirPlayDevice& device : *devices) {
        if (device.selected)
            selected.append(device);
    }

    // The menu may outlive the speakers; its items then do nothing.
    const QPointer<Speakers> target(&speakers);
    auto* alternates = new AltAlternates(menu);
    for (const AirPlayDevice& device : *devices) {
        const QIcon icon = systemSymbol(Speakers::symbol(device.name, device.kind));

        auto* plain = new ActionItem(MenuParts::title(device.name), [target, device] {
            if (target)
                target->playOnlyOn(device);
        }, menu);

        const QString alternateTitle = device.selected ? QStringLiteral("Stop Playing on ") + device.name
                                                       : QStringLiteral("Also Play on ") + device.name;
        auto* alternate = new ActionItem(MenuParts::title(alternateTitle), [target, device, selected] {
            if (target)
                target->toggle(device, selected);
        }, menu);
        // The last speaker playing cannot be switched off from here.
        alternate->setEnabled(!(device.selected && selected.size() == 1));

        for (ActionItem* item : {plain, alternate}) {
            item->setIcon(icon);
            item->setIconVisibleInMenu(true);
            // Only a selected device shows a mark; an unchecked box would clutter the list.
            item->setCheckable(device.selected);
            item->setChecked(device.selected);
            menu->addAction(item);
        }
        alternates->add(plain, alternate);
    }
    alternates->followModifiers();

    menu->addSeparator();
    addFootnote(menu);
    return menu;
}

void popUpSpeakerMenu(Speakers& speakers, const QPoint& globalPos)
{
    const QPointer<Speakers> target(&speakers);
    speakers.refresh([target, globalPos](const Speakers::SpeakerList& devices) {
        if (!target)
            return;
        QMenu* menu = makeSpeakerMenu(*target, devices);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(globalPos);
    });
}
