// Our controls in a real window: dialogs that keep or drop their animations and honour
// barrierDismissible, the page stack without transitions while animations are off, texts
// translated through the lookup, the switch's icons, and the cached thumbnail's placeholder.

#include "qml_harness.h"
#include "support/qt_printing.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "services/cache/thumbnail_cache_service.h"
#include "support/temp_app_data.h"

#include <QImage>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Theme and language live in process-wide controllers, so a test's settings would leak into the
// next one without the reset in TearDown(). Windows are locals of the test body and are gone by
// then, so warnings from their destruction are checked as well.
class Widgets : public ::testing::Test {
protected:
    void TearDown() override {
        ThemeController::instance()->setInputs({});
        LocalizationController::instance()->setOption(AppLocaleOption::english);
        EXPECT_TRUE(_harness.warnings().isEmpty()) << _harness.warnings().join(u'\n');
    }

    void setMotion(AppMotionMode mode) {
        ThemeInputs inputs;
        inputs.appearance = AppAppearanceSettings().copyWith({.motionMode = mode});
        ThemeController::instance()->setInputs(inputs);
    }

    // Puts `content` inside a visible Window and returns once it is exposed, since input and
    // animations need a window on screen. Set the motion mode and language first if the content
    // should start with them.
    std::unique_ptr<QQuickWindow> show(const QString& content) {
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(
            _harness.create(u"Window { width: 640; height: 480; visible: true; "_s + content + u" }"_s).release()));
        EXPECT_NE(window, nullptr) << _harness.warnings().join(u'\n');
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
        return window;
    }

    QmlHarness _harness;
};

// The same tap is tried on both dialogs, so the loose one proves that the tap does reach the
// barrier and that the fixed one stays open by its setting alone.
TEST_F(Widgets, DialogWithoutBarrierDismissStaysOnATapOutside) {
    setMotion(AppMotionMode::reduced);
    auto window = show(u"AppDialog { objectName: \"fixed\"; barrierDismissible: false; heading: \"Cancel\" } "
                       u"AppDialog { objectName: \"loose\"; heading: \"Cancel\" }"_s);
    for (const auto& [name, staysOpen] : {std::pair{u"fixed"_s, true}, std::pair{u"loose"_s, false}}) {
        QObject* dialog = window->findChild<QObject*>(name);
        ASSERT_NE(dialog, nullptr);
        QMetaObject::invokeMethod(dialog, "open");
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }));
        QTest::mouseMove(window.get(), QPoint(6, 6));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(5, 5));
        // A dialog that stays open gives no signal to wait for, so a fixed pause leaves time for a
        // wrong close to show.
        QTest::qWait(50);
        EXPECT_EQ(dialog->property("visible").toBool(), staysOpen) << name;
        // Closes the fixed dialog, which would otherwise still cover the window when the loose one
        // is tried; for a dialog already closed this changes nothing.
        QMetaObject::invokeMethod(dialog, "close");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }));
    }
}

TEST_F(Widgets, DialogAnimatesOnlyWhileAnimationsAreOn) {
    for (const auto& [mode, animated] : {std::pair{AppMotionMode::reduced, false}, std::pair{AppMotionMode::full, true}}) {
        setMotion(mode);
        auto window = show(u"AppDialog { objectName: \"dialog\" }"_s);
        QObject* dialog = window->findChild<QObject*>(u"dialog"_s);
        QMetaObject::invokeMethod(dialog, "open");
        // One pass of events is enough to begin a fade but not to end it, so the opacity read next
        // is below 1 just when a transition runs.
        QCoreApplication::processEvents();
        // Without animations the dialog is fully there at once; with them it fades in.
        EXPECT_EQ(dialog->property("opacity").toDouble() < 1.0, animated) << int(mode);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }));
    }
}

// `busy` is true while a StackView transition runs. It is read straight after the push, with no
// events handled in between, so even a very short transition would be caught. The depth of 2 is
// the initial item plus the pushed page.
TEST_F(Widgets, PageStackSwitchesAtOnceWhileAnimationsAreOff) {
    setMotion(AppMotionMode::reduced);
    auto window = show(u"AppPageStack { id: stack; objectName: \"stack\"; anchors.fill: parent; initialItem: Rectangle {} } "
                       u"Component { id: page; Rectangle {} } "
                       u"function pushPage() { stack.push(page) }"_s);
    QObject* stack = window->findChild<QObject*>(u"stack"_s);
    ASSERT_NE(stack, nullptr);
    QMetaObject::invokeMethod(window.get(), "pushPage");
    EXPECT_FALSE(stack->property("busy").toBool());
    EXPECT_EQ(stack->property("depth").toInt(), 2);
}

