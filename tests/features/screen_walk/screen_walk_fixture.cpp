/*
 * Builds a running program on test services and walks its item tree to find texts left in English,
 * controls that assistive technology cannot name or press, and named texts that show nothing. The
 * set-up puts a recording translator in front of the program's own and then makes the root anew
 * with tools that talk to a local server. A test fills the library, shows a scene, moves with the
 * navigation helpers, and calls the audit on what is visible at that moment. All the checks share
 * one recursive walk over visible items, the list of user data that may stay as it is, and the
 * texts the translator has noted so far. Titles must therefore be in that list, and the screen
 * settled, before an audit.
 */
#include "screen_walk_fixture.h"

#include "format_samples.h"

#include "core/localization/localization_controller.h"
#include "core/localization/translation_pattern_rules.h"
#include "core/localization/translation_tables.h"
#include "main/root_end.h"
#include "shared/models/recent_link.h"
#include "support/await.h"
#include "support/test_files.h"

#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QAccessible>
#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// An item as a step of its path: its type without the engine's suffix, and its object name.
QString walkStepName(const QObject* object) {
    // The engine names a QML type like "AppButton_QMLTYPE_12", with a number that can differ
    // between runs. Cutting at the suffix gives "AppButton", so paths in failure messages stay
    // readable and stable. A plain C++ type such as "QQuickText" has no suffix and is kept whole.
    QString type = QString::fromLatin1(object->metaObject()->className());
    const qsizetype suffix = type.indexOf(u"_QML"_s);
    if (suffix > 0) {
        type.truncate(suffix);
    }
    return object->objectName().isEmpty() ? type : u"%1(%2)"_s.arg(type, object->objectName());
}

// Calls `visit` for every item the user can see below `item` (popups lie in the window's overlay,
// which is an item of the content too), with its path.
void visitVisibleItems(QQuickItem* item, const QString& path,
                       const std::function<void(QQuickItem*, const QString&)>& visit) {
    // Stopping here drops the whole subtree. That matters for opacity: a child of a fully
    // transparent item still reports its own opacity as 1, so it would count as visible if the
    // walk went on below its parent.
    if (!item || !item->isVisible() || item->opacity() <= 0.0) {
        return;
    }
    const QString here = path.isEmpty() ? walkStepName(item) : path + u'/' + walkStepName(item);
    // The parent is visited before its children, so a search that keeps the first match gets the
    // outermost item. A path grows by one step a level, as in "Page(homePage)/Row/AppButton".
    visit(item, here);
    for (QQuickItem* child : item->childItems()) {
        visitVisibleItems(child, here, visit);
    }
}

// The check is by inheritance, so the Controls types count too: a Label is a QQuickText, a
// TextField a QQuickTextInput and a TextArea a QQuickTextEdit.
bool showsText(const QQuickItem* item) {
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

bool isInteractive(const QQuickItem* item) {
    if (item->activeFocusOnTab() || item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox") ||
        item->inherits("QQuickSlider")) {
        return true;
    }
    // A read-only text input or editor is only selectable text and needs no name of its own,
    // unless it takes the Tab focus, which the test above has already accepted.
    const bool editable = item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
    return editable && !item->property("readOnly").toBool();
}

// The item's Accessible attached object, if its QML declared one (the engine makes it a child).
const QQuickAccessibleAttached* accessibleOf(const QQuickItem* item) {
    for (const QObject* child : item->children()) {
        if (const auto* attached = qobject_cast<const QQuickAccessibleAttached*>(child)) {
            return attached;
        }
    }
    // Null means the item's QML declares no Accessible at all, which is a different case from one
    // that is declared but ignored. Callers have to test for null before they ask for a name, a
    // role or actions.
    return nullptr;
}

// Whether assistive technology presses the item as a user clicks it: a button of any kind, a
// drop-down, or an item that tells assistive technology it is one.
bool isPressable(const QQuickItem* item, const QQuickAccessibleAttached* accessible) {
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox")) {
        return true;
    }
    static const QList<QAccessible::Role> pressedRoles{QAccessible::Button,      QAccessible::CheckBox,
                                                       QAccessible::RadioButton, QAccessible::PageTab,
                                                       QAccessible::MenuItem,    QAccessible::Link};
    return accessible && pressedRoles.contains(accessible->role());
}

