/*
 * Turns the Dials page's actions into calls on the station list and holds the dial rows, from
 * whose count it derives whether deleting is allowed.
 */
#include "DialsPagePresenter.h"

#include "SettingsModel.h"

#include "radio/StationList.h"

#include <QPointer>

DialsPagePresenter::DialsPagePresenter(StationList& stationList, SettingsModel& model, QObject* parent)
    : QObject(parent)
    , m_stationList(stationList)
    , m_model(model)
    , m_dials(stationList)
    , m_canDelete(canDelete())
{
    // Only a change across two dials, such as from two to one, flips canDelete and is announced.
    connect(&m_dials, &DialListModel::countChanged, this, [this] {
        if (m_canDelete == canDelete())
            return;
        m_canDelete = canDelete();
        Q_EMIT canDeleteChanged();
    });
}

bool DialsPagePresenter::canDelete() const
{
    return m_dials.count() >= 2;
}

void DialsPagePresenter::switchDial(const QString& id)
{
    if (id != m_stationList.dialID())
        m_stationList.switchDial(id);
}

void DialsPagePresenter::rename(const QString& id, const QString& name)
{
    m_stationList.renameDial(id, name);
}

void DialsPagePresenter::submitName(const QString& id, const QString& name)
{
    // A name with text was already saved by rename while it was typed, so only a blank one needs
    // replacing here.
    if (name.trimmed().isEmpty())
        m_stationList.renameDial(id, QStringLiteral("Dial"));
}

void DialsPagePresenter::addDial()
{
    m_stationList.addDial();
}

void DialsPagePresenter::editStations()
{
    if (m_model.page() != SettingsPage::Stations)
        m_model.setPage(SettingsPage::Stations);
}

QString DialsPagePresenter::deleteMessage(const QString& name)
{
    return QStringLiteral("Delete the dial “") + name + QStringLiteral("”?");
}

QString DialsPagePresenter::deleteInformativeText()
{
    return QStringLiteral("Only the dial goes. Its playlists and albums stay in Music, and stations on your "
                          "other dials stay where they are.");
}

void DialsPagePresenter::askToDelete(const QString& id)
{
    if (!confirmDelete)
        return;
    // The name shown comes from the model's rows; an id not among them shows no confirmation.
    for (const DialListModel::Row& row : m_dials.rows()) {
        if (row.dial.id != id)
            continue;
        // The confirmation can outlive the presenter; the guard turns a late "Delete Dial" into
        // nothing.
        QPointer<DialsPagePresenter> self(this);
        confirmDelete(deleteMessage(row.dial.name), deleteInformativeText(), [self, id] {
            if (self)
                self->m_stationList.deleteDial(id);
        });
        return;
    }
}
