/*
 * Holds the settings window's page, search query, picked result and timed highlight, and turns
 * search hits into rows for the views. A query change clears the pick whenever the results list
 * appears or disappears. pick, submitSearch and stepPick each run searchSettings again on the
 * current query and pass the chosen hit to reveal, which switches the page, lights the anchor and
 * schedules the light's end. placeAnchor and anchorItem keep the view items that carry anchor ids,
 * so the views can find the one to scroll to. noResultsTextFitting measures its text with
 * QTextLayout and shortens the query by halving.
 */
#include "SettingsModel.h"

#include "platform/time/Scheduler.h"

#include <QTextLayout>
#include <QVariantMap>

#include <algorithm>

namespace {

// Assigns and emits the member signal only on a real change, so bindings are not told of repeated
// values; changed is a pointer to a signal of SettingsModel, called on model.
template <typename T, typename Signal>
void store(SettingsModel* model, T& field, const T& value, Signal changed)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(model->*changed)();
}

QString noResultsFor(const QString& query)
{
    return QStringLiteral("No Results for “%1”").arg(query);
}

// The query without the spaces and tabs at its ends.
QString trimmedQuery(const QString& query)
{
    // Only space and tab count as blank here; a newline or other whitespace at an end stays part
    // of the query.
    qsizetype begin = 0;
    qsizetype end = query.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(query[begin]))
        ++begin;
    while (end > begin && blank(query[end - 1]))
        --end;
    return query.mid(begin, end - begin);
}

} // namespace

// The alert callback reads onAlert when it fires, not when the model is made, so the window may
// set onAlert later; with none set, the alert is dropped.
SettingsModel::SettingsModel(LoginItem& loginItem, Defaults& defaults, std::function<bool()> trayIconShown,
                             std::function<bool()> trayRunning, QObject* parent)
    : QObject(parent)
    , m_presence(new PresenceMirror(
          loginItem, defaults, std::move(trayIconShown), std::move(trayRunning),
          [this](const QString& message, const QString& reason) {
              if (onAlert)
                  onAlert(message, reason);
          },
          this))
{
}

void SettingsModel::setPage(std::optional<SettingsPage> page)
{
    store(this, m_page, page, &SettingsModel::pageChanged);
}

void SettingsModel::setPageText(const QString& text)
{
    if (const std::optional<SettingsPage> page = settingsPageFromText(text))
        setPage(page);
}

void SettingsModel::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    // The pick is cleared only when searching starts or stops, so a results list that opens anew
    // has nothing picked; editing a query while already searching keeps the pick, even if its row
    // has left the results.
    const bool wasSearching = searching();
    m_query = query;
    if (!searching() || !wasSearching)
        setPicked(QString());
    Q_EMIT queryChanged();
}

bool SettingsModel::searching() const
{
    return !trimmedQuery(m_query).isEmpty();
}

QVariantList SettingsModel::results() const
{
    QVariantList rows;
    if (!searching())
        return rows;
    // A page entry has no anchor, so its row shows the page's own symbol and an empty pageTitle;
    // an anchored entry shows its own symbol and names its page.
    for (const SettingsSearchEntry& hit : searchSettings(m_query)) {
        rows.append(QVariantMap{
            {QStringLiteral("id"), hit.id()},
            {QStringLiteral("title"), hit.title},
            {QStringLiteral("pageTitle"), hit.anchor ? settingsPageTitle(hit.page) : QString()},
            {QStringLiteral("symbol"), hit.anchor ? hit.symbol : settingsPageSymbol(hit.page)},
            {QStringLiteral("detail"), hit.detail},
        });
    }
    return rows;
}

QString SettingsModel::noResultsText() const
{
    return noResultsFor(trimmedQuery(m_query));
}

