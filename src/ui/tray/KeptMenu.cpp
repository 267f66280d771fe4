#include "KeptMenu.h"

#include "OutlineMenu.h"
#include "ui/menus/MenuStyle.h"

#include "platform/process/DebugLog.h"
#include "platform/process/PagesAhead.h"

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QThreadPool>
#include <QStyle>

#include <deque>
#include <utility>

namespace {

// The kept menus' steps ahead, one a turn whichever menu they are for. Each menu's
// step on a zero timer of its own ran the tray's, the player's and the taskbar's
// steps, all due at once after a change of the stations, in one pass of the event
// loop: three outlines of a thousand lines built back to back. A menu has one step
// waiting at most; its next one joins the end, after the other menus'.
class MenuTurns {
public:
    static MenuTurns& shared()
    {
        static MenuTurns turns;
        return turns;
    }

    void put(const KeptMenu* menu, std::function<void()> step)
    {
        drop(menu);
        m_waiting.push_back({menu, std::move(step)});
        schedule();
    }

    void drop(const KeptMenu* menu)
    {
        std::erase_if(m_waiting, [menu](const Waiting& waiting) { return waiting.menu == menu; });
    }

private:
    struct Waiting {
        const KeptMenu* menu;
        std::function<void()> step;
    };

    void schedule()
    {
        // A timer of a scheduler since replaced (tests install their own) never comes.
        Scheduler& scheduler = Scheduler::shared();
        if ((m_timer != 0 && m_scheduler == &scheduler) || m_waiting.empty())
            return;
        m_scheduler = &scheduler;
        m_timer = scheduler.after(0, nullptr, [this] {
            m_timer = 0;
            if (m_waiting.empty())
                return;
            const std::function<void()> step = std::move(m_waiting.front().step);
            m_waiting.pop_front();
            step();
            schedule();
        });
    }

    std::deque<Waiting> m_waiting;
    Scheduler* m_scheduler = nullptr;
    TimerId m_timer = 0;
};

} // namespace

KeptMenu::KeptMenu(Outline outline, Place place, QObject* parent)
    : QObject(parent)
    , m_outline(std::move(outline))
    , m_place(std::move(place))
    , m_menu(std::make_unique<QMenu>())
    , m_lines(std::make_unique<OutlineMenu>(*m_menu))
{
    MenuStyle::apply(*m_menu);
    rehearseOpening();
    m_lines->fill(m_outline());
    connect(m_menu.get(), &QMenu::aboutToShow, this, [this] {
        cancelAhead();
        m_lines->fill(m_outline());
    });
    connect(m_menu.get(), &QMenu::aboutToHide, this, [this] {
        // What changed while it was open is made ahead now, not at the next opening.
        if (std::exchange(m_changedWhileOpen, false))
            fillAhead();
        else
            next(&KeptMenu::makeWindowAhead);
    });
}

KeptMenu::~KeptMenu()
{
    cancelAhead();
}

void KeptMenu::rehearseOpening()
{
    // QMenu measures every line again at the first opening of a menu that is not a
    // menu bar's (such a menu shows keys otherwise). Opened once now, with no line
    // yet, on the screen it opens on and kept off it, the first real opening finds
    // its lines as the steps ahead measured them. Without the menus' effect, which
    // would show a window of its own.
    QMenu& menu = *m_menu;
    const std::optional<QPoint> place = m_place ? m_place() : std::nullopt;
    const QScreen* screen = place ? QGuiApplication::screenAt(*place) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const bool animated = QApplication::isEffectEnabled(Qt::UI_AnimateMenu);
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    menu.setAttribute(Qt::WA_DontShowOnScreen);
    menu.popup(screen->availableGeometry().center());
    menu.hide();
    menu.setAttribute(Qt::WA_DontShowOnScreen, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, animated);
}

void KeptMenu::fillAhead()
{
    // A new outline: the slices start again from its top, whatever step was next, once
    // the outline has rested. While a library arrives its stations change many times a
    // second (their songs and covers come in batches), and each change began three
    // menus of a thousand lines again: the main thread did little else for seconds.
    // The outline is read on the first slice's turn, once for all the changes before it.
    cancelAhead();
    m_filling = true;
    const quint64 change = m_changes;
    m_rest = Scheduler::shared().after(quietSeconds, this, [this, change] {
        m_rest = 0;
        if (change == m_changes)
            next(&KeptMenu::fillNextSlice);
    });
}

void KeptMenu::next(void (KeptMenu::*step)())
{
    MenuTurns::shared().put(this, [this, step] {
        // An open menu is left as it opened; what changed is made ahead once it closes.
        if (m_menu->isVisible()) {
            m_changedWhileOpen = m_filling;
            cancelAhead();
            return;
        }
        (this->*step)();
    });
}

