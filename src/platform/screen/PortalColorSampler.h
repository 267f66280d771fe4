#pragma once

#include "platform/screen/ColorSampler.h"
#include "platform/desktop/DesktopBus.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

// The desktop portal's colour picker (org.freedesktop.portal.Screenshot.PickColor).
// It listens for the answer on the request path it predicts from its unique name
// and a token of its own before it asks (an answer may come before the call's
// reply), and takes answers only from the portal's bus name on that path. When the
// portal does not take the call, the fallback sampler (if any) answers instead.
class PortalColorSampler : public QObject, public ColorSampler {
    Q_OBJECT
public:
    static inline const QString& service = DesktopBus::portalService;
    static inline const QString& objectPath = DesktopBus::portalPath;
    static inline const QString interface = QStringLiteral("org.freedesktop.portal.Screenshot");
    static inline const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

    using MakeFallback = std::function<std::unique_ptr<ColorSampler>()>;
    explicit PortalColorSampler(QDBusConnection bus, MakeFallback fallback = {}, QObject* parent = nullptr);
    ~PortalColorSampler() override;

    void start(Done done) override;
    void cancel() override;

    // The request path the portal uses for this connection's request with `token`.
    static QString requestPath(const QString& uniqueName, const QString& token);
    // What an answer says: a colour only for response 0 with "color" as three
    // finite doubles.
    static std::optional<SampledColor> readResponse(uint response, const QVariantMap& results);

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap& results);

private:
    void listenOn(const QString& path);
    void stopListening();
    void finish(std::optional<SampledColor> colour);

    QDBusConnection m_bus;
    MakeFallback m_makeFallback;
    std::unique_ptr<ColorSampler> m_fallback;
    Done m_done;
    QString m_listening;  // the request path listened on, empty for none
};