QString SettingsModel::noResultsTextFitting(const QString& query, const QFont& font, double width)
{
    const QString trimmed = trimmedQuery(query);
    // Lays the text out with the wrap rule shown, counting lines only up to noResultsLines + 1, so
    // a long text stops early; the width is floored at 1 so a zero or negative width still makes
    // lines.
    auto fits = [&font, width](const QString& text) {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid() && lines <= noResultsLines;
             line = layout.createLine()) {
            line.setLineWidth(std::max(width, 1.0));
            ++lines;
        }
        layout.endLayout();
        return lines <= noResultsLines;
    };
    if (fits(noResultsFor(trimmed)))
        return noResultsFor(trimmed);
    // The most of the query's two ends that fits, found by halving; a cut never
    // splits a character of two UTF-16 units.
    auto cut = [&trimmed](qsizetype kept) {
        // Keeps kept units: the head takes the larger half, the tail the smaller. For example,
        // "abcdefgh" with kept 5 gives head 3 and tail 6, so "abc…gh". A surrogate pair at either
        // cut is left out whole, which can keep one unit fewer.
        qsizetype head = (kept + 1) / 2;
        qsizetype tail = trimmed.size() - kept / 2;
        if (head > 0 && trimmed[head - 1].isHighSurrogate())
            --head;
        if (tail < trimmed.size() && trimmed[tail].isLowSurrogate())
            ++tail;
        return noResultsFor(trimmed.left(head) + QChar(u'…') + trimmed.mid(tail));
    };
    // Halving over kept in [0, size - 1]: middle rounds up so low always moves, and the result is
    // the largest kept that fits as long as a longer cut never fits where a shorter one does not.
    // If none fits, cut(0) keeps the "…" alone.
    qsizetype low = 0;
    qsizetype high = trimmed.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(cut(middle)))
            low = middle;
        else
            high = middle - 1;
    }
    return cut(low);
}

void SettingsModel::setPicked(const QString& id)
{
    store(this, m_picked, id, &SettingsModel::pickedChanged);
}

void SettingsModel::pick(const QString& id)
{
    // The pick is stored even when no hit has this id; an empty id only clears it. Only the first
    // hit with a matching id is revealed.
    setPicked(id);
    if (id.isEmpty())
        return;
    for (const SettingsSearchEntry& hit : searchSettings(m_query)) {
        if (hit.id() == id) {
            reveal(hit);
            return;
        }
    }
}

void SettingsModel::submitSearch()
{
    // A blank query gives searchSettings no words and so no hits, so Return then changes nothing.
    const QList<SettingsSearchEntry> hits = searchSettings(m_query);
    if (!hits.isEmpty())
        reveal(hits.first());
}

int SettingsModel::stepPick(int by)
{
    if (!searching())
        return -1;
    const QList<SettingsSearchEntry> hits = searchSettings(m_query);
    if (hits.isEmpty())
        return -1;
    const int last = int(hits.size()) - 1;
    // at stays -1 when the picked id is not among the hits. With 5 hits, none picked and by = -1,
    // next is 4; picked at 4 and by = 1, clamp keeps 4.
    int at = -1;
    for (int i = 0; i <= last && at < 0; ++i) {
        if (hits.at(i).id() == m_picked)
            at = i;
    }
    const int next = at < 0 ? (by > 0 ? 0 : last) : std::clamp(at + by, 0, last);
    pick(hits.at(next).id());
    return next;
}

void SettingsModel::placeAnchor(QObject* item, const QString& id, bool enclosing)
{
    if (!item)
        return;
    // known tells whether this item had an entry; the destroyed connection is made only when it
    // had none. Placing an item again replaces its entry, which moves it to the end of the list.
    const bool known = std::any_of(m_anchors.cbegin(), m_anchors.cend(),
                                   [item](const PlacedAnchor& placed) { return placed.item == item; });
    m_anchors.removeIf([item](const PlacedAnchor& placed) { return placed.item == item; });
    if (id.isEmpty())
        return;
    m_anchors.append({item, id, enclosing});
    if (!known) {
        connect(item, &QObject::destroyed, this, [this, item] {
            m_anchors.removeIf([item](const PlacedAnchor& placed) { return placed.item == item; });
        });
    }
}

QObject* SettingsModel::anchorItem(const QString& id) const
{
    QObject* first = nullptr;
    for (const PlacedAnchor& placed : m_anchors) {
        // A hidden item belongs to a page on its way out.
        if (placed.id != id || placed.item->property("visible") == QVariant(false))
            continue;
        if (placed.enclosing)
            return placed.item;
        if (!first)
            first = placed.item;
    }
    return first;
}

void SettingsModel::reveal(const SettingsSearchEntry& entry)
{
    setPage(entry.page);
    store(this, m_highlight, entry.anchor, &SettingsModel::highlightChanged);
    // revealCount changes on every jump, so the views can notice a second jump to the same anchor,
    // where highlight keeps its value and store does not notify.
    ++m_revealCount;
    Q_EMIT revealCountChanged();
    // Each jump takes the new count as its token; a timer whose token is no longer the count does
    // nothing, so an earlier jump's timer cannot end a later jump's light.
    const int token = m_revealCount;
    Scheduler::shared().after(highlightSeconds, this, [this, token] {
        // A newer jump keeps its own light.
        if (m_revealCount == token)
            store(this, m_highlight, std::optional<QString>(), &SettingsModel::highlightChanged);
    });
}