// Names of products, sites and formats, and technical words, which every language shows as they
// are.
const QStringList& neutralWords() {
    // The entries are taken out of a text in this order, as case-sensitive substrings, so a longer
    // name has to stand before a shorter one inside it. With "YouTube" ahead of "YouTube.js", the
    // text "YouTube.js" would leave ".js", and "js" would then count as an English word. Case is
    // also why both "OPUS" and "Opus" are listed.
    static const QStringList words{
        u"Tavrane"_s,
        u"yt-dlp"_s,
        u"YouTube.js"_s,
        u"YouTube"_s,
        u"FFmpeg"_s,
        u"ffmpeg"_s,
        u"ffprobe"_s,
        u"Spotify"_s,
        u"SoundCloud"_s,
        u"Bandcamp"_s,
        u"Audiomack"_s,
        u"Audius"_s,
        u"Mixcloud"_s,
        u"Google"_s,
        u"GitHub"_s,
        u"Netscape"_s,
        u"cookies.txt"_s,
        u"HTTPS"_s,
        u"HTTP"_s,
        u"SOCKS5"_s,
        u"IPv4"_s,
        u"IPv6"_s,
        u"MP4"_s,
        u"M4A"_s,
        u"WebM"_s,
        u"MKV"_s,
        u"MP3"_s,
        u"OPUS"_s,
        u"AAC"_s,
        u"Opus"_s,
        u"Vorbis"_s,
        u"AV1"_s,
        u"VP8"_s,
        u"VP9"_s,
        u"JSON"_s,
        u"URL"_s,
        u"kbps"_s,
        u"MiB"_s,
        u"KiB"_s,
        u"GiB"_s,
        u"KB"_s,
        u"MB"_s,
        u"GB"_s,
        // Values of yt-dlp's options (its update channel among them), shown as stored.
        u"srt"_s,
        u"auto"_s,
        u"nightly"_s,
        u"NIGHTLY"_s,
        u"VTT"_s,
        // The languages as the language screen lists them, in their own words and in English, and
        // the language codes of subtitle tracks.
        u"English"_s,
        u"Persian"_s,
        u"Arabic"_s,
        u"Spanish"_s,
        u"French"_s,
        u"German"_s,
        u"Russian"_s,
        u"Chinese"_s,
        u"Español"_s,
        u"Français"_s,
        u"Deutsch"_s,
        u"EN"_s,
        u"DE"_s,
    };
    return words;
}

// Every Latin word the language's translations write, as they write it: such a word is meant to
// stay as it is in that language ("Material" in Persian, "Alle" in German).
const QSet<QString>& latinWordsOf(const QString& languageCode) {
    // Only runs of two or more ASCII letters count, so an accented letter splits a word: "Español"
    // gives "Espa" and "ol". holdsEnglish splits shown texts with the same expression, so the
    // fragments still match. The two expressions have to change together.
    static const QRegularExpression word(u"[A-Za-z]{2,}"_s);
    static QHash<QString, QSet<QString>> cache;
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    auto found = cache.find(languageCode);
    if (found != cache.end()) {
        return *found;
    }
    QSet<QString> words;
    const auto collect = [&](const QString& translation) {
        for (auto match = word.globalMatch(translation); match.hasNext();) {
            words.insert(match.next().captured());
        }
    };
    for (const translation_tables::LanguageTable& table : translation_tables::languageTables()) {
        for (const QString& translation : table.value(languageCode)) {
            collect(translation);
        }
    }
    // The workflow table keeps its languages by column rather than by code. A language without a
    // column adds nothing from it and relies on the words of the language tables alone.
    if (const std::optional<int> column = translation_tables::columnOf(languageCode)) {
        for (const translation_tables::Row& row : translation_tables::workflowTable()) {
            collect(row.at(std::size_t(*column)));
        }
    }
    return *cache.insert(languageCode, words);
}

