#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Appearance;
class Radio;

// The stations section of the Stations page as list rows: row 0 is the section's
// title, then one row per station of the current dial in the radio's order. The
// title row takes part in no move and no delete. Rows follow the radio: changed
// stations in the same order change their rows in place, anything else resets.
class StationListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Stations page")
    Q_PROPERTY(int stationCount READ stationCount NOTIFY stationCountChanged)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1, // true on row 0
        StationIdRole,
        NameRole,
        DetailsRole,
        AlbumRole,     // an album station: the details line shows the album symbol
        InitialsRole,  // the thumbnail's placeholder text
        ThumbnailRole, // the picture by the cover style in effect; null: the placeholder
    };

    StationListModel(Radio& radio, Appearance& appearance, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int stationCount() const { return int(m_rows.size()); }

    struct Row {
        QString id;
        QString name;
        QString details;
        bool album = false;
        QString initials;
        QImage thumbnail;
        bool operator==(const Row&) const = default;
    };
    const QList<Row>& rows() const { return m_rows; }
    const QString& title() const { return m_title; }

Q_SIGNALS:
    void stationCountChanged();

private:
    QList<Row> currentRows() const;
    void sync();

    Radio& m_radio;
    Appearance& m_appearance;
    QString m_title;
    QList<Row> m_rows;
};
