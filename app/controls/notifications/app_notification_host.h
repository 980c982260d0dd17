#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

class AppNotificationBannerState;

// The layer that in-app banners appear on: whoever lays out a navigator's area places one over
// that area, above its content. It draws nothing and takes no input of its own, so the content
// below stays usable; banners are its children.
class AppNotificationHost : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Room the banners leave free above the bottom edge for the floating navigation.
    Q_PROPERTY(qreal bottomClearance READ bottomClearance WRITE setBottomClearance NOTIFY bottomClearanceChanged)
    // The system's inset at the bottom edge, which banners keep clear of.
    Q_PROPERTY(qreal bottomInset READ bottomInset WRITE setBottomInset NOTIFY bottomInsetChanged)
public:
    explicit AppNotificationHost(QQuickItem* parent = nullptr);
    ~AppNotificationHost() override;

    qreal bottomClearance() const { return _bottomClearance; }
    void setBottomClearance(qreal clearance);
    qreal bottomInset() const { return _bottomInset; }
    void setBottomInset(qreal inset);

    // Places a new banner showing `state` on this host, above the banners already there. Null
    // when the host is not part of a QML scene or the banner cannot be made (logged).
    QQuickItem* createBanner(AppNotificationBannerState* state);

signals:
    void bottomClearanceChanged();
    void bottomInsetChanged();

private:
    qreal _bottomClearance = 0;
    qreal _bottomInset = 0;
    std::unique_ptr<QQmlComponent> _bannerComponent;
};
