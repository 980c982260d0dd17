#include "language_page_fixture.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "services/storage/storage_service.h"
#include "support/qt_printing.h"

#include <QTest>

using namespace Qt::StringLiterals;

void LanguagePageFixture::SetUp() {
    _store = PreferenceFile::open(_appData.path(u"prefs/shared_preferences.json"_s));
    StorageService::setStore(_store);
    _root = std::make_unique<AppComposition>(AppServices::processWide());
    // The interface follows the language holder, as the program's root makes it do.
    QObject::connect(_root->appLocale(), &AppLocaleNotifier::changed, _root.get(), [this] {
        const AppLocaleOption option = _root->appLocale()->option();
        LocalizationController::instance()->setOption(option);
        ThemeInputs inputs = ThemeController::instance()->inputs();
        inputs.rightToLeft = app_locale::isRtl(option);
        ThemeController::instance()->setInputs(inputs);
    });
    LocalizationController::instance()->setOption(_root->appLocale()->option());
    _harness = std::make_unique<QmlHarness>();
}

void LanguagePageFixture::TearDown() {
    _window.reset();
    EXPECT_TRUE(_harness->warnings().isEmpty()) << _harness->warnings().join(u'\n');
    _harness.reset();
    _root.reset();
    StorageService::setStore(nullptr);
    LocalizationController::instance()->setOption(AppLocaleOption::english);
    ThemeController::instance()->setInputs({});
}

QQuickWindow* LanguagePageFixture::show(bool isFirstRun, QSize size) {
    _window.reset(qobject_cast<QQuickWindow*>(_harness
                                                  ->create(uR"(
Window {
    width: %1; height: %2; visible: true
    Item {
        anchors.fill: parent
        LayoutMirroring.enabled: Localization.isRtl
        LayoutMirroring.childrenInherit: true
        LanguageSelectionPage { objectName: "page"; anchors.fill: parent; isFirstRun: %3 }
    }
})"_s.arg(size.width())
                                                               .arg(size.height())
                                                               .arg(isFirstRun ? u"true"_s : u"false"_s))
                                                  .release()));
    EXPECT_NE(_window, nullptr) << _harness->warnings().join(u'\n');
    if (_window) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
    }
    return _window.get();
}

QQuickItem* LanguagePageFixture::page() const {
    return item(u"page"_s);
}

namespace {

// Walks the visual tree: the cards a Repeater makes are items of the grid, not QObject children.
QQuickItem* findItem(QQuickItem* root, const std::function<bool(QQuickItem*)>& matches) {
    if (matches(root)) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, matches)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

QQuickItem* LanguagePageFixture::item(const QString& objectName) const {
    return _window ? findItem(_window->contentItem(), [&](QQuickItem* item) { return item->objectName() == objectName; })
                   : nullptr;
}

void LanguagePageFixture::click(QQuickItem* target) {
    ASSERT_NE(target, nullptr);
    const QPointF middle = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(_window.get(), Qt::LeftButton, {}, middle.toPoint());
}

QQuickItem* LanguagePageFixture::text(const QString& english) const {
    return findItem(_window->contentItem(),
                    [&](QQuickItem* item) { return item->property("english").toString() == english; });
}
