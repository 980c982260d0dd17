// The downloads library and the recent links screens in a window of their own, over the run's
// holders in a temporary data folder (the composition root QML reads as `Providers`).
#pragma once

#include "page_window.h"

#include "main/app_composition.h"
#include "services/storage/preference_file.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ScreensFixture : public ::testing::Test, protected PageWindow {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the page type (DownloadsLibraryPage, RecentLinksPage) at the size given, mirrored as
    // the interface is for right-to-left languages.
    QQuickWindow* show(const QString& pageType, QSize size = {1280, 800});
    // The first visible item that matches.
    QQuickItem* item(const QString& objectName) const;
    QQuickItem* find(const std::function<bool(QQuickItem*)>& matches) const;
    // The text element that shows `english` (translated), or a plain text equal to it.
    QQuickItem* text(const QString& english) const;

    // Stores `count` downloads of every kind the library shows, oldest first.
    void storeDownloads(int count);
    void storeRecentLinks(int count);

    TempAppData _appData;
    std::shared_ptr<PreferenceFile> _store;
    std::unique_ptr<AppComposition> _root;
};
