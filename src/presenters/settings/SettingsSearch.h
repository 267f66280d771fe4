#pragma once

#include "presenters/SettingsPage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One searchable setting: where it is, what the results show, and the words it
// is found by. An entry without an anchor stands for a whole page.
struct SettingsSearchEntry {
    SettingsPage page = SettingsPage::General;
    QString title;
    QString detail;
    QString symbol;
    std::optional<QString> anchor;
    QStringList keywords;

    // "page/anchor/title", the identity of a row of the results.
    QString id() const;
    // 0 (best) to 3, or nothing when some query word matches neither the title
    // nor the other words.
    std::optional<int> score(const QStringList& queryWords) const;

    bool operator==(const SettingsSearchEntry&) const = default;
};

// Folds a text (case, accents and width, in the user's locale) and splits it at
// everything that is not a letter or a number: "Sleep & Alarm" gives "sleep", "alarm".
QStringList searchWords(const QString& text);

// The searchable settings, in the order that breaks ties. Built once.
const QList<SettingsSearchEntry>& settingsSearchTable();

// The hits for a query, best first: by score, then by the sidebar order of their
// page, then page entries before table entries and the table's own order.
QList<SettingsSearchEntry> searchSettings(const QString& query);
