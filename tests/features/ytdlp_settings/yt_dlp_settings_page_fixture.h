// The yt-dlp settings screen in a window of its own (see SettingsPageFixture), with what its
// tests ask of the tab pages: which tab is chosen, and whether its page alone fills the view.
#pragma once

#include "settings_page_fixture.h"

#include <QStringList>

class YtDlpSettingsPageFixture : public SettingsPageFixture {
protected:
    // The tabs in their order, as the tab bar names them, and the object names of their pages.
    static const QStringList& tabLabels();
    static const QStringList& pageNames();

    int currentTab() const;
    // Whether the page of tab `index` covers the view exactly while no other page shows any of
    // itself in it.
    testing::AssertionResult onlyPageInView(int index) const;
    // Waits, two seconds at most (times the patience), until no slide runs and the pages have
    // stood still for a tenth of a second: a slide between pages takes a quarter of a second.
    void waitForPagesAtRest();
};
