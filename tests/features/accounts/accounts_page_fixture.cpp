#include "accounts_page_fixture.h"

#include "support/await.h"

#include <QTest>

using namespace Qt::StringLiterals;
using test_support::await;

void AccountsPageFixture::SetUp() {
    AppServicesFixture::SetUp();
    await(_accounts.initialize());
    _root = std::make_unique<AppComposition>(services());
    _harness = std::make_unique<QmlHarness>();
}

void AccountsPageFixture::TearDown() {
    _window.reset();
    EXPECT_TRUE(_harness->warnings().isEmpty()) << _harness->warnings().join(u'\n').toStdString();
    _harness.reset();
    _root.reset();
    AppServicesFixture::TearDown();
}

void AccountsPageFixture::saveAccounts(const QStringList& names) {
    const QDateTime when = QDateTime(QDate(2026, 3, 7), QTime(10, 30));
    for (const QString& name : names) {
        await(_root->cookies()->addCookie(CookieItem(name.toLower(), name, u"cookie text"_s, when, when)));
    }
}

QQuickWindow* AccountsPageFixture::show(QSize size) {
    _window.reset(qobject_cast<QQuickWindow*>(_harness
                                                  ->create(uR"(
Window {
    width: %1; height: %2; visible: true
    color: Theme.scaffoldBackground
    Item {
        anchors.fill: parent
        LayoutMirroring.enabled: Localization.isRtl
        LayoutMirroring.childrenInherit: true
        CookieManagerPage { anchors.fill: parent }
    }
})"_s.arg(size.width())
                                                               .arg(size.height()))
                                                  .release()));
    EXPECT_NE(_window, nullptr) << _harness->warnings().join(u'\n').toStdString();
    if (_window) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
    }
    return _window.get();
}

namespace {

QQuickItem* findAccountsItem(QQuickItem* root, const std::function<bool(QQuickItem*)>& matches) {
    if (matches(root)) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findAccountsItem(child, matches)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

QQuickItem* AccountsPageFixture::item(const QString& objectName) const {
    return _window ? findAccountsItem(_window->contentItem(),
                                      [&](QQuickItem* candidate) { return candidate->objectName() == objectName; })
                   : nullptr;
}

QObject* AccountsPageFixture::popup(const QString& objectName) const {
    return _window ? _window->findChild<QObject*>(objectName) : nullptr;
}

void AccountsPageFixture::click(QQuickItem* target) {
    ASSERT_NE(target, nullptr);
    const QPointF middle = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(_window.get(), Qt::LeftButton, {}, middle.toPoint());
}

QQuickItem* AccountsPageFixture::text(const QString& english) const {
    return findAccountsItem(_window->contentItem(),
                            [&](QQuickItem* candidate) { return candidate->property("english").toString() == english; });
}