// Whether `text`, without the neutral words, user data, links and paths in it, still holds a
// Latin word that the language's own translations never write.
bool holdsEnglish(QString text, const QString& languageCode, const QStringList& userData) {
    // The second branch takes a slash only at the start of the text or after white space, so
    // "/media/Cover/0.jpg" goes as a path, while the slash in "audio/video" stays and both words
    // are still examined.
    static const QRegularExpression linkOrPath(u"(\\w+://\\S+|(?<!\\S)/\\S*)"_s);
    static const QRegularExpression word(u"[A-Za-z]{2,}"_s);
    // The longest first: a short entry can lie inside a longer one ("tor" in "directory").
    QStringList longestFirst = userData;
    std::sort(longestFirst.begin(), longestFirst.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& data : longestFirst) {
        text.remove(data);
    }
    text.remove(linkOrPath);
    for (const QString& neutral : neutralWords()) {
        text.remove(neutral);
    }
    // What is left is judged word by word. In "Retry MP4" the neutral "MP4" is gone by now, and
    // "Retry" alone decides: the text holds English unless some translation of this language
    // writes "Retry" in exactly that case.
    const QSet<QString>& ownWords = latinWordsOf(languageCode);
    for (auto match = word.globalMatch(text); match.hasNext();) {
        if (!ownWords.contains(match.next().captured())) {
            return true;
        }
    }
    return false;
}

// Whether the lookup knows `text` in the language: a key of one of its tables or the workflow
// table, or a text a pattern rule matches. A known text may rightly stay English ("Downloads" in
// German); an unknown one stays English in every language.
bool isKnownText(const QString& text, const QString& languageCode) {
    for (const translation_tables::LanguageTable& table : translation_tables::languageTables()) {
        if (table.value(languageCode).contains(text)) {
            return true;
        }
    }
    if (translation_tables::workflowTable().contains(text)) {
        return true;
    }
    const std::optional<int> column = translation_tables::columnOf(languageCode);
    // The captures are handed back unchanged because only the fact that a rule matches counts
    // here, not the text it would produce. Without a column there is no language to apply the
    // rules for, and the text counts as unknown.
    return column && translation_pattern_rules::apply(text, *column, [](const QString& capture) { return capture; });
}

// A language code absent from this list is treated as written in another script, and then any
// Latin word its translations do not use is reported. A new language in Latin letters has to be
// added here, or its ordinary words can be taken for English.
bool usesLatinScript(const QString& languageCode) {
    return languageCode == u"de"_s || languageCode == u"es"_s || languageCode == u"fr"_s || languageCode == u"en"_s;
}

}  // namespace

// Sees every text that goes through Qt's translation (qsTr): installed after the application's
// own translator, it is asked first, notes every text it is asked for and the texts the
// application's lookup does not know, and leaves the answer to the application.
class ScreenWalkFixture::LookupMisses : public QTranslator {
public:
    // Context, disambiguation and plural count are ignored, since the tables are keyed by the
    // source text alone. Whether the text is known is worked out before the mutex is taken, so the
    // lock covers only the two sets. The null string returned makes Qt ask the next translator;
    // any other answer would end the search and hide the program's own translation.
    QString translate(const char*, const char* sourceText, const char*, int) const override {
        const QString source = QString::fromUtf8(sourceText);
        const bool known = isKnownText(source, LocalizationController::instance()->languageCode());
        QMutexLocker lock(&_mutex);
        _asked.insert(source);
        if (!known) {
            _texts.insert(source);
        }
        return {};
    }
    // A QTranslator with no loaded file reports itself as empty, and Qt then installs it without
    // announcing a language change. This one has content of its own kind, so it says that it is
    // not empty.
    bool isEmpty() const override { return false; }

    bool contains(const QString& text) const {
        QMutexLocker lock(&_mutex);
        return _texts.contains(text);
    }
    bool wasAsked(const QString& text) const {
        QMutexLocker lock(&_mutex);
        return _asked.contains(text);
    }

private:
    // translate() is const and can be called from any thread that translates a text, hence the
    // mutable members and the lock. The sets are not cleared during a test: a text missed on one
    // screen, or in one language, stays noted for the later ones.
    mutable QMutex _mutex;
    mutable QSet<QString> _texts;
    mutable QSet<QString> _asked;
};

// Both are defined here, where LookupMisses is a complete type, because the smart pointer that
// owns it cannot destroy a type that is only declared.
ScreenWalkFixture::ScreenWalkFixture() = default;
ScreenWalkFixture::~ScreenWalkFixture() = default;

