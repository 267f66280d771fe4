#pragma once

#include "presenters/settings/AlbumArt.h"
#include "stats/ListeningStats.h"
#include "stats/StatsSummary.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <tuple>

class Lineup;

// The Stats page: the period, the totals, the favourite stations, top songs and
// artists, the yearly recap card (its preview, copy and save) and the clear. One
// summary is made per change of the record, the period or the stations, off the
// main thread; the recap uses it when the period is the year.
class StatsPagePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings scene")
    // The periods' labels, in the segmented picker's order.
    Q_PROPERTY(QStringList periodLabels READ periodLabels CONSTANT)
    Q_PROPERTY(int periodIndex READ periodIndex NOTIFY periodChanged)
    // Entries {value, label}: listened, songs, days.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    // Less than a second in the period: "Nothing here yet" in place of the lists.
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    // Entries {rank, title, value, share, cover (an image, null for the placeholder)}.
    Q_PROPERTY(QVariantList stationRows READ stationRows NOTIFY changed)
    // Entries {rank, title, detail, value}.
    Q_PROPERTY(QVariantList songRows READ songRows NOTIFY changed)
    Q_PROPERTY(QVariantList artistRows READ artistRows NOTIFY changed)
    Q_PROPERTY(QString recapTitle READ recapTitle NOTIFY changed)
    Q_PROPERTY(bool recapEnabled READ recapEnabled NOTIFY changed)
    // The card at the preview's size, drawn on a worker once per change: the last
    // one stays until the next is ready.
    Q_PROPERTY(QImage recapPreview READ recapPreview NOTIFY recapPreviewChanged)

public:
    // The card the preview shows and both buttons export.
    struct RecapCardValue {
        int year = 0;
        StatsSummary summary;
        QImage topCover;
        bool operator==(const RecapCardValue&) const = default;
    };

    StatsPagePresenter(const Lineup& lineup, ListeningStats& stats, QObject* parent = nullptr);

    ListeningStats::Period period() const { return m_period; }
    void setPeriod(ListeningStats::Period period);
    static QStringList periodLabels();
    static QString periodLabel(ListeningStats::Period period);
    int periodIndex() const;

    const StatsSummary& summary() const { return m_summary; }
    // The lists as made at the last refresh: reading them makes nothing (a view may
    // read a list once per row it binds).
    QVariantList tiles() const { return m_tiles; }
    bool empty() const;
    QVariantList stationRows() const { return m_stationRows; }
    QVariantList songRows() const { return m_songRows; }
    QVariantList artistRows() const { return m_artistRows; }
    const RecapCardValue& recapCard() const { return m_card; }
    QString recapTitle() const;
    bool recapEnabled() const;
    QImage recapPreview() const { return m_preview; }

    // The station's own cover at side x side at most (a mosaic is made small from its
    // pieces, never drawn whole), else its cover file (read once per showing, off the
    // main thread: the placeholder until it arrives); null for the placeholder.
    QImage coverImage(const QString& stationID, int side = rowCoverPixels);
    // A row's cover: the station list's thumbnail, the same pixels.
    static constexpr int rowCoverPixels = AlbumArt::thumbnailPixels;
    // The card's cover, at the size the export draws it.
    static int cardCoverPixels();
    // The share bar's width in a column this wide: at least 4.
    Q_INVOKABLE static double shareBarWidth(double share, double columnWidth);

    // The summaries and the card made again from the record as it is now: the
    // summaries on a worker, the rest when they are back. A refresh asked for while
    // one is under way follows it.
    void refresh();
    // Whether the page is on screen. The playing song's seconds change the summary
    // every second: they are followed only while it is, and once it comes back (the
    // record's other changes make it again either way). The card's preview is drawn
    // only while it is.
    void setOnScreen(bool onScreen);
    bool onScreen() const { return m_onScreen; }

    Q_INVOKABLE void choosePeriod(int index);
    // The page came on screen: the cover files are read again.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void confirmClearStats();
    Q_INVOKABLE void copyRecapImage();
    Q_INVOKABLE void saveRecapImage();

    // The picture as the export makes it: 1080 × 1920 pixels. Any thread: copy and
    // save draw it on a worker.
    static QImage renderExport(const RecapCardValue& card);
    // "Mivaro Recap 2026.png", the year of the card.
    static QString suggestedFileName(const RecapCardValue& card);
    static constexpr double previewScale = 1;  // 2.5 pixels a point of the preview, which shows 0.4 of the card

    // Asks to clear: message, informative text, the destructive button's title;
    // runs the last argument only when that button was chosen.
    std::function<void(const QString&, const QString&, const QString&, std::function<void()>)> confirm;
    // Puts a picture on the clipboard (once it is drawn, a moment after the click).
    std::function<void(const QImage&)> copyImage;
    // The save dialog: the suggested name; the chosen path later, none when cancelled.
    std::function<void(const QString&, std::function<void(std::optional<QString>)>)> chooseSavePath;
    // A modal alert: message and informative text.
    std::function<void(const QString&, const QString&)> alert;

Q_SIGNALS:
    void changed();
    void periodChanged();
    void recapPreviewChanged();
    // A save ended: written, or not (cancelled or failed).
    void saved(bool ok);

private:
    void refreshRows();
    QVariantList makeStationRows();
    void drawPreview();

    const Lineup& m_lineup;
    ListeningStats& m_stats;
    ListeningStats::Period m_period = ListeningStats::Period::Year;
    StatsSummary m_summary;
    RecapCardValue m_card;
    QVariantList m_tiles, m_stationRows, m_songRows, m_artistRows;
    // The year, emptiness and recap switch the views were last told of: none yet.
    std::optional<std::tuple<int, bool, bool>> m_shownFacts;
    // The card of the last preview asked for: the same card is not drawn again.
    std::optional<RecapCardValue> m_drawnCard;
    QImage m_preview;
    // The last preview asked for: a picture drawn for an earlier card is dropped.
    quint64 m_previewTicket = 0;
    bool m_summing = false;
    bool m_again = false;
    bool m_onScreen = false;
    // The playing song's seconds changed while the page was off screen.
    bool m_currentMissed = false;
    // Cover files as last read, by station id; those read in this showing.
    QHash<QString, QImage> m_coverFiles;
    QSet<QString> m_coverReads;
    int m_showing = 0;
};
