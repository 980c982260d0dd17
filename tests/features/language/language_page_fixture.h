// The language page in a window of its own, over the run's holders in a temporary data folder:
// the composition root QML reads as `Providers`, with the interface following the language
// holder the way the program's root does.
#pragma once

#include "page_window.h"

#include "core/localization/app_locale.h"
#include "main/app_composition.h"
#include "services/storage/preference_file.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <memory>

class LanguagePageFixture : public ::testing::Test, protected PageWindow {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the page at the size given, in first-start or settings mode, mirrored as the
    // interface is for right-to-left languages.
    QQuickWindow* show(bool isFirstRun, QSize size = {900, 700});
    QQuickItem* page() const;

    std::optional<nlohmann::ordered_json> stored(const QString& key) const { return _store->value(key); }
    AppLocaleNotifier& locale() { return *_root->appLocale(); }

    TempAppData _appData;
    std::shared_ptr<PreferenceFile> _store;
    std::unique_ptr<AppComposition> _root;
};