void KeptMenu::fillNextSlice()
{
    if (m_aheadFrom == 0)
        m_aheadOutline = m_outline();
    const qsizetype to = m_aheadFrom + fillSlice;
    m_lines->fill(m_aheadOutline, m_aheadFrom, to);
    m_aheadFrom = to;
    if (m_aheadFrom < m_aheadOutline.size()) {
        next(&KeptMenu::fillNextSlice);
        return;
    }
    m_aheadOutline.clear();
    m_aheadFrom = 0;
    m_filling = false;
    next(&KeptMenu::layOutAhead);
}

void KeptMenu::layOutAhead()
{
    // QMenu measures every line again at each resize, and the first opening
    // resizes it from the size it was made with: the size it will open at is
    // given now, on turns of their own (the measuring, then the resize), so the
    // opening finds it.
    m_measured = m_menu->sizeHint();
    next(&KeptMenu::resizeAhead);
}

void KeptMenu::resizeAhead()
{
    QMenu& menu = *m_menu;
    const std::optional<QPoint> place = m_place ? m_place() : std::nullopt;
    const QScreen* screen = place ? QGuiApplication::screenAt(*place) : menu.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // As QMenu places it: as large as its lines within the screen less its frame;
    // one taller than that scrolls, from the frame below the top to the bottom row
    // less the frame twice.
    const int frame = menu.style()->pixelMetric(QStyle::PM_MenuDesktopFrameWidth, nullptr, &menu);
    const QRect area = screen->availableGeometry();
    QSize size = m_measured.boundedTo(area.size() - QSize(2 * frame, 2 * frame));
    if (m_measured.height() > area.height() - 2 * frame)
        size.setHeight(area.bottom() - 3 * frame - area.top());
    if (menu.size() != size) {
        const QSize old = menu.size();
        menu.resize(size);
        QResizeEvent resized(size, old);
        QCoreApplication::sendEvent(&menu, &resized);
        menu.setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    makeWindowAhead();
    m_coversFrom = 0;
    next(&KeptMenu::drawCoversAhead);
}

void KeptMenu::drawCoversAhead()
{
    // The pictures of the lines the opening shows, a few a turn, drawn as the
    // style asks for them; the other lines' when they show.
    QMenu& menu = *m_menu;
    const int side = menu.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu);
    const QList<QAction*> lines = menu.actions();
    for (int drawn = 0; m_coversFrom < lines.size() && drawn < coversPerTurn; ++m_coversFrom) {
        QAction* line = lines.at(m_coversFrom);
        if (menu.actionGeometry(line).top() >= menu.height())
            return;
        const QIcon picture = line->icon();
        if (picture.isNull())
            continue;
        (void)picture.pixmap(QSize(side, side), menu.devicePixelRatioF());
        ++drawn;
    }
    if (m_coversFrom < lines.size())
        next(&KeptMenu::drawCoversAhead);
}

void KeptMenu::makeWindowAhead()
{
    // Qt ends a menu's window as the menu closes and makes it again as it opens.
    QMenu& menu = *m_menu;
    if (!menu.testAttribute(Qt::WA_WState_Created))
        menu.winId();
    // And with it the store its picture is painted in: made at the size it opens
    // at, its memory (shared with the X server) made present by a pool thread, so
    // the opening's first painting finds it there rather than taking it page by page.
    // Painted over here instead, the first writes took the main thread 3-16 ms as a
    // first tune made the status menu taller.
    QBackingStore* store = menu.backingStore();
    if (!store || store->size() == menu.size())
        return;
    QElapsedTimer took;
    took.start();
    const QRect all(QPoint(), menu.size());
    const QSize pixels = all.size() * menu.devicePixelRatio();
    store->resize(all.size());
    PagesAhead::makeSharedMappingsPresentUnread(*QThreadPool::globalInstance(),
                                                std::size_t(pixels.width()) * pixels.height() * sizeof(quint32), 1);
    debugLog([&] {
        return QStringLiteral("menu: window made ahead at %1x%2 in %3 ms")
            .arg(all.width())
            .arg(all.height())
            .arg(double(took.nsecsElapsed()) / 1e6, 0, 'f', 1);
    });
}

void KeptMenu::cancelAhead()
{
    // One rest waited for at a time: a timer left for each of a library's many changes
    // made every later timer's start slower on the main thread, the pending ones many.
    Scheduler::shared().cancel(std::exchange(m_rest, 0));
    ++m_changes;
    MenuTurns::shared().drop(this);
    m_aheadOutline.clear();
    m_aheadFrom = 0;
    m_filling = false;
}
