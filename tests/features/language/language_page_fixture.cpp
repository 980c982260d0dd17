/*
 * Gives each test its own preference file and composition root, then shows the language page over
 * them. The store is set before the root is built, and the interface takes the holder's language
 * before a page is shown.
 */
#include "language_page_fixture.h"

#include "interface_language.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "main/root_end.h"
#include "services/storage/storage_service.h"

using namespace Qt::StringLiterals;

void LanguagePageFixture::SetUp() {
    _store = PreferenceFile::open(_appData.path(u"prefs/shared_preferences.json"_s));
    StorageService::setStore(_store);
    _root = std::make_unique<AppComposition>(AppServices::processWide());
    followLanguageHolder(*_root);
    LocalizationController::instance()->setOption(_root->appLocale()->option());
    openHarness();
}

void LanguagePageFixture::TearDown() {
    // The window goes first, while the root its QML reads still exists.
    closeHarness();
    endRoot(_root);
    StorageService::setStore(nullptr);
    // These controllers are shared by the whole process, so a language or theme left here would
    // reach the next test.
    LocalizationController::instance()->setOption(AppLocaleOption::english);
    ThemeController::instance()->setInputs({});
}

QQuickWindow* LanguagePageFixture::show(bool isFirstRun, QSize size) {
    return showScene(u"LanguageSelectionPage { objectName: \"page\"; anchors.fill: parent; isFirstRun: %1 }"_s.arg(
                         isFirstRun ? u"true"_s : u"false"_s),
                     size);
}

QQuickItem* LanguagePageFixture::page() const {
    return item(u"page"_s);
}