void ScreenWalkFixture::SetUp() {
    SettingsPageFixture::SetUp();
    if (!_root) {
        return;  // skipped
    }
    _lookupMisses = std::make_unique<LookupMisses>();
    QCoreApplication::installTranslator(_lookupMisses.get());
    // Both managers get addresses on the test's own server and a bundled folder under the test's
    // data folder. The "/api" given here is the prefix under which offerYtDlpUpdate serves its
    // releases, so the two have to agree.
    YtDlpManagerSettings ytDlp;
    ytDlp.githubApi = _releases.url(u"/api"_s);
    ytDlp.bundledFolder = _appData.path(u"install/tools"_s);
    _ytDlp = std::make_unique<YtDlpManager>(ytDlp);
    FFmpegManagerSettings ffmpeg;
    ffmpeg.buildSite = _releases.url(u"/site/"_s);
    ffmpeg.bundledFolder = _appData.path(u"install/tools"_s);
    _ffmpeg = std::make_unique<FFmpegManager>(ffmpeg);
    // The reset is given one folder made for it and undeletableFile as its locations, while its
    // steps for the database, accounts and preferences return at once, so they leave the test's
    // own stores alone. The lambda copies the path because it is called long after this function
    // has ended.
    const QString leftover = _appData.path(u"reset/leftover"_s);
    ASSERT_TRUE(QDir().mkpath(leftover));
    _reset = std::make_unique<AppResetService>(AppResetService::Operations{
        .resolveLocations =
            [leftover] { return AppResetLocations{.directories = {leftover}, .files = {undeletableFile}}; },
        .closeDatabase = []() -> QCoro::Task<> { co_return; },
        .clearAccounts = []() -> QCoro::Task<> { co_return; },
        .clearPreferences = []() -> QCoro::Task<> { co_return; },
    });
    _relaunch = std::make_unique<AppRelaunchService>(_appData.path(u"install/Tavrane"_s));
    // The root is made again over the same services with the tools added.
    endRoot(_root);
    AppServices withTools = services();
    withTools.ytDlpTool = _ytDlp.get();
    withTools.ffmpegTool = _ffmpeg.get();
    withTools.presets = _presets.get();
    withTools.fileDialogs = &_dialogs;
    _settingsBackup =
        std::make_unique<SettingsExportService>(StorageService::instance(), _settingsFile, *_presets, _dialogs);
    withTools.settingsBackup = _settingsBackup.get();
    withTools.reset = _reset.get();
    withTools.relaunch = _relaunch.get();
    _root = std::make_unique<AppComposition>(withTools);
    _root->start();
    // Loading the settings and changing the appearance are both asynchronous. Waiting for each
    // here means a test body starts with the stored settings read and the picture settings
    // applied, and not halfway through either.
    test_support::await(_root->ytDlpSettings()->loaded());
    test_support::await(_root->appearanceSettings()->update(stillPictures()));
}

void ScreenWalkFixture::TearDown() {
    // A download of the program still held would keep the server's thread, and its end, waiting.
    handOutYtDlp();
    if (_lookupMisses) {
        QCoreApplication::removeTranslator(_lookupMisses.get());
    }
    SettingsPageFixture::TearDown();
    // The root was built on raw pointers to these objects, so they may go only after the base
    // fixture's teardown. After a skipped set-up they are null, and resetting them does nothing.
    _ffmpeg.reset();
    _ytDlp.reset();
    _relaunch.reset();
    _reset.reset();
    _settingsBackup.reset();
}

// Sets up both sides of an update: an installed program that is a shell script printing the old
// version, and a release whose asset is the same script printing the new one. The download request
// is then held until handOutYtDlp is called, so a test can look at the screen while the update is
// under way.
void ScreenWalkFixture::offerYtDlpUpdate(const QByteArray& installed, const QByteArray& offered) {
    const auto program = [](const QByteArray& version) { return "#!/bin/sh\necho '" + version + "'\n"; };
    test_support::writeExecutable(QDir(_appData.appData()).filePath(u"KovraDownloader/yt-dlp"_s), program(installed));
    const QByteArray asset = program(offered);
    _releases.route("/download/" + offered, [this, asset](const test_support::HttpRequest&) {
        std::unique_lock lock(_handOut);
        // The wait tests the flag and not just the signal, so a release that came before the
        // request is not lost and a spurious wake-up does not let the download through. The flag
        // stays set, and later downloads in the same test pass at once.
        _handedOut.wait(lock, [this] { return _ytDlpHandedOut; });
        test_support::HttpResponse response;
        response.body = asset;
        return response;
    });
    // The digest is taken from the very bytes the route serves, so the published checksum and the
    // downloaded file agree.
    const QByteArray digest = QCryptographicHash::hash(asset, QCryptographicHash::Sha256).toHex();
    const QByteArray url = _releases.url(QString::fromLatin1("/download/" + offered)).toString().toUtf8();
    // The three repositories offer the same release, so the update is found whichever of these
    // channels is asked.
    for (const char* channel : {"yt-dlp", "yt-dlp-nightly-builds", "yt-dlp-master-builds"}) {
        _releases.serve(QByteArray("/api/repos/yt-dlp/") + channel + "/releases/latest",
                        test_support::HttpResponse::json("{\"tag_name\": \"" + offered +
                                                         "\", \"assets\": [{\"name\": \"yt-dlp_linux\", "
                                                         "\"browser_download_url\": \"" +
                                                         url + "\", \"digest\": \"sha256:" + digest + "\"}]}"));
    }
}

