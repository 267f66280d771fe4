#pragma once

#include "look/SystemFont.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A symbol from the symbol table, drawn as the views name it: "the symbol at
// N pt, semibold, in this colour". Its implicit size is the symbol's square.
class SymbolItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(Symbol)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(SystemFont::Weight weight READ weight WRITE setWeight NOTIFY changed)

public:
    explicit SymbolItem(QQuickItem* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double size() const { return m_size; }
    void setSize(double size);
    SystemFont::Weight weight() const { return m_weight; }
    void setWeight(SystemFont::Weight weight);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    void refresh();

    QString m_name;
    QColor m_color = Qt::black;
    double m_size = 12;
    SystemFont::Weight m_weight = SystemFont::Weight::Regular;
};
