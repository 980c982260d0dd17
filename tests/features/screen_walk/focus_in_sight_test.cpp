// Every scrolling screen walked by the keyboard alone on a small window (420 x 600) with the
// longest words at large text (German at 130 %) and right to left (Persian): after each Tab and
// each Shift+Tab, the control that has the keyboard lies in the user's sight, within the window,
// inside every scroll view and clipping item around it (the strips of chips and tabs among them)
// and clear of the floating navigation bar.

#include "screen_walk_fixture.h"

#include "core/localization/app_locale.h"

#include <QPointer>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct WalkLook {
    std::string name;
    AppLocaleOption language;
    double textScale;
};

void PrintTo(const WalkLook& look, std::ostream* out) {
    *out << look.name;
}

QRectF sceneAreaOf(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The control as a reader of a failure knows it: its type, object name and text.
std::string describedInScene(const QQuickItem* item) {
    QString type = QString::fromLatin1(item->metaObject()->className());
    type.truncate(type.indexOf(u"_QML"_s) > 0 ? type.indexOf(u"_QML"_s) : type.size());
    const QString text = item->property("text").toString().left(40);
    return u"%1(%2) \"%3\" at %4,%5 %6x%7"_s.arg(type, item->objectName(), text)
        .arg(item->mapToScene(QPointF()).x())
        .arg(item->mapToScene(QPointF()).y())
        .arg(item->width())
        .arg(item->height())
        .toStdString();
}

class FocusInSight : public ScreenWalkFixture, public ::testing::WithParamInterface<WalkLook> {
protected:
    void SetUp() override {
        ScreenWalkFixture::SetUp();
        if (!_root) {
            return;  // skipped
        }
        useLook(AppThemeMode::light, GetParam().language,
                stillPictures().copyWith({.textScale = GetParam().textScale}));
    }

    // Why the user cannot see `item` where it is, or nothing when they can: it lies within the
    // window, inside every scroll view and clipping item around it (one taller than such a view
    // with its top inside), and, outside a dialog or sheet, clear of the floating navigation bar.
    std::optional<std::string> outOfSight(QQuickItem* item) const {
        const QRectF area = sceneAreaOf(item);
        // A pixel of rounding either way.
        const auto holds = [](const QRectF& outer, const QRectF& inner) {
            const QRectF room = outer.adjusted(-1, -1, 1, 1);
            if (inner.height() > outer.height()) {
                return inner.left() >= room.left() && inner.right() <= room.right() && inner.top() >= room.top() &&
                       inner.top() < room.bottom();
            }
            return room.contains(inner);
        };
        if (!holds(QRectF(QPointF(), QSizeF(_window->size())), area)) {
            return "outside the window";
        }
        bool inPopup = false;
        for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
            if ((up->clip() || up->inherits("QQuickFlickable")) && !holds(sceneAreaOf(up), area)) {
                return "out of its view " + describedInScene(up);
            }
            inPopup = inPopup || up->inherits("QQuickOverlay");
        }
        QQuickItem* bar = PageWindow::findIn(
            _window->contentItem(), [](QQuickItem* found) { return found->objectName() == u"floatingBar"_s; },
            PageWindow::Shown::visible);
        if (bar && !inPopup && !bar->isAncestorOf(item)) {
            const QRectF covered = area & sceneAreaOf(bar);
            if (covered.width() > 1 && covered.height() > 1) {
                return std::string("under the floating navigation bar");
            }
        }
        return std::nullopt;
    }

    void expectInSight(const std::string& screen, const std::string& how) {
        QQuickItem* focused = _window->activeFocusItem();
        ASSERT_NE(focused, nullptr) << screen << ", " << how;
        const std::optional<std::string> fault = outOfSight(focused);
        EXPECT_FALSE(fault) << screen << ", " << how << ": " << describedInScene(focused) << " is "
                            << fault.value_or("");
    }

    // Walks the screen shown by Tab until the keyboard comes back to the first control it
    // reached, then back by Shift+Tab as far, looking after every press.
    void walk(const std::string& screen) {
        QList<QPointer<QQuickItem>> reached;
        for (int press = 0; press < 160; ++press) {
            QTest::keyClick(_window.get(), Qt::Key_Tab);
            settle();
            QQuickItem* focused = _window->activeFocusItem();
            if (!reached.isEmpty() && focused == reached.first()) {
                break;
            }
            reached.append(focused);
            expectInSight(screen, "Tab " + std::to_string(press + 1));
        }
        ASSERT_GT(reached.size(), 1) << screen;
        for (qsizetype press = 0; press < reached.size(); ++press) {
            QTest::keyClick(_window.get(), Qt::Key_Tab, Qt::ShiftModifier);
            settle();
            expectInSight(screen, "Shift+Tab " + std::to_string(press + 1));
        }
    }
};

TEST_P(FocusInSight, TabAndShiftTabKeepTheFocusedControlInSight) {
    storeLibrary();
    showMirroredRouter({420, 600});
    goTo(u"/home"_s);
    // The link field takes the keyboard as the screen opens: the user sees what they type.
    expectInSight("home", "opened");
    walk("home");
    for (const QString& location : {u"/history"_s, u"/downloads"_s, u"/settings"_s}) {
        goTo(location);
        walk(location.toStdString());
    }
    for (const QString& pageType : {u"DownloadPathSettings"_s, u"AppearanceSettingsPage"_s, u"LogsViewerPage"_s,
                                    u"CookieManagerPage"_s, u"LanguageSelectionPage"_s}) {
        goTo(u"/settings"_s);
        openShellPage(pageType,
                      pageType == u"LanguageSelectionPage"_s ? QVariantMap{{u"isFirstRun"_s, false}} : QVariantMap{});
        walk(pageType.toStdString());
    }

    goTo(u"/ytdlp-settings"_s);
    QQuickItem* pages = item(u"ytDlpTabPages"_s);
    ASSERT_NE(pages, nullptr);
    for (int tab = 0; tab < 4; ++tab) {
        pages->setProperty("currentIndex", tab);
        settle();
        walk("yt-dlp settings, tab " + std::to_string(tab));
    }

    goTo(u"/downloads"_s);
    ASSERT_NE(showDetailsOf(coverDownloadTitle), nullptr);
    walk("details of a download");
    QTest::keyClick(_window.get(), Qt::Key_Escape);
    settle();

    goTo(u"/home"_s);
    lookAtEveryChooserTab([&](int tab) {
        openEveryBucket();
        walk("format chooser, tab " + std::to_string(tab));
    });
}

INSTANTIATE_TEST_SUITE_P(Looks, FocusInSight,
                         ::testing::Values(WalkLook{"german_130", AppLocaleOption::german, 1.3},
                                           WalkLook{"persian", AppLocaleOption::persian, 1.0}),
                         [](const ::testing::TestParamInfo<WalkLook>& info) { return info.param.name; });

}  // namespace