// The flag changes under the mutex that the waiting request holds while it tests the flag.
// Otherwise the change could fall between that test and the start of the wait, and the wake-up
// would be missed. The lock is released before notifying, so the woken thread can take it straight
// away.
void ScreenWalkFixture::handOutYtDlp() {
    {
        const std::lock_guard lock(_handOut);
        _ytDlpHandedOut = true;
    }
    _handedOut.notify_all();
}

void ScreenWalkFixture::storeLibrary() {
    const QDateTime now = QDateTime::currentDateTime();
    const QList<DownloadStatus> statuses{DownloadStatus::completed,   DownloadStatus::failed,
                                         DownloadStatus::cancelled,   DownloadStatus::completed,
                                         DownloadStatus::downloading, DownloadStatus::processing};
    for (qsizetype n = 0; n < statuses.size(); ++n) {
        DownloadItem::Fields f;
        // The running ones (placed below the named download) at the top of the library.
        f.title = n < 4 ? u"Morning jazz session %1"_s.arg(n + 1) : u"Evening jazz session %1"_s.arg(n - 3);
        // The checks leave out what is listed in userData. A title missing from it would be
        // reported as English on every screen in another script that shows it.
        userData << f.title;
        f.url = u"https://www.example.test/watch?v=%1"_s.arg(n);
        // The first four lie 0, 40, 80 and 120 hours back, so they spread over several days, and
        // the two running ones lie 4 and 5 seconds ahead of now. The named download below, one
        // hour back, falls between the first and the second.
        f.createdAt = n < 4 ? now.addSecs(-n * 40 * 3600) : now.addSecs(n);
        f.status = statuses[n];
        // Messages, phases and format labels as the program stores them, in English: shown in
        // the interface language.
        if (f.status == DownloadStatus::failed) {
            f.errorMessage =
                u"Download could not be completed: The source or download engine returned an unexpected error. Retry once, then update yt-dlp and review the app log."_s;
        } else if (f.status == DownloadStatus::cancelled) {
            f.errorMessage = u"Download cancelled by user."_s;
        }
        if (f.status == DownloadStatus::downloading || f.status == DownloadStatus::processing) {
            f.currentPhase = u"Preparing"_s;
            f.progress = f.status == DownloadStatus::downloading ? 42.6 : 0;
        }
        // Odd entries are audio, so kind and state mix: the failed, the second completed and the
        // processing download are audio, while the first completed, the cancelled and the
        // downloading one are combined.
        const bool audio = n % 2 == 1;
        f.downloadType = audio ? u"audio"_s : u"combined"_s;
        // The one audio download's format knew no bit rate: the program names its quality.
        f.quality = audio ? (f.title == audioDownloadTitle ? u"Audio"_s : u"160 kbps"_s) : u"1080p"_s;
        if (f.title == audioDownloadTitle) {
            f.formatLabel = u"Audio only • audio only • M4A"_s;
        }
        f.fileExtension = audio ? u"m4a"_s : u"mp4"_s;
        f.formatId = audio ? u"251"_s : u"137+140"_s;
        f.fileSize = 3'000'000 + n * 7'340'000;
        if (f.title == coverDownloadTitle) {
            f.subtitlePaths = {u"/media/Subtitle/0.en.vtt"_s};
            f.coverPath = u"/media/Cover/0.jpg"_s;
        }
        test_support::await(root().downloads()->addDownload(DownloadItem(f)));
    }
    // A title that reads as a text the lookup translates ("Error: …"), of a format the program
    // could name no quality for.
    DownloadItem::Fields named;
    // emplace_back returns the new entry, so the title is registered as user data and given to the
    // download in one step.
    named.title = userData.emplace_back(namedDownloadTitle);
    named.url = u"https://www.example.test/watch?v=named"_s;
    named.createdAt = now.addSecs(-3600);
    named.status = DownloadStatus::completed;
    named.downloadType = u"combined"_s;
    named.quality = u"Unknown"_s;
    named.fileExtension = u"mp4"_s;
    named.formatId = u"0"_s;
    named.fileSize = 5'000'000;
    test_support::await(root().downloads()->addDownload(DownloadItem(named)));
    for (int n = 0; n < 3; ++n) {
        test_support::await(root().recentLinks()->addRecentLink(
            RecentLink({.id = std::nullopt,
                        .url = u"https://www.example.test/watch?v=link%1"_s.arg(n),
                        .title = userData.emplace_back(u"A remembered video number %1"_s.arg(n + 1)),
                        .thumbnail = std::nullopt,
                        .formatsJson = u"[]"_s,
                        .videoInfoJson = u"{}"_s,
                        .createdAt = now.addSecs(n)})));
    }
}

