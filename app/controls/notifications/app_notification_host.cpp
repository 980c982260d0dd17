/*
 * Builds banner items from a QML component that is compiled on first use and reused by this host.
 * Creation runs in two phases, so a banner has its state, its host and both parents before it
 * completes. The two setters store bottom distances and signal only real changes.
 */
#include "controls/notifications/app_notification_host.h"

#include "controls/notifications/app_notification_banner_state.h"

AppNotificationHost::AppNotificationHost(QQuickItem* parent) : QQuickItem(parent) {}

AppNotificationHost::~AppNotificationHost() = default;

void AppNotificationHost::setBottomClearance(qreal clearance) {
    if (clearance == _bottomClearance) {
        return;
    }
    _bottomClearance = clearance;
    emit bottomClearanceChanged();
}

void AppNotificationHost::setBottomInset(qreal inset) {
    if (inset == _bottomInset) {
        return;
    }
    _bottomInset = inset;
    emit bottomInsetChanged();
}

QQuickItem* AppNotificationHost::createBanner(AppNotificationBannerState* state) {
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) {
        return nullptr;
    }
    if (!_bannerComponent) {
        // The banner is resolved through the module, as any QML document would name it.
        _bannerComponent = std::make_unique<QQmlComponent>(engine);
        _bannerComponent->setData(QByteArrayLiteral("import Tavrane.App\nAppNotificationBanner {}\n"),
                                  QUrl(QStringLiteral("qrc:/Tavrane/App/notification_banner_factory.qml")));
    }
    QQmlContext* context = qmlContext(this) ? qmlContext(this) : engine->rootContext();
    QObject* object = _bannerComponent->beginCreate(context);
    auto* banner = qobject_cast<QQuickItem*>(object);
    // A component that fails to compile leaves `object` null, which delete accepts, so this branch
    // also serves a root that is not an item.
    if (!banner) {
        delete object;
        qWarning().noquote() << "The notification banner could not be made:" << _bannerComponent->errorString();
        return nullptr;
    }
    // The JavaScript garbage collector must not delete a banner that C++ still tracks.
    QQmlEngine::setObjectOwnership(banner, QQmlEngine::CppOwnership);
    _bannerComponent->setInitialProperties(banner, {{QStringLiteral("notification"), QVariant::fromValue(state)},
                                                    {QStringLiteral("host"), QVariant::fromValue(this)}});
    // The QObject parent ties the banner's lifetime to the host; the parent item puts it in the
    // scene.
    banner->setParent(this);
    banner->setParentItem(this);
    _bannerComponent->completeCreate();
    return banner;
}
