#pragma once

#include "radio/Dial.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QtQml/qqmlregistration.h>

class StationList;

// The one line under a dial's name: how many of its stations the library knows
// and the first three names ("No stations yet" when it knows none).
QString dialSummary(const Dial& dial, const QHash<QString, QString>& libraryNames);

// The Dials page's rows, one per dial in the radio's order, keyed by dial id: a
// rename or a switch changes its rows in place, a new or deleted dial inserts or
// removes its row, so a row being typed in is never made anew.
class DialListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Dials page")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { DialIdRole = Qt::UserRole + 1, NameRole, SummaryRole, CurrentRole };

    explicit DialListModel(const StationList& stationList, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

    // What a row shows: its dial as it stands in the radio, its summary, whether it is current.
    struct Row {
        Dial dial;
        QString summary;
        bool current = false;
        bool operator==(const Row&) const = default;
    };
    const QList<Row>& rows() const { return m_rows; }

Q_SIGNALS:
    void countChanged();

private:
    QList<Row> currentRows() const;
    // Brings the rows to the radio's dials: removals, insertions and moves by id, then changes.
    void sync();
    int indexOf(const QString& id) const;

    const StationList& m_stationList;
    QList<Row> m_rows;
};
