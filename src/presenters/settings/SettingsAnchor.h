#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The rules of the settings pages' anchors, the ids a search jump names: which
// id a card or row carries, when it is lit, and where the page scrolls to show it.
namespace SettingsAnchorRules {

inline constexpr double scrollSeconds = 0.35;
inline constexpr double fadeSeconds = 0.25;

// The anchor when given, else the title; neither: no anchor.
std::optional<QString> anchorId(const std::optional<QString>& anchor, const std::optional<QString>& title);
// Lit while the model's highlight is this id (rows that share an id light together).
bool lit(const std::optional<QString>& highlight, const std::optional<QString>& id);
// The content offset that puts the anchor's centre at the viewport's centre,
// kept within the content.
double scrollTarget(double anchorTop, double anchorHeight, double viewportHeight, double contentHeight);

} // namespace SettingsAnchorRules

// The rules for the views, where "" stands for none.
class SettingsAnchor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double scrollSeconds READ scrollSeconds CONSTANT)
    Q_PROPERTY(double fadeSeconds READ fadeSeconds CONSTANT)

public:
    using QObject::QObject;
    static double scrollSeconds() { return SettingsAnchorRules::scrollSeconds; }
    static double fadeSeconds() { return SettingsAnchorRules::fadeSeconds; }
    Q_INVOKABLE static QString anchorId(const QString& anchor, const QString& title);
    Q_INVOKABLE static bool lit(const QString& highlight, const QString& id);
    Q_INVOKABLE static double scrollTarget(double anchorTop, double anchorHeight, double viewportHeight,
                                           double contentHeight);
};
