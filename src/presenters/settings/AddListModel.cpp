/*
 * Builds the add list's rows from a snapshot of the library. AddListLibrary holds the playlists
 * and albums, and content() turns the dial's selected ids, the search text and the kind into
 * labelled rows, plus a text for when there are none. AddListModel keeps the latest snapshot and
 * result and re-runs content() whenever the catalog, the dial, the search text or the kind
 * changes, resetting the view only when the result differs. Album rows are indexed by id, so an
 * arriving cover updates just its row, and covers are asked of AlbumArt as rows come on screen.
 */
#include "AddListModel.h"

#include "AlbumArt.h"

#include "radio/MusicCatalog.h"
#include "radio/StationList.h"
#include "radio/Station.h"

#include <QSet>

#include <utility>

namespace {

// A tab, or any character in the Unicode space-separator category; line feeds and other control
// characters are not, so trimming keeps them.
bool trimmed(QChar ch)
{
    return ch == u'\t' || ch.category() == QChar::Separator_Space;
}

} // namespace

QString addListQuery(const QString& filter)
{
    // Two indexes close in from both ends: for "\t ab " start stops at 2 and end at 4, giving
    // "ab". An all-space filter meets in the middle and yields an empty string, which content()
    // treats as no search.
    qsizetype start = 0;
    qsizetype end = filter.size();
    while (start < end && trimmed(filter.at(start)))
        ++start;
    while (end > start && trimmed(filter.at(end - 1)))
        --end;
    return filter.mid(start, end - start);
}

AddListLibrary::AddListLibrary(QList<PlaylistInfo> playlists_, QList<AlbumInfo> albums_, const QLocale& locale_)
    : playlists(std::move(playlists_))
    , albums(std::move(albums_))
    , locale(locale_)
{
}

const AddListLibrary::Lowered& AddListLibrary::lowered() const
{
    // Built on the first call only; a fresh AddListLibrary, as reloadLibrary makes, starts without
    // it, so the lowering is redone for the new lists.
    if (!m_lowered) {
        Lowered made;
        made.playlistNames.reserve(playlists.size());
        for (const PlaylistInfo& playlist : playlists)
            made.playlistNames.append(locale.toLower(playlist.name));
        made.albumTexts.reserve(albums.size());
        for (const AlbumInfo& album : albums)
            made.albumTexts.append({locale.toLower(album.name), locale.toLower(album.artist)});
        m_lowered = std::move(made);
    }
    return *m_lowered;
}

AddListContent AddListLibrary::content(const QStringList& selectedIDs, const QString& filter, AddListKind kind) const
{
    using Type = AddListContent::Row::Type;
    // A set, so each item's check against the dial is a hash lookup rather than a scan of the
    // list.
    const QSet<QString> selected(selectedIDs.cbegin(), selectedIDs.cend());
    const QString query = locale.toLower(addListQuery(filter));
    const bool searching = !query.isEmpty();
    // Null while not searching, so the filter tests below skip matching and the lowered texts are
    // never built.
    const Lowered* texts = searching ? &lowered() : nullptr;

    QList<AddListContent::Row> playlistRows;
    // A search gathers both kinds whatever the kind is; otherwise only the chosen kind is
    // gathered.
    if (searching || kind == AddListKind::Playlists) {
        for (qsizetype i = 0; i < playlists.size(); ++i) {
            const PlaylistInfo& playlist = playlists.at(i);
            if (selected.contains(playlist.id) || (texts && !texts->playlistNames.at(i).contains(query)))
                continue;
            // The playlist's id rides in album.id, which Row::id() returns; the other album fields
            // stay empty.
            playlistRows.append({Type::Playlist, playlist.name, {}, playlist.count, AlbumInfo{playlist.id, {}, {}, 0, {}}});
        }
    }
    QList<AddListContent::Row> albumRows;
    if (searching || kind == AddListKind::Albums) {
        for (qsizetype i = 0; i < albums.size(); ++i) {
            const AlbumInfo& album = albums.at(i);
            if (selected.contains(album.id)
                || (texts && !texts->albumTexts.at(i).at(0).contains(query) && !texts->albumTexts.at(i).at(1).contains(query)))
                continue;
            albumRows.append({Type::Album, album.name, album.artist, album.count, album});
        }
    }

    AddListContent content;
    if (searching) {
        // Each non-empty group gets its label row first, with playlists before albums.
        if (!playlistRows.isEmpty())
            content.rows << AddListContent::Row{Type::Label, QStringLiteral("Playlists")} << playlistRows;
        if (!albumRows.isEmpty())
            content.rows << AddListContent::Row{Type::Label, QStringLiteral("Albums")} << albumRows;
        if (content.rows.isEmpty())
            content.emptyText = QStringLiteral("No matching playlists or albums.");
    } else if (kind == AddListKind::Albums) {
        content.rows = albumRows;
        if (albumRows.isEmpty())
            content.emptyText = albums.isEmpty() ? QStringLiteral("No albums in your library yet. Add some in the Music app.")
                                                 : QStringLiteral("Every album is already a station.");
    } else {
        content.rows = playlistRows;
        // A library without playlists shows nothing at all under the field.
        if (playlistRows.isEmpty() && !playlists.isEmpty())
            content.emptyText = QStringLiteral("Every playlist is already a station.");
    }
    return content;
}

