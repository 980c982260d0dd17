// Pictures of the downloads library (empty, 20 downloads, one of them running) and the recent
// links on a real X server (Xvfb), wide and narrow, light, dark and Persian, saved into the
// build's test-output folder for people to look at.

#include "screen_look.h"
#include "screens_fixture.h"

#include "state/downloads_notifier.h"
#include "support/await.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

std::string placeOf(const QRectF& area) {
    return u"%1,%2 %3x%4"_s.arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()).toStdString();
}

class LibraryScreenshots : public ScreensFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
        ScreensFixture::SetUp();
    }

    // Taps the card titled `title` and gives the content of the details sheet once it is open.
    QQuickItem* openDetailsSheet(const QString& title) {
        QQuickItem* card = nullptr;
        EXPECT_TRUE(test_support::waitUntil([&] { return (card = text(title)) != nullptr; }));
        click(card);
        return openedDetailsSheet();
    }
    // Opens the details of the download `id` wherever its card lies, as the card does.
    QQuickItem* openDetailsSheet(qint64 id) {
        QMetaObject::invokeMethod(item(u"page"_s), "showDetails", Q_ARG(QVariant, QVariant(id)));
        return openedDetailsSheet();
    }
    // The content of the details sheet once it is open.
    QQuickItem* openedDetailsSheet() {
        QObject* sheet = nullptr;
        EXPECT_TRUE(test_support::waitUntil([&] {
            const QList<QObject*> objects = _window->findChildren<QObject*>();
            const auto found = std::find_if(objects.cbegin(), objects.cend(), [](QObject* object) {
                return QByteArray(object->metaObject()->className()).startsWith("DownloadDetailsSheet");
            });
            sheet = found == objects.cend() ? nullptr : *found;
            return sheet && sheet->property("opened").toBool();
        }));
        return sheet ? qvariant_cast<QQuickItem*>(sheet->property("contentItem")) : nullptr;
    }

    // `prepare` brings the shown page into the state to picture (nothing: as it opens) and gives
    // an item of the sheet it opened over the page, if any.
    void takeAll(const QString& pageType, const QString& name, const std::function<QQuickItem*()>& prepare = {},
                 const QList<ScreenLook>& looks = standardLooks(),
                 const QList<QSize>& sizes = {QSize(1280, 800), QSize(400, 700)}) {
        for (const ScreenLook& look : looks) {
            for (const QSize size : sizes) {
                applyScreenLook(look.mode, look.language, AppThemeColor::violet, stillPictures());
                show(pageType, size);
                ASSERT_NE(_window, nullptr);
                QQuickItem* sheet = prepare ? prepare() : nullptr;
                const QString shot = u"%1-%2-%3x%4"_s.arg(name, look.name).arg(size.width()).arg(size.height());
                const QImage image = saveShot(shot);
                sheet ? expectCovered(image, sheet, shot) : expectPage(image, shot);
            }
        }
    }
};

TEST_F(LibraryScreenshots, EmptyLibrary) {
    takeAll(u"DownloadsLibraryPage"_s, u"library-empty"_s);
}

TEST_F(LibraryScreenshots, TwentyDownloadsOneRunning) {
    storeDownloads(20);
    takeAll(u"DownloadsLibraryPage"_s, u"library-20"_s);
    const DownloadItem newest = _root->downloads()->items().first();
    test_support::await(_root->downloads()->updateDownload(newest.copyWith(
        {.status = DownloadStatus::downloading, .progress = 42.6, .currentPhase = u"Downloading video"_s})));
    takeAll(u"DownloadsLibraryPage"_s, u"library-downloading"_s);
}

TEST_F(LibraryScreenshots, DetailsSheet) {
    storeDownloads(3);
    // The newest download, with a title that wraps beside its status on a narrow window: its card
    // is the first, in view at every size.
    const QString newest = u"Northern lights over the fjord, filmed in 4K at night"_s;
    DownloadItem::Fields fields;
    fields.title = newest;
    fields.url = u"https://www.example.test/watch?v=lights"_s;
    fields.status = DownloadStatus::completed;
    fields.createdAt = QDateTime::currentDateTime().addSecs(60);
    test_support::await(_root->downloads()->addDownload(DownloadItem(fields)));
    takeAll(u"DownloadsLibraryPage"_s, u"library-details"_s,
            [&]() -> QQuickItem* {
                QQuickItem* sheet = openDetailsSheet(newest);
                settle();
                // The title beside the status: the title wraps, the status shows whole.
                QQuickItem* pill =
                    find([](QQuickItem* at) { return at->objectName() == u"statusPill"_s && at->isVisible(); });
                EXPECT_NE(pill, nullptr);
                if (pill) {
                    EXPECT_TRUE(showsTextsWhole(pill->parentItem()));
                }
                return sheet;
            },
            looksWithGerman(), {QSize(1280, 800), QSize(420, 700), QSize(400, 700)});
}

