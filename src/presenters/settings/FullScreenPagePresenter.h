#pragma once

#include "SettingsActions.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class FullScreenSettings;

// The Full Screen page: its pickers' options and choices, the step-away footnote
// and the widgets row's texts, all read from the shared full-screen settings.
class FullScreenPagePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings scene")
    Q_PROPERTY(QString stepAwayFootnote READ stepAwayFootnote NOTIFY changed)
    Q_PROPERTY(QString widgetCountTitle READ widgetCountTitle NOTIFY changed)
    Q_PROPERTY(QString placedWidgetsDetail READ placedWidgetsDetail NOTIFY changed)
    Q_PROPERTY(bool autoStart READ autoStart NOTIFY changed)
    // Entries {label, value, divider}; a divider cannot be chosen.
    Q_PROPERTY(QVariantList screenOptions READ screenOptions NOTIFY changed)
    Q_PROPERTY(int screenIndex READ screenIndex NOTIFY changed)
    // Entries {label, value}; -1: the stored value is none of them.
    Q_PROPERTY(QVariantList swapOptions READ swapOptions CONSTANT)
    Q_PROPERTY(int swapIndex READ swapIndex NOTIFY changed)
    Q_PROPERTY(QVariantList afterOptions READ afterOptions CONSTANT)
    Q_PROPERTY(int afterIndex READ afterIndex NOTIFY changed)

public:
    // `screenNames` lists the connected screens in the system's order; empty: the
    // application's screens, followed as they come and go.
    FullScreenPagePresenter(FullScreenSettings& settings, SettingsActions actions,
                            std::function<QStringList()> screenNames = {}, QObject* parent = nullptr);

    QString stepAwayFootnote() const;
    QString widgetCountTitle() const;
    QString placedWidgetsDetail() const;
    bool autoStart() const;
    QVariantList screenOptions() const;
    int screenIndex() const;
    static QVariantList swapOptions();
    int swapIndex() const;
    static QVariantList afterOptions();
    int afterIndex() const;

    // Picks the option at this index of its list; a divider or an index out of range does nothing.
    Q_INVOKABLE void chooseScreen(int index);
    Q_INVOKABLE void chooseSwap(int index);
    Q_INVOKABLE void chooseAfter(int index);
    Q_INVOKABLE void setAutoStart(bool on);
    Q_INVOKABLE void openNow();
    Q_INVOKABLE void editWidgets();
    // The page came on screen: the desktop's idle times are read again.
    Q_INVOKABLE void appeared();
    // The connected screens changed.
    void screensChanged();

    static constexpr int longestScreenLabel = 60;

Q_SIGNALS:
    void changed();

private:
    FullScreenSettings& m_settings;
    SettingsActions m_actions;
    std::function<QStringList()> m_screenNames;
};
