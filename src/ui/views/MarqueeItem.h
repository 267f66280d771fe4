#pragma once

#include "MarqueeLayout.h"

#include "look/SystemFont.h"
#include "platform/screen/ReduceMotion.h"
#include "platform/time/Scheduler.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// One line of text that scrolls in an endless loop when wider than the item and
// stands still, centred, otherwise. Painted (text and edge fade) with QPainter,
// which the software renderer draws as well; redraws only while it scrolls and runs.
class MarqueeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(Marquee)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // False pauses the scrolling where it stands.
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY fontChanged)
    Q_PROPERTY(SystemFont::Weight weight READ weight WRITE setWeight NOTIFY fontChanged)
    Q_PROPERTY(double gap READ gap WRITE setGap NOTIFY motionChanged)
    Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY motionChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // Reduce Motion: the text stands still, cut at the end.
    Q_PROPERTY(bool still READ still NOTIFY stillChanged)
    // A timer redraws it now.
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)

public:
    explicit MarqueeItem(QQuickItem* parent = nullptr);
    ~MarqueeItem() override;

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    bool running() const { return m_running; }
    void setRunning(bool running);
    double size() const { return m_size; }
    void setSize(double size);
    SystemFont::Weight weight() const { return m_weight; }
    void setWeight(SystemFont::Weight weight);
    double gap() const { return m_gap; }
    void setGap(double gap);
    double speed() const { return m_speed; }
    void setSpeed(double speed);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool still() const { return m_reduceMotion.enabled(); }
    bool ticking() const { return m_timer != 0; }
    bool scrolls() const;

    const MarqueeLayout& layout() const { return m_layout; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void textChanged();
    void runningChanged();
    void fontChanged();
    void motionChanged();
    void colorChanged();
    void stillChanged();
    void tickingChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Measures (when text or font changed), then starts or stops the timer and repaints.
    void relayout();

    QString m_text;
    bool m_running = true;
    double m_size = 12;
    SystemFont::Weight m_weight = SystemFont::Weight::Regular;
    double m_gap = 30;
    double m_speed = 24;
    QColor m_color = Qt::white;
    ReduceMotion m_reduceMotion;
    MarqueeLayout m_layout;
    TimerId m_timer = 0;
};