void ScreenWalkFixture::showMirroredRouter(QSize size) {
    showScene(u"AppRouterView { anchors.fill: parent }"_s, size);
}

void ScreenWalkFixture::goTo(const QString& location) {
    root().router()->go(location);
    settle();
    settle();
}

void ScreenWalkFixture::openShellPage(const QString& pageType, const QVariantMap& properties) {
    root().router()->openShellPage(pageType, properties);
    settle();
    settle();
}

void ScreenWalkFixture::openPage(const QString& pageType, const QVariantMap& properties) {
    root().router()->openPage(pageType, properties);
    settle();
    settle();
}

void ScreenWalkFixture::showDialog(const QString& dialogType, const QString& properties, QSize size) {
    // Opened once the whole scene is complete, as a page opens its dialogs.
    if (showScene(u"%1 { id: dialog; objectName: \"dialog\"; %2 }\n        Component.onCompleted: dialog.open()"_s.arg(
                      dialogType, properties),
                  size)) {
        settle();
    }
}

void ScreenWalkFixture::openFormatChooser() {
    using namespace format_samples;
    // This format has codecs and a container but neither a height nor a bit rate, so the chooser
    // also has to show an entry with no known quality.
    const VideoFormat unknown =
        VideoFormat::fromJson(Json{{"format_id", "0"}, {"vcodec", "avc1.640028"}, {"acodec", "none"}, {"ext", "mp4"}});
    const FormatSelectionRequest request =
        format_samples::request({ready("18", 360, 600), video("137", 1080, 4400), video("136", 720, 2300), unknown,
                                 audio("140", 129), audio("251", 160, "opus")},
                                {{u"137+140"_s, 1}}, englishAndGermanTracks());
    openPage(u"FormatSelectionPage"_s, {{u"request"_s, QVariant::fromValue(request)}});
}

// An assertion that fails here ends only this function: the test is marked as failed and goes on
// after the call without `look` having run. The number of tabs comes from the labels, so tabs that
// depend on the formats offered are covered too.
void ScreenWalkFixture::lookAtEveryChooserTab(const std::function<void(int tab)>& look) {
    openFormatChooser();
    QQuickItem* tabs = item(u"formatTabs"_s);
    ASSERT_NE(tabs, nullptr);
    const int count = int(tabs->property("labels").toList().size());
    ASSERT_GT(count, 1);
    for (int tab = 0; tab < count; ++tab) {
        tabs->setProperty("currentIndex", tab);
        settle();
        look(tab);
    }
}

void ScreenWalkFixture::openEveryBucket() {
    const auto closedHeader = [this] {
        return find([](QQuickItem* item) {
            // The header's grandparent is the item that holds "expanded", so the nesting in the
            // QML has to stay as it is. Where that property is missing it reads as false, and the
            // bucket counts as closed.
            return item->isVisible() && item->objectName().startsWith(u"bucket_"_s) &&
                   !item->parentItem()->parentItem()->property("expanded").toBool();
        });
    };
    // The search starts again after each click, because opening a bucket can change the items on
    // the page and a list of headers gathered beforehand could be out of date.
    for (QQuickItem* header = closedHeader(); header; header = closedHeader()) {
        QMetaObject::invokeMethod(header, "clicked");
        settle();
    }
}

