#include "screen_walk_fixture.h"

#include "core/localization/localization_controller.h"
#include "shared/models/recent_link.h"
#include "support/await.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QtQuick/private/qquickaccessibleattached_p.h>

#include <cstdio>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// An item as a step of its path: its type without the engine's suffix, and its object name.
QString walkStepName(const QObject* object) {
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
    if (!item || !item->isVisible() || item->opacity() <= 0.0) {
        return;
    }
    const QString here = path.isEmpty() ? walkStepName(item) : path + u'/' + walkStepName(item);
    visit(item, here);
    for (QQuickItem* child : item->childItems()) {
        visitVisibleItems(child, here, visit);
    }
}

bool showsText(const QQuickItem* item) {
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

bool isInteractive(const QQuickItem* item) {
    if (item->activeFocusOnTab() || item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox") ||
        item->inherits("QQuickSlider")) {
        return true;
    }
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
    return nullptr;
}

// Whether assistive technology presses the item as a user clicks it: a button of any kind, a
// drop-down, or an item that tells assistive technology it is one.
bool isPressable(const QQuickItem* item, const QQuickAccessibleAttached* accessible) {
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox")) {
        return true;
    }
    static const QList<QAccessible::Role> pressedRoles{QAccessible::Button, QAccessible::CheckBox, QAccessible::RadioButton,
                                                       QAccessible::PageTab, QAccessible::MenuItem, QAccessible::Link};
    return accessible && pressedRoles.contains(accessible->role());
}

}  // namespace

void ScreenWalkFixture::SetUp() {
    SettingsPageFixture::SetUp();
    if (!_root) {
        return;  // skipped
    }
    YtDlpManagerSettings ytDlp;
    ytDlp.githubApi = _releases.url(u"/api"_s);
    ytDlp.bundledFolder = _appData.path(u"install/tools"_s);
    _ytDlp = std::make_unique<YtDlpManager>(ytDlp);
    FFmpegManagerSettings ffmpeg;
    ffmpeg.buildSite = _releases.url(u"/site/"_s);
    ffmpeg.bundledFolder = _appData.path(u"install/tools"_s);
    _ffmpeg = std::make_unique<FFmpegManager>(ffmpeg);
    // The root is made again over the same services with the tools added.
    test_support::await(_root->flush());
    _root.reset();
    AppServices withTools = services();
    withTools.ytDlpTool = _ytDlp.get();
    withTools.ffmpegTool = _ffmpeg.get();
    withTools.presets = _presets.get();
    _root = std::make_unique<AppComposition>(withTools);
    _root->start();
    test_support::await(_root->ytDlpSettings()->loaded());
    test_support::await(_root->appearanceSettings()->update(stillPictures()));
}

void ScreenWalkFixture::TearDown() {
    SettingsPageFixture::TearDown();
    _ffmpeg.reset();
    _ytDlp.reset();
}

void ScreenWalkFixture::storeLibrary() {
    const QDateTime now = QDateTime::currentDateTime();
    const QList<DownloadStatus> statuses{DownloadStatus::completed, DownloadStatus::failed, DownloadStatus::cancelled,
                                         DownloadStatus::completed};
    for (qsizetype n = 0; n < statuses.size(); ++n) {
        DownloadItem::Fields f;
        f.title = u"Morning jazz session %1"_s.arg(n + 1);
        f.url = u"https://www.example.test/watch?v=%1"_s.arg(n);
        f.createdAt = now.addSecs(-n * 40 * 3600);
        f.status = statuses[n];
        // A message as the engine stores it: shown in the interface language.
        f.errorMessage = f.status == DownloadStatus::failed
                             ? std::optional(u"Download could not be completed: The source or download engine returned an unexpected error. Retry once, then update yt-dlp and review the app log."_s)
                             : std::nullopt;
        const bool audio = n % 2 == 1;
        f.downloadType = audio ? u"audio"_s : u"combined"_s;
        f.quality = audio ? u"160 kbps"_s : u"1080p"_s;
        f.fileExtension = audio ? u"m4a"_s : u"mp4"_s;
        f.formatId = audio ? u"251"_s : u"137+140"_s;
        f.fileSize = 3'000'000 + n * 7'340'000;
        if (n == 0) {
            f.subtitlePaths = {u"/media/Subtitle/0.en.vtt"_s};
            f.coverPath = u"/media/Cover/0.jpg"_s;
        }
        test_support::await(root().downloads()->addDownload(DownloadItem(f)));
    }
    for (int n = 0; n < 3; ++n) {
        test_support::await(root().recentLinks()->addRecentLink(
            RecentLink({.id = std::nullopt,
                        .url = u"https://www.example.test/watch?v=link%1"_s.arg(n),
                        .title = u"A remembered video number %1"_s.arg(n + 1),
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
    if (showScene(u"%1 { id: dialog; objectName: \"dialog\"; %2 }\n        Component.onCompleted: dialog.open()"_s.arg(dialogType, properties),
                  size)) {
        settle();
    }
}

QQuickItem* ScreenWalkFixture::itemOfType(const QString& type) const {
    QQuickItem* found = nullptr;
    visitVisibleItems(_window->contentItem(), {}, [&](QQuickItem* item, const QString&) {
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
    visitVisibleItems(_window->contentItem(), {}, [&](QQuickItem* item, const QString& path) {
        if (!showsText(item)) {
            return;
        }
        for (const char* property : {"text", "placeholderText"}) {
            const QString shown = item->property(property).toString();
            if (!shown.isEmpty() && localization->translate(shown) != shown) {
                found.append(u"%1: \"%2\""_s.arg(path, shown));
            }
        }
    });
    return found;
}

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
