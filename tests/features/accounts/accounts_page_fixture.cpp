/*
 * Builds the application's holders over the base fixture's services and opens the page's window on
 * them; teardown goes in reverse, so the window closes before the holders its QML reads.
 */
#include "accounts_page_fixture.h"

#include "main/root_end.h"
#include "support/await.h"

using namespace Qt::StringLiterals;
using test_support::await;

void AccountsPageFixture::SetUp() {
    AppServicesFixture::SetUp();
    await(_accounts.initialize());
    _root = std::make_unique<AppComposition>(services());
    openHarness();
}

void AccountsPageFixture::TearDown() {
    closeHarness();
    endRoot(_root);
    AppServicesFixture::TearDown();
}

void AccountsPageFixture::saveAccounts(const QStringList& names) {
    // A fixed time, so tests can expect the date 2026-03-07 on a card.
    const QDateTime when = QDateTime(QDate(2026, 3, 7), QTime(10, 30));
    for (const QString& name : names) {
        // The id is the name in lower case: "Personal" is found as accountCard-personal.
        await(_root->cookies()->addCookie(CookieItem(name.toLower(), name, u"cookie text"_s, when, when)));
    }
}

QQuickWindow* AccountsPageFixture::show(QSize size) {
    return showScene(u"CookieManagerPage { anchors.fill: parent }"_s, size, {.scaffoldBackground = true});
}

QObject* AccountsPageFixture::popup(const QString& objectName) const {
    return _window ? _window->findChild<QObject*>(objectName) : nullptr;
}
