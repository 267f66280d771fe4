/*
 * Registers the view items, the uncreatable presenter types, the SystemFont enums and three
 * singletons with QML under one module URI at version 1.0, and gives the HitAreas singleton its
 * sizes. registerViewTypes keeps a static flag, so only its first call registers anything. QML
 * that imports the module needs these registrations in place before it is loaded.
 */
#include "ViewTypes.h"

#include "presenters/player/KeyStyle.h"
#include "presenters/player/MiniPlayer.h"
#include "presenters/player/NowPlayingBar.h"
#include "presenters/player/PanelBackground.h"
#include "presenters/player/PlayerScene.h"
#include "presenters/player/PlayerVolume.h"
#include "presenters/player/StationStrip.h"
#include "presenters/player/TitleBar.h"
#include "presenters/player/TuningScale.h"
#include "radio/Radio.h"
#include "ui/views/BackdropItem.h"
#include "ui/views/CoverDropArea.h"
#include "ui/views/HelpTips.h"
#include "ui/views/PictureItem.h"
#include "ui/views/StationCoverItem.h"
#include "ui/views/SymbolItem.h"
#include "ui/views/TuningScaleItem.h"
#include "ui/views/WindowDragArea.h"

#include <QQmlEngine>

namespace {

// Horizontal padding becomes the width, vertical padding the height.
QSizeF asSize(HitPadding padding)
{
    return QSizeF(padding.h, padding.v);
}

} // namespace

// Each accessor turns a title bar padding into a QSizeF for QML; the window dot's padding depends
// on whether it is drawn over the art.
QSizeF HitAreas::windowDot(bool onArt) const { return asSize(TitleBarLook::windowDotPadding(onArt)); }
QSizeF HitAreas::titleIcon() const { return asSize(TitleBarLook::titleIconPadding()); }
QSizeF HitAreas::speakerKey() const { return asSize(TitleBarLook::speakerKeyPadding()); }

void registerViewTypes()
{
    // Set before registering, so any later call returns at once.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const char* uri = "Mivaro";
    qmlRegisterType<SymbolItem>(uri, 1, 0, "Symbol");
    qmlRegisterType<PictureItem>(uri, 1, 0, "Picture");
    qmlRegisterType<StationCoverItem>(uri, 1, 0, "StationCover");
    qmlRegisterType<BackdropItem>(uri, 1, 0, "Backdrop");
    // Registered as TuningScaleView, which leaves the name TuningScale to the presenter type
    // registered below.
    qmlRegisterType<TuningScaleItem>(uri, 1, 0, "TuningScaleView");
    qmlRegisterType<WindowDragArea>(uri, 1, 0, "WindowDragArea");
    qmlRegisterType<CoverDropArea>(uri, 1, 0, "CoverDropArea");
    // Exposes only SystemFont's meta-object, such as its weights; creating it from QML fails with
    // this message.
    qmlRegisterUncreatableMetaObject(SystemFont::staticMetaObject, uri, 1, 0, "SystemFont",
                                     QStringLiteral("weights only"));
    // One reason string for every uncreatable presenter: QML can use instances handed to it but
    // cannot construct them.
    const QString presenter = QStringLiteral("made by the player");
    qmlRegisterUncreatableType<Radio>(uri, 1, 0, "Radio", presenter);
    qmlRegisterUncreatableType<PlayerScene>(uri, 1, 0, "PlayerScene", presenter);
    qmlRegisterUncreatableType<StationStrip>(uri, 1, 0, "StationStrip", presenter);
    qmlRegisterUncreatableType<NowPlayingBar>(uri, 1, 0, "NowPlayingPresenter", presenter);
    qmlRegisterUncreatableType<TitleBarPresenter>(uri, 1, 0, "TitleBarPresenter", presenter);
    qmlRegisterUncreatableType<PlayerVolumePresenter>(uri, 1, 0, "PlayerVolumePresenter", presenter);
    qmlRegisterUncreatableType<TransportPresenter>(uri, 1, 0, "TransportPresenter", presenter);
    qmlRegisterUncreatableType<ShufflePresenter>(uri, 1, 0, "ShufflePresenter", presenter);
    qmlRegisterUncreatableType<MiniPlayer>(uri, 1, 0, "MiniPlayer", presenter);
    qmlRegisterUncreatableType<PanelBackground>(uri, 1, 0, "PanelBackground", presenter);
    qmlRegisterUncreatableType<TuningScale>(uri, 1, 0, "TuningScale", presenter);
    qmlRegisterUncreatableType<KeyLook>(uri, 1, 0, "KeyLook", presenter);
    // Each provider returns a new object with no parent for the engine that asks, and the engine
    // takes ownership of a singleton made this way.
    qmlRegisterSingletonType<FontBook>(uri, 1, 0, "Fonts", [](QQmlEngine*, QJSEngine*) -> QObject* {
        return new FontBook;
    });
    qmlRegisterSingletonType<HitAreas>(uri, 1, 0, "HitAreas", [](QQmlEngine*, QJSEngine*) -> QObject* {
        return new HitAreas;
    });
    qmlRegisterSingletonType<HelpTips>(uri, 1, 0, "HelpTips", [](QQmlEngine*, QJSEngine*) -> QObject* {
        return new HelpTips;
    });
}
