/*
 * Turns the title bar's hit paddings into sizes QML can read, and makes the view items, presenters
 * and singletons known to QML under one URI. registerViewTypes guards itself with a static flag,
 * so only its first call registers anything. Items QML may create go through qmlRegisterType.
 * Presenter types get uncreatable registrations that share one reason text, so QML can name them
 * but never build them. The three singletons are built on demand by factory lambdas, and HitAreas
 * reads each padding from TitleBarLook when asked.
 */
#include "ViewTypes.h"

#include "player/KeyStyle.h"
#include "player/MiniPlayer.h"
#include "player/NowPlayingBar.h"
#include "player/PanelBackground.h"
#include "player/PlayerScene.h"
#include "player/PlayerVolume.h"
#include "player/StationStrip.h"
#include "player/TitleBar.h"
#include "player/TuningScale.h"
#include "radio/Radio.h"
#include "views/BackdropItem.h"
#include "views/CoverDropArea.h"
#include "views/HelpTips.h"
#include "views/PictureItem.h"
#include "views/StationCoverItem.h"
#include "views/SymbolItem.h"
#include "views/TuningScaleItem.h"
#include "views/WindowDragArea.h"

#include <QQmlEngine>

namespace {

// Horizontal padding becomes the width and vertical padding the height: h 6, v 4 gives QSizeF(6,
// 4).
QSizeF asSize(HitPadding padding)
{
    return QSizeF(padding.h, padding.v);
}

} // namespace

// Each accessor reads TitleBarLook on every call and caches nothing; onArt picks which of the
// window dot's two paddings is used.
QSizeF HitAreas::windowDot(bool onArt) const { return asSize(TitleBarLook::windowDotPadding(onArt)); }
QSizeF HitAreas::titleIcon() const { return asSize(TitleBarLook::titleIconPadding()); }
QSizeF HitAreas::speakerKey() const { return asSize(TitleBarLook::speakerKeyPadding()); }

void registerViewTypes()
{
    // The flag is set before the first registration, so every later call returns at once and
    // nothing is registered twice.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const char* uri = "Mivaro";
    qmlRegisterType<SymbolItem>(uri, 1, 0, "Symbol");
    qmlRegisterType<PictureItem>(uri, 1, 0, "Picture");
    qmlRegisterType<StationCoverItem>(uri, 1, 0, "StationCover");
    qmlRegisterType<BackdropItem>(uri, 1, 0, "Backdrop");
    qmlRegisterType<TuningScaleItem>(uri, 1, 0, "TuningScaleView");
    qmlRegisterType<WindowDragArea>(uri, 1, 0, "WindowDragArea");
    qmlRegisterType<CoverDropArea>(uri, 1, 0, "CoverDropArea");
    // Registers SystemFont's meta-object without any instance, so QML gets its enum values such as
    // SystemFont.Bold; creating one in QML fails with this text.
    qmlRegisterUncreatableMetaObject(SystemFont::staticMetaObject, uri, 1, 0, "SystemFont",
                                     QStringLiteral("weights only"));
    // One reason text shared by every presenter below: QML can use these as property types, but
    // the objects always come from C++.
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
    // Each factory returns a new object, which the QML engine that asked for the singleton then
    // owns.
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
