/*
 * Writes a text report of a window's visible named items to a file once its frames settle.
 * describe() walks the item tree depth first, carrying the joined names and the product of the
 * opacities. attachIfAsked() creates a reporter, owned by the window, only when the environment
 * names a file. Each frame swap then schedules one delayed write unless one is already pending.
 */
#include "ItemTreeReport.h"

#include "platform/files/SaveFile.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <utility>

namespace {

void describe(const QQuickItem* item, const QString& path, double opacity, QString& out)
{
    // A hidden item hides its whole subtree, so none of its descendants is reported.
    if (!item->isVisible())
        return;
    opacity *= item->opacity();
    QString here = path;
    // An unnamed item adds no line and no path segment, but its opacity still multiplies into its
    // children's.
    if (!item->objectName().isEmpty()) {
        here = path.isEmpty() ? item->objectName() : path + u'/' + item->objectName();
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        out += QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(here)
                   .arg(rect.x(), 0, 'f', 1)
                   .arg(rect.y(), 0, 'f', 1)
                   .arg(rect.width(), 0, 'f', 1)
                   .arg(rect.height(), 0, 'f', 1)
                   .arg(opacity, 0, 'f', 2)
                   .arg(item->scale(), 0, 'f', 3);
    }
    for (const QQuickItem* child : item->childItems())
        describe(child, here, opacity, out);
}

} // namespace

QString ItemTreeReport::text(const QQuickItem* root)
{
    QString out;
    if (root)
        describe(root, QString(), 1, out);
    return out;
}

void ItemTreeReport::attachIfAsked(QQuickWindow* window)
{
    const QString path = qEnvironmentVariable(fileVariable);
    if (path.isEmpty() || !window)
        return;
    new ItemTreeReport(window, path);
}

ItemTreeReport::ItemTreeReport(QQuickWindow* window, QString path)
    : QObject(window), m_window(window), m_path(std::move(path))
{
    connect(window, &QQuickWindow::frameSwapped, this, [this] {
        // While a write is pending, further frames are absorbed. The write runs settleSeconds
        // after the first frame of a burst, and clearing the id lets the next frame schedule
        // again.
        if (m_pending)
            return;
        m_pending = Scheduler::shared().after(settleSeconds, this, [this] {
            m_pending = 0;
            write();
        });
    });
}

ItemTreeReport::~ItemTreeReport()
{
    // The scheduled lambda captures this, so it is cancelled before the reporter goes.
    Scheduler::shared().cancel(m_pending);
}

void ItemTreeReport::write()
{
    const QString report = QStringLiteral("window %1 %2\n").arg(m_window->width()).arg(m_window->height())
                           + text(m_window->contentItem());
    if (const std::optional<QString> failure = saveFile(m_path, report.toUtf8()))
        qWarning("item tree: %s", qPrintable(*failure));
}
