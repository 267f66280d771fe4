#pragma once

#include "DialListModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class StationList;
class SettingsModel;

// The Dials page: every dial as a row, switched, renamed in place, deleted after
// a confirmation, and a new one added. All changes go through the radio.
class DialsPagePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings scene")
    Q_PROPERTY(DialListModel* dials READ dials CONSTANT)
    // A dial can be deleted while there are at least two.
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY canDeleteChanged)

public:
    DialsPagePresenter(StationList& stationList, SettingsModel& model, QObject* parent = nullptr);

    DialListModel* dials() { return &m_dials; }
    bool canDelete() const;

    // Nothing happens for the current dial.
    Q_INVOKABLE void switchDial(const QString& id);
    // Every edit of the name field: saved while it is typed.
    Q_INVOKABLE void rename(const QString& id, const QString& name);
    // Return in the name field: a name of nothing but white space becomes "Dial".
    Q_INVOKABLE void submitName(const QString& id, const QString& name);
    Q_INVOKABLE void addDial();
    // The Stations page, where the current dial's stations are edited.
    Q_INVOKABLE void editStations();
    // Asks before deleting: confirmDelete is shown the alert's texts, and deletes on "Delete Dial".
    Q_INVOKABLE void askToDelete(const QString& id);

    static QString deleteMessage(const QString& name);
    static QString deleteInformativeText();

    // The confirmation, shown by the window: message, informative text, and what
    // "Delete Dial" does.
    std::function<void(const QString&, const QString&, std::function<void()>)> confirmDelete;

Q_SIGNALS:
    void canDeleteChanged();

private:
    StationList& m_stationList;
    SettingsModel& m_model;
    DialListModel m_dials;
    bool m_canDelete = false;
};
