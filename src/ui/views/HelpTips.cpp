/*
 * Shows a control's help text as a tooltip after a pause. hover() records the item and text and
 * restarts a single-shot timer, and show() places the tip 4 points below the item's centre when
 * the timer fires.
 */
#include "HelpTips.h"

#include <QToolTip>

HelpTips::HelpTips(QObject* parent)
    : QObject(parent)
{
    m_rest.setSingleShot(true);
    m_rest.setInterval(restMilliseconds);
    connect(&m_rest, &QTimer::timeout, this, &HelpTips::show);
}

void HelpTips::hover(QQuickItem* item, const QString& text, bool hovered)
{
    if (hovered && item && !text.isEmpty()) {
        m_item = item;
        m_text = text;
        m_rest.start();
        return;
    }
    // A leave from any item other than the waiting one is ignored, so it cannot hide the next
    // control's tip.
    if (item != m_item)
        return;
    m_rest.stop();
    m_item.clear();
    m_text.clear();
    QToolTip::hideText();
}

void HelpTips::show()
{
    if (!m_item || !m_item->isVisible())
        return;
    const QPointF below = m_item->mapToGlobal(QPointF(m_item->width() / 2, m_item->height() + 4));
    QToolTip::showText(below.toPoint(), m_text);
}