QObject* ScreenWalkFixture::showDetailsOf(const QString& title) {
    QQuickItem* page = itemOfType(u"DownloadsLibraryPage"_s);
    if (!page) {
        ADD_FAILURE() << "the library is not shown";
        return nullptr;
    }
    for (const DownloadItem& item : root().downloads()->items()) {
        if (item.title() == title) {
            // A function declared in QML without parameter types takes its arguments as QVariant,
            // so the id is wrapped in one; passed as a plain integer it would not match the
            // method's signature.
            QMetaObject::invokeMethod(page, "showDetails", Q_ARG(QVariant, QVariant(*item.id())));
        }
    }
    settle();
    return page->findChild<QObject*>(u"downloadDetailsSheet"_s);
}

QQuickItem* ScreenWalkFixture::itemOfType(const QString& type) const {
    QQuickItem* found = nullptr;
    visitVisibleItems(_window->contentItem(), {}, [&](QQuickItem* item, const QString&) {
        // Including the suffix in the comparison makes the match exact: "Settings" does not find
        // "SettingsPage_QMLTYPE_3". Only types defined in QML can be found this way, and only
        // while visible; otherwise the result is null.
        if (!found && QString::fromLatin1(item->metaObject()->className()).startsWith(type + u"_QML"_s)) {
            found = item;
        }
    });
    return found;
}

QStringList ScreenWalkFixture::untranslatedTexts() const {
    const LocalizationController* localization = LocalizationController::instance();
    QStringList found;
    if (localization->option() == AppLocaleOption::english) {
        return found;
    }
    const QString language = localization->languageCode();
    const bool otherScript = !usesLatinScript(language);
    // Whether the language shows `shown` in English although it need not.
    const auto untranslated = [&](const QString& shown, bool anyEnglishWord) {
        // User data is shown as it is, also where it reads as a text the lookup knows.
        if (shown.isEmpty() || userData.contains(shown)) {
            return false;
        }
        // A text that has a different translation should have been shown as that translation, so
        // this alone is enough to report it. "Downloads" in German translates to itself and is
        // known to the lookup, so neither this nor the next test catches it. In Persian the
        // stricter flag applies as well, and an unknown Latin word is reported even if the text
        // never went through the lookup.
        const bool hasTranslation = localization->translate(shown) != shown;
        const bool missedLookup = _lookupMisses && _lookupMisses->contains(shown);
        return hasTranslation || ((missedLookup || anyEnglishWord) && holdsEnglish(shown, language, userData));
    };
    visitVisibleItems(_window->contentItem(), {}, [&](QQuickItem* item, const QString& path) {
        if (showsText(item)) {
            // An item without one of these properties gives an empty string, which is not
            // reported, so plain texts and input fields can share the loop.
            for (const char* property : {"text", "placeholderText"}) {
                const QString shown = item->property(property).toString();
                if (untranslated(shown, otherScript)) {
                    found.append(u"%1: \"%2\""_s.arg(path, shown));
                }
            }
        }
        // What a control is called (an icon button's tooltip too) is read to the user: the
        // lookup must know it. A control named after user data (a card by its title) is not looked
        // up, and is left to the texts it shows.
        const QQuickAccessibleAttached* accessible = isInteractive(item) ? accessibleOf(item) : nullptr;
        if (accessible && !accessible->ignored() && untranslated(accessible->name(), false)) {
            found.append(u"%1, named: \"%2\""_s.arg(path, accessible->name()));
        }
    });
    return found;
}

// Finds user data that was sent through translation, where a title that resembles a known text
// could come out changed. Only a whole text matches: a title joined into a longer sentence before
// the lookup is not found.
QStringList ScreenWalkFixture::userDataLookedUp(const QStringList& data) const {
    QStringList found;
    for (const QString& text : data) {
        if (_lookupMisses && _lookupMisses->wasAsked(text)) {
            found << text;
        }
    }
    return found;
}

bool ScreenWalkFixture::showsAsIs(const QString& data) const {
    bool shown = false;
    visitVisibleItems(_window->contentItem(), {}, [&](QQuickItem* item, const QString&) {
        shown = shown || (showsText(item) && item->property("text").toString().contains(data));
    });
    return shown;
}