TEST_F(Widgets, ControlsShowTranslatedTexts) {
    LocalizationController::instance()->setOption(AppLocaleOption::french);
    auto window = show(u"AppButton { objectName: \"button\"; text: \"Cancel\" }"_s);
    QQuickItem* button = window->findChild<QQuickItem*>(u"button"_s);
    ASSERT_NE(button, nullptr);
    QObject* label = nullptr;
    // The label has no object name, so it is recognised by its `english` property or its generated
    // type name.
    for (QObject* child : button->findChildren<QObject*>()) {
        if (child->metaObject()->className() == QByteArray("AppText_QMLTYPE_0") || child->property("english").isValid()) {
            label = child;
        }
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString(), u"Annuler"_s);
    // `Accessible.name` is an attached property, which property() cannot read, so it is evaluated
    // as an expression in the button's own context.
    QQmlExpression accessibleName(qmlContext(button), button, u"Accessible.name"_s);
    EXPECT_EQ(accessibleName.evaluate().toString(), u"Annuler"_s);
}

// Stands outside the Widgets fixture because that one fails on any QML warning, and decoding the
// broken file is expected to raise one.
TEST(CachedThumbnailElement, AFileThatCannotBeDecodedShowsThePlaceholderNotThePreviousPicture) {
    QmlHarness harness;
    const auto show = [&](const QString& content) {
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(
            harness.create(u"Window { width: 200; height: 200; visible: true; "_s + content + u" }"_s).release()));
        EXPECT_NE(window, nullptr) << harness.warnings().join(u'\n');
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
        return window;
    };
    TempAppData appData;
    const QString folder = appData.path(u"pictures"_s);
    QDir().mkpath(folder);
    ThumbnailCacheService::Options options;
    options.cacheDirectoryProvider = [&] { return appData.path(u"cache"_s); };
    options.allowedLocalFolders = [&] { return QStringList{folder}; };
    ThumbnailCacheService cache(options);
    // The static instance points to a local, so it is set before the window loads the control and
    // cleared at the end while `cache` still exists.
    ThumbnailCacheService::setInstance(&cache);
    const QString good = folder + u"/good.png"_s;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(good, "PNG"));
    const QString broken = folder + u"/broken.png"_s;
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();

    const auto window = show(u"CachedThumbnail { objectName: \"thumbnail\"; width: 40; height: 40; sourceUrl: \"a\"; "
                       u"thumbnailUrl: \"%1\"; fallback: Component { Rectangle { objectName: \"placeholder\" } } }"_s.arg(good));
    QQuickItem* thumbnail = window->findChild<QQuickItem*>(u"thumbnail"_s);
    ASSERT_NE(thumbnail, nullptr);
    // A placeholder that was never created and one that is hidden both count as not shown.
    const auto placeholderShown = [&] {
        QQuickItem* placeholder = window->findChild<QQuickItem*>(u"placeholder"_s);
        return placeholder && placeholder->isVisible();
    };
    const auto shownPictures = [&] {
        QStringList shown;
        for (QQuickItem* child : thumbnail->childItems()) {
            if (child->inherits("QQuickImage") && child->isVisible()) {
                shown << child->property("source").toUrl().toLocalFile();
            }
        }
        return shown;
    };
    // The picture whose file is `path` has finished loading, whatever the outcome.
    const auto settled = [&](const QString& path) {
        // The numbers are QML's Image.status values: 0 is Null and 2 is Loading, which leaves 1
        // (Ready) and 3 (Error) as finished.
        for (QQuickItem* child : thumbnail->childItems()) {
            const int status = child->property("status").toInt();
            if (child->inherits("QQuickImage") && child->property("source").toUrl().toLocalFile() == path &&
                status != 0 && status != 2) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPictures() == QStringList{good}; }, 5000));
    EXPECT_FALSE(placeholderShown());

    // Waiting for the broken file to settle matters: while it is still loading, an absent picture
    // would say nothing about how a failed decode is handled.
    thumbnail->setProperty("thumbnailUrl", broken);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(broken); }, 5000));
    EXPECT_TRUE(shownPictures().isEmpty()) << shownPictures().join(u", "_s).toStdString();
    EXPECT_TRUE(placeholderShown());
    // The one thing QML may say: that the broken file cannot be decoded.
    for (const QString& warning : harness.warnings()) {
        EXPECT_TRUE(warning.contains(u"Error decoding"_s) && warning.contains(broken)) << warning;
    }
    ThumbnailCacheService::setInstance(nullptr);
}

}  // namespace