AddListModel::AddListModel(const StationList& stationList, AlbumArt& art, QObject* parent)
    : QAbstractListModel(parent)
    , m_stationList(stationList)
    , m_art(art)
    , m_library(stationList.library().allPlaylists(), stationList.library().allAlbums())
{
    // The first content is built before any connection, so the model starts filled; later changes
    // arrive through the signals below.
    refilter();
    // Either catalog change rebuilds the whole library snapshot, which drops its lowered names.
    connect(&m_stationList.library(), &MusicCatalog::allPlaylistsChanged, this, &AddListModel::reloadLibrary);
    connect(&m_stationList.library(), &MusicCatalog::allAlbumsChanged, this, &AddListModel::reloadLibrary);
    connect(&m_stationList, &StationList::selectedIDsChanged, this, &AddListModel::refilter);
    connect(&m_stationList, &StationList::playlistFilterChanged, this, &AddListModel::refilter);
    connect(&art, &AlbumArt::arrived, this, &AddListModel::coverArrived);
}

int AddListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_content.rows.size());
}

QVariant AddListModel::data(const QModelIndex& index, int role) const
{
    using Type = AddListContent::Row::Type;
    // A row past the end, as a stale index after a reset can be, yields an empty value.
    if (!index.isValid() || index.row() >= m_content.rows.size())
        return {};
    const AddListContent::Row& row = m_content.rows.at(index.row());
    switch (role) {
    case TypeRole:
        return row.type == Type::Label ? QStringLiteral("label")
               : row.type == Type::Album ? QStringLiteral("album")
                                         : QStringLiteral("playlist");
    case ItemIdRole:
        // Empty for label rows, whose album stays default.
        return row.id();
    case Qt::DisplayRole:
    case NameRole:
        return row.text;
    case ArtistRole:
        return row.artist;
    case CountRole:
        return row.count;
    case InitialsRole:
        return stationInitials(row.text);
    case CoverRole:
        // Only album rows show a cover; AlbumArt gives a null image until one has arrived.
        return row.type == Type::Album ? m_art.image(row.id()) : QImage();
    default:
        return {};
    }
}

QHash<int, QByteArray> AddListModel::roleNames() const
{
    return {{TypeRole, "type"},   {ItemIdRole, "itemId"},     {NameRole, "name"}, {ArtistRole, "artist"},
            {CountRole, "count"}, {InitialsRole, "initials"}, {CoverRole, "cover"}};
}

void AddListModel::setKind(AddListKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    refilter();
}

void AddListModel::rowShown(int row)
{
    // Out-of-range rows and label or playlist rows ask for nothing; AlbumArt itself skips albums
    // already asked.
    if (row >= 0 && row < m_content.rows.size() && m_content.rows.at(row).type == AddListContent::Row::Type::Album)
        m_art.request(m_content.rows.at(row).album);
}

void AddListModel::reloadLibrary()
{
    // Uses the default locale, as the constructor does, and ends with refilter so the rows follow
    // the new lists.
    m_library = AddListLibrary(m_stationList.library().allPlaylists(), m_stationList.library().allAlbums());
    refilter();
}

void AddListModel::refilter()
{
    AddListContent content = m_library.content(m_stationList.selectedIDs(), m_stationList.playlistFilter(), m_kind);
    // An identical result, such as a keystroke that changes no match, leaves the view untouched
    // instead of resetting it.
    if (content == m_content)
        return;
    beginResetModel();
    m_content = std::move(content);
    // Rebuilt inside the reset so it maps album ids to the new row numbers; an id listed twice
    // keeps its later row.
    m_albumRows.clear();
    for (int i = 0; i < m_content.rows.size(); ++i) {
        if (m_content.rows.at(i).type == AddListContent::Row::Type::Album)
            m_albumRows.insert(m_content.rows.at(i).id(), i);
    }
    endResetModel();
    Q_EMIT contentChanged();
}

void AddListModel::coverArrived(const QString& albumID)
{
    // A cover for an album not currently listed finds no row and is ignored; AlbumArt still holds
    // it for when the row returns.
    const auto row = m_albumRows.constFind(albumID);
    if (row != m_albumRows.constEnd())
        Q_EMIT dataChanged(index(*row), index(*row), {CoverRole});
}
