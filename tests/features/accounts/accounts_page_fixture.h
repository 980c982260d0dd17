// The accounts page in a window of its own over the run's holders in a temporary data folder
// (QML reads them as `Providers`).
#pragma once

#include "app_services_fixture.h"
#include "page_window.h"
#include "support/idle_services.h"

#include "main/app_composition.h"
#include "support/qt_printing.h"

#include <memory>

class AccountsPageFixture : public AppServicesFixture, protected PageWindow {
protected:
    void SetUp() override;
    void TearDown() override;
    DownloadRunner& engine() override { return _engine; }
    AppUpdateClient& updates() override { return _updates; }

    // Saved accounts named `names`, the last one active.
    void saveAccounts(const QStringList& names);
    QQuickWindow* show(QSize size = {1280, 800});
    QObject* popup(const QString& objectName) const;

    IdleEngine _engine;
    IdleUpdates _updates;
    std::unique_ptr<AppComposition> _root;
};