// With the longest words at large text (German at 130 %), wide, narrow and at the window's least
// width: a running card's status line shows its phase and its facts line every fact, and the
// details' labels wrap between words ("Containerformat" whole) beside their values.
TEST_F(LibraryScreenshots, ARunningCardAndTheDetailsShowEveryWord) {
    storeDownloads(3);
    const DownloadItem newest = _root->downloads()->items().first();
    test_support::await(_root->downloads()->updateDownload(
        newest.copyWith({.status = DownloadStatus::downloading, .progress = 7, .currentPhase = u"Preparing"_s})));
    for (const ScreenLook& look : looksWithGermanLargeText()) {
        for (const QSize size : {QSize(1280, 800), QSize(420, 760), QSize(360, 700)}) {
            applyScreenLook(look);
            show(u"DownloadsLibraryPage"_s, size);
            ASSERT_NE(_window, nullptr);
            const QString suffix = u"%1-%2x%3"_s.arg(look.name).arg(size.width()).arg(size.height());
            QQuickItem* statusLine = nullptr;
            ASSERT_TRUE(test_support::waitUntil([&] {
                return (statusLine = find([](QQuickItem* at) {
                            return at->inherits("QQuickText") && at->property("text").toString().contains(u"7%"_s);
                        })) != nullptr;
            }));
            const QString cardShot = u"library-running-"_s + suffix;
            expectPage(saveShot(cardShot), cardShot);
            EXPECT_TRUE(showsTextsWhole(statusLine)) << cardShot.toStdString();
            QQuickItem* facts = text(u"1080p · MP4 · Video + audio · 16.9 MB"_s);
            ASSERT_NE(facts, nullptr) << cardShot.toStdString();
            EXPECT_TRUE(showsTextsWhole(facts)) << cardShot.toStdString();

            QQuickItem* sheet = openDetailsSheet(*_root->downloads()->items().at(1).id());
            ASSERT_NE(sheet, nullptr);
            settle();
            const QString detailsShot = u"library-details-words-"_s + suffix;
            expectCovered(saveShot(detailsShot), sheet, detailsShot);
            QQuickItem* container = text(u"Container"_s);
            ASSERT_NE(container, nullptr) << detailsShot.toStdString();
            EXPECT_TRUE(showsTextsWhole(container->parentItem())) << detailsShot.toStdString();
        }
    }
}

// The sheet of a download whose title runs to thousands of characters: the details stay in view.
TEST_F(LibraryScreenshots, DetailsSheetOfAHugeTitle) {
    storeDownloads(2);
    const QString huge = QString(u"An endless title that goes on and on "_s).repeated(80);
    DownloadItem::Fields fields;
    fields.title = huge;
    fields.url = u"https://www.example.test/watch?v=huge"_s;
    fields.status = DownloadStatus::completed;
    fields.createdAt = QDateTime::currentDateTime();
    test_support::await(_root->downloads()->addDownload(DownloadItem(fields)));
    takeAll(u"DownloadsLibraryPage"_s, u"library-details-huge-title"_s,
            [&]() -> QQuickItem* { return openDetailsSheet(huge); });
}

// The more-actions menu of the first card, which stands at the window's trailing edge.
TEST_F(LibraryScreenshots, CardMenu) {
    storeDownloads(3);
    takeAll(u"DownloadsLibraryPage"_s, u"library-card-menu"_s, [&]() -> QQuickItem* {
        QQuickItem* more = nullptr;
        EXPECT_TRUE(test_support::waitUntil([&] {
            return (more = find([](QQuickItem* at) {
                        return at->property("text").toString() == u"More actions"_s && at->isVisible();
                    })) != nullptr;
        }));
        click(more);
        QQuickItem* entry = nullptr;
        EXPECT_TRUE(test_support::waitUntil([&] {
            return (entry = find([](QQuickItem* at) {
                        return at->property("text").toString() == u"View details"_s && at->isVisible();
                    })) != nullptr;
        }));
        QTest::qWait(300);
        const QPointF right = entry->mapToScene(QPointF(entry->width(), 0));
        EXPECT_LE(right.x(), _window->width()) << "the menu stands inside the window";
        EXPECT_GE(entry->mapToScene(QPointF(0, 0)).x(), 0);
        return nullptr;
    });
}

