#pragma once

// The widget editor over a corner map read from the defaults, written short:
// "topLeading=clock bottomTrailing=stats"; clicks as "corner bottomLeading",
// "tile clock", "remove topLeading".

#include "FakeIdleDesktop.h"
#include "platform/time/VirtualTime.h"
#include "presenters/fullscreen/FullScreenSettings.h"
#include "presenters/fullscreen/FullScreenState.h"
#include "presenters/fullscreen/widgets/WidgetEditorActions.h"
#include "support/TestEnvironment.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

inline CornerWidgets mapOf(const QString& text)
{
    CornerWidgets widgets;
    for (const QString& entry : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char('='));
        widgets.insert(*cornerFromText(parts[0]), *widgetFromText(parts[1]));
    }
    return widgets;
}

inline std::optional<FullScreenCorner> selectionOf(const char* text)
{
    return cornerFromText(QString::fromLatin1(text));
}

// The corner map in the defaults, a hand-written junk entry included until the
// first save drops it.
inline const QString junkKey = QStringLiteral("sideways");

class WidgetEditorFixture : public ::testing::Test {
protected:
    WidgetEditorFixture() { time.install(); }

    // The settings as they read a stored map (with the junk entry), and the editor
    // open with that selection (or closed).
    void start(const QString& stored, const std::optional<FullScreenCorner>& selected = std::nullopt,
               bool editing = true)
    {
        QVariantMap dictionary = cornerWidgetsDictionary(mapOf(stored));
        dictionary.insert(junkKey, QStringLiteral("clock"));
        environment.defaults().setDictionary(cornerWidgetsKey, dictionary);
        settings = std::make_unique<FullScreenSettings>(environment.defaults(), desktop);
        state.setEditing(editing);
        state.setSelected(selected);
        QObject::connect(&environment.defaults(), &Defaults::valueChanged, settings.get(),
                         [this](const QString&, const QString& key) {
                             if (key == cornerWidgetsKey)
                                 writes << *environment.defaults().dictionaryValue(cornerWidgetsKey);
                         });
    }

    void act(const QString& step)
    {
        const QStringList parts = step.split(QLatin1Char(' '));
        if (parts[0] == QLatin1String("corner"))
            editorCornerClicked(*cornerFromText(parts[1]), state, *settings);
        else if (parts[0] == QLatin1String("remove"))
            removeCornerWidget(*cornerFromText(parts[1]), state, *settings);
        else
            editorWidgetClicked(*widgetFromText(parts[1]), state, *settings);
    }

    QVariantMap stored() { return *environment.defaults().dictionaryValue(cornerWidgetsKey); }

    VirtualTime time;
    TestEnvironment environment;
    FakeIdleDesktop desktop;
    std::unique_ptr<FullScreenSettings> settings;
    FullScreenState state;
    QList<QVariantMap> writes;
};
