#pragma once

#include "stats/StatsSummary.h"

#include "platform/time/Clock.h"

#include <QColor>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

class FullScreenState;
class ListeningStats;

// The stats widget's periods, stored under "fsStatsPeriod" by their texts.
enum class StatsWidgetPeriod { Week, Month, All };

inline const QString statsPeriodKey = QStringLiteral("fsStatsPeriod");
QString statsPeriodText(StatsWidgetPeriod period);
// "week", "month", "all"; anything else (absent, another text or type) is week.
StatsWidgetPeriod statsPeriodFromValue(const QVariant& value);
// "Last 7 days", "Last month", "All time".
QString statsPeriodTitle(StatsWidgetPeriod period);
// "7D", "1M", "All".
QString statsPeriodShortTitle(StatsWidgetPeriod period);
// Rolling periods on the local calendar: now − 7 days, now − 1 month (the same wall
// time, across clock changes and month ends); none for all time.
std::optional<EpochSeconds> statsPeriodStart(StatsWidgetPeriod period, EpochSeconds now,
                                             const QTimeZone& zone = QTimeZone::systemTimeZone());
// Below an hour the rounded minutes and "min"; else the hours and "hour" (below
// 1.05 h) or "hours".
std::pair<QString, QString> listeningTimeText(double seconds);
// "Nothing played yet" (all time) or "Nothing played in that time" below a second;
// else the songs, and " · mostly " with the station heard longest.
QString statsSubtitle(const StatsSummary& summary, StatsWidgetPeriod period, const QLocale& locale = QLocale());

// The stats corner widget: how long the radio was heard over the chosen period, and
// the period chips while the controls are up (`live`).
class StatsWidgetPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the corner layer")
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY liveChanged)
    Q_PROPERTY(QString period READ periodText NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString numberText READ numberText NOTIFY changed)
    Q_PROPERTY(QString unitText READ unitText NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // Per chip: "period", "title" (upper case), "help", "selected".
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor ink READ ink CONSTANT)

public:
    StatsWidgetPresenter(ListeningStats& stats, FullScreenState& state, QObject* parent = nullptr,
                         const QLocale& locale = QLocale());

    bool live() const { return m_live; }
    void setLive(bool live);
    StatsWidgetPeriod period() const;
    QString periodText() const { return statsPeriodText(period()); }
    QString caption() const { return QStringLiteral("Listened · ") + statsPeriodTitle(period()); }
    const QString& numberText() const { return m_number; }
    const QString& unitText() const { return m_unit; }
    const QString& subtitle() const { return m_subtitle; }
    QVariantList chips() const;
    QColor accent() const;
    QColor ink() const;

    // A chip's click: shows the controls and stores the period.
    Q_INVOKABLE void choose(const QString& period);
    // Works the summary out again from the record and the clock: at once for the week
    // and the month, on the thread pool for all time (its last result shows meanwhile).
    void refresh();

Q_SIGNALS:
    void liveChanged();
    void changed();

private:
    void show(const StatsSummary& summary, StatsWidgetPeriod shown);

    ListeningStats& m_stats;
    FullScreenState& m_state;
    QLocale m_locale;
    bool m_live = false;
    QString m_number;
    QString m_unit;
    QString m_subtitle;
    // Counts the summaries asked for: an older one that arrives late is dropped.
    quint64 m_requests = 0;
};