// On a narrow window too, the question before a download leaves keeps a margin inside the window,
// and the menu of the lowest card in view stays inside it.
TEST_F(LibraryScreenshots, RemoveQuestionAndLowestMenuStayInsideTheWindow) {
    storeDownloads(3);
    const qint64 newest = *_root->downloads()->items().first().id();
    for (const ScreenLook& look : looksWithGerman()) {
        for (const QSize size : {QSize(1280, 800), QSize(420, 700)}) {
            applyScreenLook(look.mode, look.language, AppThemeColor::violet, stillPictures());
            show(u"DownloadsLibraryPage"_s, size);
            ASSERT_NE(_window, nullptr);
            const QString suffix = u"%1-%2x%3"_s.arg(look.name).arg(size.width()).arg(size.height());
            const QRectF window(QPointF(0, 0), QSizeF(size));
            // The item a popup shows in the window's overlay, around `inner`.
            const auto popupAround = [](QQuickItem* inner) {
                while (inner->parentItem() && !inner->parentItem()->inherits("QQuickOverlay")) {
                    inner = inner->parentItem();
                }
                return inner;
            };
            const auto sceneRect = [](QQuickItem* at) { return at->mapRectToScene(at->boundingRect()); };

            QQuickItem* page = find([](QQuickItem* at) {
                return QByteArray(at->metaObject()->className()).startsWith("DownloadsLibraryPage");
            });
            ASSERT_NE(page, nullptr);
            QMetaObject::invokeMethod(page, "askRemove", Q_ARG(QVariant, u"one"_s), Q_ARG(QVariant, QVariant(newest)));
            auto* dialog = page->findChild<QObject*>(u"downloadRemoveDialog"_s);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(test_support::waitUntil([&] { return dialog->property("opened").toBool(); }));
            QQuickItem* question = popupAround(qvariant_cast<QQuickItem*>(dialog->property("contentItem")));
            const QString questionShot = u"library-remove-one-"_s + suffix;
            expectCovered(saveShot(questionShot), question, questionShot);
            EXPECT_TRUE(window.adjusted(16, 16, -16, -16).contains(sceneRect(question)))
                << questionShot.toStdString() << ": the dialog lies at " << placeOf(sceneRect(question));
            EXPECT_TRUE(showsTextsWhole(question)) << questionShot.toStdString();
            QMetaObject::invokeMethod(dialog, "close");
            ASSERT_TRUE(test_support::waitUntil([&] { return !dialog->property("visible").toBool(); }));

            // The card menu button lowest in the window.
            QQuickItem* lowest = nullptr;
            std::function<void(QQuickItem*)> visit = [&](QQuickItem* at) {
                if (!at->isVisible()) {
                    return;
                }
                if (at->property("text").toString() == u"More actions"_s && window.contains(sceneRect(at)) &&
                    (!lowest || sceneRect(at).y() > sceneRect(lowest).y())) {
                    lowest = at;
                }
                for (QQuickItem* child : at->childItems()) {
                    visit(child);
                }
            };
            visit(_window->contentItem());
            ASSERT_NE(lowest, nullptr);
            click(lowest);
            QQuickItem* entry = nullptr;
            ASSERT_TRUE(test_support::waitUntil([&] {
                return (entry = find([](QQuickItem* at) { return at->property("text").toString() == u"Remove…"_s; })) !=
                       nullptr;
            }));
            QQuickItem* menu = popupAround(entry);
            ASSERT_TRUE(test_support::waitUntil([&] { return menu->property("opacity").toReal() == 1; }));
            const QString menuShot = u"library-lowest-card-menu-"_s + suffix;
            saveShot(menuShot);
            EXPECT_TRUE(window.contains(sceneRect(menu)))
                << menuShot.toStdString() << ": the menu lies at " << placeOf(sceneRect(menu));
            QTest::keyClick(_window.get(), Qt::Key_Escape);
        }
    }
}

TEST_F(LibraryScreenshots, RecentLinks) {
    storeRecentLinks(6);
    takeAll(u"RecentLinksPage"_s, u"recent-links"_s);
}

}  // namespace
