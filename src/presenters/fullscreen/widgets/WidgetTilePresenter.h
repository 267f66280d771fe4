#pragma once

#include "CornerWidgets.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FullScreenSettings;
class FullScreenState;

// One tile of the widget editor: a widget to add, with its symbol and title, and
// whether a click can place it (not while it is on screen or every corner is full).
class WidgetTilePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the widget editor")
    Q_PROPERTY(QString widget READ widget CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(double opacity READ opacity NOTIFY changed)

public:
    static constexpr double disabledOpacity = 0.42;

    WidgetTilePresenter(FullScreenWidget widget, FullScreenSettings& settings, FullScreenState& state,
                        QObject* parent = nullptr);

    QString widget() const { return widgetText(m_widget); }
    QString title() const { return widgetTitle(m_widget); }
    QString symbol() const { return widgetSymbol(m_widget); }
    QString help() const { return widgetSummary(m_widget); }
    // "On screen", "Add" or "No free corner".
    QString status() const;
    bool enabled() const;
    double opacity() const { return enabled() ? 1 : disabledOpacity; }

    Q_INVOKABLE void click();

Q_SIGNALS:
    void changed();

private:
    bool placed() const;
    bool full() const;

    FullScreenWidget m_widget;
    FullScreenSettings& m_settings;
    FullScreenState& m_state;
};
