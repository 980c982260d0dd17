// Walks the application's screens as a user of each interface language sees them: every route,
// every settings sub-page, the yt-dlp settings tabs, the format chooser and the dialogs the
// screens open. On each screen it reports the texts shown in English although the language has
// a translation for them, the English texts shown without one (no key, no rule), the controls a
// screen reader could not name or press, and the texts that show nothing although a screen
// reader hears a name for them.
#pragma once

#include "settings_page_fixture.h"

#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/yt_dlp_manager.h"
#include "services/lifecycle/app_relaunch_service.h"
#include "services/reset/app_reset_service.h"
#include "services/settings_backup/settings_export_service.h"
#include "support/test_http_server.h"

#include <QStringList>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class ScreenWalkFixture : public SettingsPageFixture {
protected:
    ScreenWalkFixture();
    ~ScreenWalkFixture() override;

    // The settings screen's tool cards need the tools' managers: both look for their releases on a
    // local server that has none, and find no installed copy.
    void SetUp() override;
    void TearDown() override;

    // Stores a few downloads of every kind the library shows (one titled `namedDownloadTitle`, one
    // of audio only, one with a cover and subtitles), and a few recent links.
    void storeLibrary();
    static inline const QString namedDownloadTitle = QStringLiteral("Error: Morning jazz session 5");
    static inline const QString audioDownloadTitle = QStringLiteral("Morning jazz session 4");
    // The one download with a cover and subtitles beside its file.
    static inline const QString coverDownloadTitle = QStringLiteral("Morning jazz session 1");

    // yt-dlp `installed` on this machine and `offered` on the channel's release source, whose
    // program is handed out only once `handOutYtDlp` is called: an update stays under way until then.
    void offerYtDlpUpdate(const QByteArray& installed, const QByteArray& offered);
    void handOutYtDlp();
    // The reset removes a folder of the walk's own, then fails on a file nobody can delete.
    static inline const QString undeletableFile = QStringLiteral("/proc/version");

    // Shows the root navigator mirrored for right-to-left languages, as the program's window does.
    void showMirroredRouter(QSize size = {1280, 800});
    // Takes the root navigator (see showMirroredRouter) to `location` and waits until it is drawn.
    void goTo(const QString& location);
    // Opens a settings sub-page on the scaffold's navigator (the root navigator must be shown).
    void openShellPage(const QString& pageType, const QVariantMap& properties = {});
    // Opens a page above everything (the root navigator must be shown).
    void openPage(const QString& pageType, const QVariantMap& properties = {});
    // Shows `dialogType` open in a window of its own; `properties` is QML text set on it.
    void showDialog(const QString& dialogType, const QString& properties = {}, QSize size = {1280, 800});

    // Opens the format chooser above everything over formats of every kind: beside the usual ones,
    // a video stream the site tells nothing about but its id, and one downloaded before.
    void openFormatChooser();
    // Opens the format chooser (as openFormatChooser does) and shows its tabs one by one, each
    // settled, to `look` with the tab's index.
    void lookAtEveryChooserTab(const std::function<void(int tab)>& look);
    // Opens the buckets of the chooser's tab shown, as a tap on each closed header does.
    void openEveryBucket();
    // Opens the details of the stored download titled `title` over the library (which must be
    // shown) and gives the sheet.
    QObject* showDetailsOf(const QString& title);

    // The first visible item made from the QML type `type`.
    QQuickItem* itemOfType(const QString& type) const;

    // The visible texts of the window that are shown in English in another language, each with
    // the path of its item: a text the language translates, and a text that went through the
    // translation lookup and has no translation (no key, no rule). Names of products and formats
    // stay as they are (see neutralWords), and so does user data, which never goes through the
    // lookup. In the languages of other scripts, an English word shown without the lookup counts
    // too, unless it belongs to the user data the walk stored (see userData). The names the
    // visible controls are called by (an icon button's tooltip) count as texts too.
    QStringList untranslatedTexts() const;
    // The entries of `data` (the user's or the site's own words) that ever went through the
    // translation lookup: user data is shown as it is, never translated.
    QStringList userDataLookedUp(const QStringList& data) const;
    // Whether a visible text holds `data` exactly as it is.
    bool showsAsIs(const QString& data) const;
    // Every visible text holding a Latin word, by path. With TAVRANE_WALK_SHOW_ENGLISH set, the
    // walk prints them for a translator to look through: texts without a translation key show up
    // there in the languages of other scripts (names, links and user data rightly stay as they are).
    QStringList englishLookingTexts() const;
    // The visible interactive controls of the window without an accessible name, by path.
    QStringList unnamedControls() const;
    // The visible controls (buttons, check boxes, switches, tabs, drop-downs, anything named a
    // button) that do not answer assistive technology's press, by path.
    QStringList unpressableControls() const;
    // The visible text elements that show nothing while their accessible name is not empty.
    QStringList emptyNamedTexts() const;
    // Every check on what the window shows now, reported under `screen`.
    void audit(const QString& screen);

    // Texts the walk itself shows as user data (titles, names, links, paths); an English word
    // inside one of them is no untranslated text.
    QStringList userData;

private:
    class LookupMisses;
    std::unique_ptr<LookupMisses> _lookupMisses;
    test_support::TestHttpServer _releases;
    std::unique_ptr<YtDlpManager> _ytDlp;
    std::unique_ptr<FFmpegManager> _ffmpeg;
    std::unique_ptr<SettingsExportService> _settingsBackup;
    std::unique_ptr<AppResetService> _reset;
    std::unique_ptr<AppRelaunchService> _relaunch;
    std::mutex _handOut;
    std::condition_variable _handedOut;
    bool _ytDlpHandedOut = false;
};
