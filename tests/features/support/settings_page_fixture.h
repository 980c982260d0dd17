// A settings sub-page in a window of its own, over the application's real services in a
// temporary data folder: the composition root QML reads as `Providers`, started as the program
// starts it (so the theme follows the appearance holders), the real preset store and log.
#pragma once

#include "app_services_fixture.h"
#include "page_window.h"
#include "screen_look.h"

#include "main/app_composition.h"
#include "services/settings_backup/scripted_file_dialogs.h"
#include "services/storage/presets_storage_service.h"
#include "shared/log/app_logger.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

class SettingsPageFixture : public AppServicesFixture, protected PageWindow {
protected:
    void SetUp() override;
    void TearDown() override;

    DownloadRunner& engine() override;
    AppUpdateClient& updates() override;

    // Shows the page of QML type `pageType` filling a window of `size`, mirrored for
    // right-to-left languages, with a banner host over it.
    QQuickWindow* showPage(const QString& pageType, QSize size = {1280, 800});
    // Shows the root navigator, which follows the router.
    QQuickWindow* showRouter(QSize size = {1280, 800});
    // The visible control whose `text` is `english` (an icon button by its tooltip).
    QQuickItem* button(const QString& english) const;
    // Puts the interface in a look through the settings holders, as the user would: theme mode,
    // language and appearance (still pictures: indicators and banners stand still).
    void useLook(AppThemeMode mode, AppLocaleOption language, AppAppearanceSettings appearance = stillPictures());

    // Makes writing `file` fail (its folder is replaced by a plain file) until `unblockFolderOf`.
    static void blockFolderOf(const QString& file);
    static void unblockFolderOf(const QString& file);

    AppComposition& root() { return *_root; }

    std::unique_ptr<PresetsStorageService> _presets;
    // The file dialogs the pages show; a test plays the user.
    ScriptedFileDialogs _dialogs;
    std::unique_ptr<AppComposition> _root;
};
