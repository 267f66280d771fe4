#pragma once

// The floating player's QML views, loaded offscreen over their presenters: a radio
// on the simulated Music app with virtual time, the swipe tip, Music's volume and a
// scene whose host actions are written down. Every QML warning during a test
// fails it.

#include "support/RadioFixture.h"

#include "look/Appearance.h"
#include "music/MusicVolume.h"
#include "presenters/panel/PlayerWindowState.h"
#include "presenters/player/PlayerScene.h"
#include "presenters/player/SwipeDemo.h"

#include <QImage>
#include <QPointF>
#include <QQuickItem>
#include <QQuickView>
#include <QStringList>

#include <memory>
#include <mutex>

// Collects the warnings and errors that come from QML (its files, bindings and
// scripts) while installed; every other message goes on to the handler before it.
class QmlMessageCatcher {
public:
    QmlMessageCatcher();
    ~QmlMessageCatcher();
    QmlMessageCatcher(const QmlMessageCatcher&) = delete;
    QmlMessageCatcher& operator=(const QmlMessageCatcher&) = delete;

    QStringList messages() const;
    void clear();

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    mutable std::mutex m_mutex;
    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

// The item of that object name in a tree of items (the root included); null when none.
QQuickItem* findIn(QQuickItem* item, const QString& name);

// A look of the player, as the user sets it.
struct PlayerLook {
    const char* name;
    ThemeStyle theme;
    GlassMode glass;
    bool splitTransport = false;
    // The system has Liquid Glass (not here, but the presenters take it as an input).
    bool liquidGlass = false;
};

class PlayerViewFixture : public RadioFixture {
protected:
    // The first station's name is far longer than the card.
    static inline const QString longName = QStringLiteral(
        "A Station Whose Name Goes On and On, Far Beyond Anything One Line of the Card Could Hold");

    PlayerViewFixture();
    ~PlayerViewFixture() override;
    void TearDown() override;

    // The radio, switched off, on four playlist stations with the needle on the first.
    Radio& startStations();
    void applyLook(const PlayerLook& look);
    // Makes the scene over the radio and shows the player in a window of its size.
    // A new user's swipe tip plays over the strip; otherwise the strip stands still.
    void showPlayer(bool swipeLearned = true, bool systemHasLiquidGlass = false);
    // Sizes the window to the player's form and lets it lay out and draw.
    void fit();
    QImage render();
    // Closes the window and lets what it deleted go.
    void closePlayer();

    // An item of the views by its object name; null when there is none.
    QQuickItem* find(const QString& name) const;
    // A point of an item (its own coordinates) in the window.
    QPointF inWindow(const QQuickItem* item, QPointF point) const;
    QPointF centreOf(const QQuickItem* item) const;
    void moveTo(QPointF point);
    void click(QPointF point);
    void press(QPointF point);
    void release(QPointF point);
    // Runs the dial's frames until it rests.
    void restDial();

    QStringList calls;  // the host actions asked for, in order: "close", "mini on", ...
    PlayerWindowState playerWindow{environment.defaults()};
    std::unique_ptr<SwipeDemo> swipe;
    std::unique_ptr<MusicVolume> volume;
    std::unique_ptr<PlayerScene> scene;
    std::unique_ptr<QQuickView> view;
    QmlMessageCatcher qmlMessages;
};