// Neither neutral words nor user data are taken out here, so titles and format names are listed
// too, and in a language with Latin letters nearly every text is. The result is for reading by eye
// and decides no test.
QStringList ScreenWalkFixture::englishLookingTexts() const {
    static const QRegularExpression word(u"[A-Za-z]{3,}"_s);
    QStringList found;
    visitVisibleItems(_window->contentItem(), {}, [&](QQuickItem* item, const QString& path) {
        if (!showsText(item)) {
            return;
        }
        for (const char* property : {"text", "placeholderText"}) {
            const QString shown = item->property(property).toString();
            if (word.match(shown).hasMatch()) {
                found.append(u"%1: \"%2\""_s.arg(path, shown));
            }
        }
    });
    return found;
}

QStringList ScreenWalkFixture::unnamedControls() const {
    QStringList found;
    visitVisibleItems(_window->contentItem(), {}, [&](QQuickItem* item, const QString& path) {
        if (!isInteractive(item)) {
            return;
        }
        const QQuickAccessibleAttached* accessible = accessibleOf(item);
        if (accessible && accessible->ignored()) {
            return;
        }
        // A control with no Accessible object counts as unnamed, just like one whose name is only
        // white space. Only a control that is explicitly ignored is excused.
        if (!accessible || accessible->name().trimmed().isEmpty()) {
            found.append(path);
        }
    });
    return found;
}

QStringList ScreenWalkFixture::unpressableControls() const {
    QStringList found;
    visitVisibleItems(_window->contentItem(), {}, [&](QQuickItem* item, const QString& path) {
        const QQuickAccessibleAttached* accessible = accessibleOf(item);
        if (!isPressable(item, accessible) || (accessible && accessible->ignored())) {
            return;
        }
        // The list stays empty when the item has no Accessible object, so a button without one is
        // reported as not pressable.
        QStringList actions;
        if (accessible) {
            accessible->availableActions(&actions);
        }
        if (!actions.contains(QAccessibleActionInterface::pressAction())) {
            found.append(path);
        }
    });
    return found;
}

QStringList ScreenWalkFixture::emptyNamedTexts() const {
    QStringList found;
    visitVisibleItems(_window->contentItem(), {}, [&](QQuickItem* item, const QString& path) {
        // Input fields are left out on purpose: an empty field rightly keeps its name, while an
        // empty plain text with a name would be read aloud with nothing on the screen to match it.
        if (!item->inherits("QQuickText") || !item->property("text").toString().isEmpty()) {
            return;
        }
        const QQuickAccessibleAttached* accessible = accessibleOf(item);
        if (accessible && !accessible->name().trimmed().isEmpty()) {
            found.append(u"%1: named \"%2\""_s.arg(path, accessible->name()));
        }
    });
    return found;
}

// Only a missing window stops the audit. The four checks use expectations, so one run lists every
// kind of problem on the screen, each with the paths of its items.
void ScreenWalkFixture::audit(const QString& screen) {
    ASSERT_NE(_window, nullptr) << screen;
    const QString language = LocalizationController::instance()->languageCode();
    const QStringList untranslated = untranslatedTexts();
    EXPECT_TRUE(untranslated.isEmpty()) << screen.toStdString() << " in " << language.toStdString()
                                        << " shows English texts it has translations for:\n"
                                        << untranslated.join(u'\n').toStdString();
    if (qEnvironmentVariableIsSet("TAVRANE_WALK_SHOW_ENGLISH")) {
        for (const QString& line : englishLookingTexts()) {
            std::printf("ENGLISH %s %s | %s\n", qPrintable(language), qPrintable(screen), qPrintable(line));
        }
    }
    const QStringList unnamed = unnamedControls();
    EXPECT_TRUE(unnamed.isEmpty()) << screen.toStdString() << " in " << language.toStdString()
                                   << " has controls without an accessible name:\n"
                                   << unnamed.join(u'\n').toStdString();
    const QStringList unpressable = unpressableControls();
    EXPECT_TRUE(unpressable.isEmpty()) << screen.toStdString() << " in " << language.toStdString()
                                       << " has controls that assistive technology cannot press:\n"
                                       << unpressable.join(u'\n').toStdString();
    const QStringList empty = emptyNamedTexts();
    EXPECT_TRUE(empty.isEmpty()) << screen.toStdString() << " in " << language.toStdString()
                                 << " has texts that show nothing but are named:\n"
                                 << empty.join(u'\n').toStdString();
}
