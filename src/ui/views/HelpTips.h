#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The help texts of the views' controls: shown as a tooltip under the control once
// the pointer has rested on it a moment, hidden when it leaves.
class HelpTips : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr int restMilliseconds = 700;

    explicit HelpTips(QObject* parent = nullptr);

    Q_INVOKABLE void hover(QQuickItem* item, const QString& text, bool hovered);
    // The text waiting to show, or showing; empty for none.
    QString pending() const { return m_text; }

private:
    void show();

    QTimer m_rest;
    QPointer<QQuickItem> m_item;
    QString m_text;
};
