#pragma once

#include "PresenceMirror.h"
#include "presenters/SettingsPage.h"
#include "SettingsSearch.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class Defaults;
class LoginItem;

// What the settings window shows and the application shares with it: the page,
// the search and the jump to a hit, and the window's alerts; the mirrors of the
// presence and login settings are a part of their own (presence). Made once by
// the application delegate, kept for the life of the process. Every setter
// notifies only a change. Main thread only.
class SettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application delegate")
    // The page's text ("general", "menuBar", ...).
    Q_PROPERTY(QString page READ pageText WRITE setPageText NOTIFY pageChanged)
    // The page's place among all pages (allSettingsPages): the view it shows.
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageChanged)
    Q_PROPERTY(PresenceMirror* presence READ presence CONSTANT)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // The anchor a jump lit; "" for none.
    Q_PROPERTY(QString highlight READ highlightText NOTIFY highlightChanged)
    Q_PROPERTY(int revealCount READ revealCount NOTIFY revealCountChanged)
    // The results list instead of the pages: the query holds more than spaces and tabs.
    Q_PROPERTY(bool searching READ searching NOTIFY queryChanged)
    // The hits as rows: id, title, pageTitle ("" for a page entry), symbol, detail.
    Q_PROPERTY(QVariantList results READ results NOTIFY queryChanged)
    Q_PROPERTY(QString noResultsText READ noResultsText NOTIFY queryChanged)
    Q_PROPERTY(int noResultsLines READ noResultsLineLimit CONSTANT)
    // The id of the result picked last; "" whenever the results list appears anew.
    Q_PROPERTY(QString picked READ picked NOTIFY pickedChanged)

public:
    // How long a jump's light stays.
    static constexpr double highlightSeconds = 2.2;

    // loginItem, defaults, trayIconShown, trayRunning: what the presence
    // mirror reads (PresenceMirror).
    SettingsModel(LoginItem& loginItem, Defaults& defaults, std::function<bool()> trayIconShown,
                  std::function<bool()> trayRunning = {}, QObject* parent = nullptr);

    std::optional<SettingsPage> page() const { return m_page; }
    // No page shows General.
    SettingsPage shownPage() const { return m_page.value_or(SettingsPage::General); }
    void setPage(std::optional<SettingsPage> page);
    QString pageText() const { return settingsPageText(shownPage()); }
    // A text that names no page is ignored.
    void setPageText(const QString& text);
    int pageIndex() const { return int(allSettingsPages().indexOf(shownPage())); }

    // Where Mivaro shows itself and whether it opens at login, as last read.
    PresenceMirror* presence() const { return m_presence; }
    // Shows an alert with its reason ("Couldn't change Open at Login", a page's
    // failure); the window sets it.
    std::function<void(const QString& message, const QString& reason)> onAlert;

    QString query() const { return m_query; }
    void setQuery(const QString& query);
    bool searching() const;
    QVariantList results() const;
    QString noResultsText() const;
    // The lines a "No Results" text may take beside the pages.
    static constexpr int noResultsLines = 2;
    int noResultsLineLimit() const { return noResultsLines; }
    // noResultsText for this query as it fits noResultsLines lines of width in
    // font (wrapped at word ends, else anywhere), the query cut in its middle
    // with "…" when it must be.
    Q_INVOKABLE static QString noResultsTextFitting(const QString& query, const QFont& font, double width);
    QString picked() const { return m_picked; }
    // A row of the results chosen (a click or the arrow keys): its hit is revealed.
    Q_INVOKABLE void pick(const QString& id);
    // Return in the search field: reveals the first hit; with none nothing changes.
    Q_INVOKABLE void submitSearch();
    // The arrow keys in the search or its results: picks the row after (1) or before
    // (-1) the one picked, staying at the ends; with none picked yet, the first
    // (or the last). Returns the row picked; -1 when there are no results.
    Q_INVOKABLE int stepPick(int by);

    std::optional<QString> highlight() const { return m_highlight; }
    QString highlightText() const { return m_highlight.value_or(QString()); }
    int revealCount() const { return m_revealCount; }
    // Jumps to a hit: its page, its anchor lit for a while.
    void reveal(const SettingsSearchEntry& entry);

    // The pages' anchors as the views make them: the item that carries an anchor id
    // (an empty id takes it out). An enclosing item (a card) goes before the rows it
    // holds that share its id. An item leaves when it is destroyed.
    Q_INVOKABLE void placeAnchor(QObject* item, const QString& id, bool enclosing);
    // The item to show for an anchor id: the first enclosing one placed, else the
    // first placed; hidden ones are passed over; null when none is.
    Q_INVOKABLE QObject* anchorItem(const QString& id) const;

Q_SIGNALS:
    void pageChanged();
    void queryChanged();
    void highlightChanged();
    void revealCountChanged();
    void pickedChanged();

private:
    void setPicked(const QString& id);

    PresenceMirror* m_presence;
    std::optional<SettingsPage> m_page = SettingsPage::General;
    QString m_query;
    QString m_picked;
    std::optional<QString> m_highlight;
    int m_revealCount = 0;
    struct PlacedAnchor {
        QObject* item;
        QString id;
        bool enclosing;
    };
    QList<PlacedAnchor> m_anchors;  // in the order placed
};
