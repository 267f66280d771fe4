#pragma once

#include "music/AlbumInfo.h"
#include "music/PlaylistInfo.h"

#include <QAbstractListModel>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AlbumArt;
class StationList;

// Which half of the library the add list shows while nothing is searched.
enum class AddListKind { Playlists, Albums };

// The search text with the spaces (every Unicode space separator) and tabs at
// both ends removed; line breaks are kept, so a pasted line matches only names
// that hold one.
QString addListQuery(const QString& filter);

// What the add list shows: the library's playlists or albums that are not on the
// current dial, filtered by the query (a playlist by name, an album by name or
// artist, each containing the query case-insensitively under the locale); while
// searching both kinds, each under its label. Without rows, the text shown instead.
struct AddListContent {
    struct Row {
        enum class Type { Label, Playlist, Album };
        Type type = Type::Label;
        QString text;     // the label's title or the item's name
        QString artist;   // albums only
        int count = 0;
        AlbumInfo album;  // albums only; playlists keep their id in album.id
        QString id() const { return album.id; }
        bool operator==(const Row&) const = default;
    };
    QList<Row> rows;
    QString emptyText;
    bool operator==(const AddListContent&) const = default;
};

// The library's names lower-cased once under a locale, so a keystroke only compares;
// at the first search, not with each load: most loads are never searched, and a
// large library's thousands of albums take a while.
struct AddListLibrary {
    AddListLibrary(QList<PlaylistInfo> playlists, QList<AlbumInfo> albums, const QLocale& locale = QLocale());
    AddListContent content(const QStringList& selectedIDs, const QString& filter, AddListKind kind) const;

    QList<PlaylistInfo> playlists;
    QList<AlbumInfo> albums;
    QLocale locale;

private:
    struct Lowered {
        QStringList playlistNames;   // in order
        QList<QStringList> albumTexts; // name and artist
    };
    const Lowered& lowered() const;
    mutable std::optional<Lowered> m_lowered;
};

// The add list's rows over the radio's library, its dial and its search text,
// album rows carrying their cover once it arrived. A row hears only of its own
// cover: an arrival changes that one row.
class AddListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Stations page")
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY contentChanged)

public:
    enum Role {
        TypeRole = Qt::UserRole + 1, // "label", "playlist" or "album"
        ItemIdRole,
        NameRole,
        ArtistRole,
        CountRole,
        InitialsRole,
        CoverRole, // the album's cover; null until it arrived
    };

    AddListModel(const StationList& stationList, AlbumArt& art, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    QString emptyText() const { return m_content.emptyText; }
    const AddListContent& content() const { return m_content; }

    AddListKind kind() const { return m_kind; }
    void setKind(AddListKind kind);
    // An album row came on screen: its cover is asked for (once in a run).
    Q_INVOKABLE void rowShown(int row);

Q_SIGNALS:
    void contentChanged();

private:
    void reloadLibrary();
    void refilter();
    void coverArrived(const QString& albumID);

    const StationList& m_stationList;
    AlbumArt& m_art;
    AddListKind m_kind = AddListKind::Playlists;
    AddListLibrary m_library;
    AddListContent m_content;
    QHash<QString, int> m_albumRows; // album id → row
};
