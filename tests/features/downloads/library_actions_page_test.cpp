#include "screens_fixture.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "services/storage/behavior_preferences.h"
#include "state/downloads_notifier.h"
#include "support/await.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_support::waitUntil;

namespace {

class LibraryActionsPageTest : public ScreensFixture {
protected:
    // The button (or menu item) whose label or tooltip is `label`.
    QQuickItem* button(const QString& label) const {
        return find([&](QQuickItem* item) {
            return item->inherits("QQuickAbstractButton") && item->property("text").toString() == label;
        });
    }
    void press(const QString& label) {
        QQuickItem* target = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (target = button(label)) != nullptr; })) << label.toStdString();
        click(target);
    }
};

// A card's tap opens its details: the sheet shows the facts, the source link and the saved
// files, a file that is gone marked as missing.
TEST_F(LibraryActionsPageTest, CardOpensItsDetailsSheet) {
    storeDownloads(3);
    // Tall enough for every card: the oldest lies below a 800 high window.
    show(u"DownloadsLibraryPage"_s, QSize(1280, 1400));
    QQuickItem* title = text(u"Northern lights over the fjord, filmed in 4K"_s);
    ASSERT_NE(title, nullptr);
    click(title);
    ASSERT_TRUE(waitUntil([&] { return text(u"Source"_s) != nullptr; }));
    QQuickItem* source = find([](QQuickItem* item) {
        return item->inherits("QQuickTextEdit") && item->property("text") == u"https://www.example.test/watch?v=0"_s;
    });
    ASSERT_NE(source, nullptr);
    // Tall enough for its text: the descenders of "p" and "?" are drawn, not cut off.
    EXPECT_GE(source->height(), source->property("contentHeight").toReal());
    EXPECT_NE(text(u"Saved files"_s), nullptr);
    EXPECT_NE(find([](QQuickItem* item) {
                  return item->property("subtitle").toString().startsWith(u"Missing · /media/Cover/0.jpg"_s);
              }),
              nullptr);
}

// A title of thousands of characters takes a few lines at the top of the sheet: the details
// follow it in view, not several screens down.
TEST_F(LibraryActionsPageTest, AHugeTitleLeavesTheDetailsInView) {
    DownloadItem::Fields f;
    f.title = QString(u"An endless title that goes on and on "_s).repeated(80);
    f.url = u"https://www.example.test/watch?v=huge"_s;
    f.status = DownloadStatus::completed;
    f.createdAt = QDateTime(QDate(2025, 3, 3), QTime(9, 15));
    test_support::await(_root->downloads()->addDownload(DownloadItem(f)));
    show(u"DownloadsLibraryPage"_s, {1280, 800});
    click(text(f.title));
    QQuickItem* added = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (added = text(u"Added"_s)) != nullptr; }));
    QQuickItem* handle = item(u"sheetDragHandle"_s);
    ASSERT_NE(handle, nullptr);
    QQuickItem* heading = item(u"detailsTitle"_s);
    ASSERT_NE(heading, nullptr);
    // The sheet has slid up to where it opens, 78 % of the window high.
    ASSERT_TRUE(waitUntil([&] { return handle->mapToScene(QPointF()).y() < 0.23 * 800; }));
    settle();
    EXPECT_LT(added->mapToScene(QPointF(0, added->height())).y(), 800)
        << "the first details lie below the window; the title is " << heading->height() << " high at "
        << heading->mapToScene(QPointF()).y();
}

// The details' labels are whole in German, whose are the longest ("Containerformat",
// "Abgeschlossen"), with text at 130 %, on a wide and on a narrow window.
TEST_F(LibraryActionsPageTest, TheDetailsLabelsAreWholeInGerman) {
    LocalizationController::instance()->setOption(AppLocaleOption::german);
    ThemeInputs inputs;
    inputs.appearance = AppAppearanceSettings().copyWith({.motionMode = AppMotionMode::reduced, .textScale = 1.3});
    ThemeController::instance()->setInputs(inputs);
    storeDownloads(1);
    for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
        show(u"DownloadsLibraryPage"_s, size);
        QQuickItem* title = nullptr;
        ASSERT_TRUE(
            waitUntil([&] { return (title = text(u"Northern lights over the fjord, filmed in 4K"_s)) != nullptr; }));
        click(title);
        QQuickItem* container = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (container = text(u"Container"_s)) != nullptr; }));
        for (const QString& label : {u"Container"_s, u"Completed"_s, u"File size"_s, u"Format ID"_s}) {
            QQuickItem* shown = text(label);
            ASSERT_NE(shown, nullptr) << label.toStdString();
            EXPECT_FALSE(shown->property("truncated").toBool())
                << label.toStdString() << " shows as \"" << shown->property("text").toString().toStdString() << "\" at "
                << size.width();
        }
    }
}

// Selection mode: a tap selects a card instead of opening it, "Select all results" takes every
// shown item, and removing the selection empties the library after the dialog's confirmation.
TEST_F(LibraryActionsPageTest, SelectionSelectsAllAndRemovesTheSelected) {
    storeDownloads(4);
    show(u"DownloadsLibraryPage"_s, QSize(1280, 1400));
    press(u"Select downloads"_s);
    click(text(u"Morning jazz session"_s));
    ASSERT_TRUE(waitUntil([&] { return text(u"1 selected"_s) != nullptr; }));
    EXPECT_EQ(text(u"Source"_s), nullptr);  // no details sheet while selecting

    press(u"Select all results"_s);
    ASSERT_TRUE(waitUntil([&] { return text(u"4 selected"_s) != nullptr; }));
    press(u"Actions for selected downloads"_s);
    press(u"Remove selected…"_s);
    ASSERT_TRUE(waitUntil([&] { return text(u"Remove 4 downloads?"_s) != nullptr; }));
    press(u"Remove selected"_s);
    ASSERT_TRUE(waitUntil([&] { return _root->downloads()->count() == 0; })) << _root->downloads()->count();
    ASSERT_TRUE(waitUntil([&] { return text(u"Your downloads will appear here"_s) != nullptr; }));
    EXPECT_NE(text(u"Downloads"_s), nullptr);  // selection mode has ended
}

// The box "Delete files from the device" starts ticked for a download with a file, even when the
// stored delete preference says to remove only the entry; "Retry eligible" and "Cancel active"
// can be chosen once something is selected, also when nothing selected applies.
TEST_F(LibraryActionsPageTest, TheRemovalBoxStartsFromTheFilesAndTheBulkActionsFromTheSelection) {
    using test_support::waitUntil;
    test_support::await(_root->deletePreference()->setPreference(DeletePreference::listOnly));
    DownloadItem::Fields f;
    f.title = u"Clip with its file"_s;
    f.url = u"https://www.example.test/watch?v=file"_s;
    f.createdAt = QDateTime::currentDateTime();
    f.status = DownloadStatus::completed;
    f.filePath = u"/media/Video/clip.mp4"_s;
    test_support::await(_root->downloads()->addDownload(DownloadItem(f)));
    show(u"DownloadsLibraryPage"_s);
    press(u"Select downloads"_s);
    click(text(u"Clip with its file"_s));
    ASSERT_TRUE(waitUntil([&] { return text(u"1 selected"_s) != nullptr; }));

    press(u"Actions for selected downloads"_s);
    for (const QString& action : {u"Retry eligible"_s, u"Cancel active"_s, u"Remove selected…"_s}) {
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (entry = button(action)) != nullptr; })) << action.toStdString();
        EXPECT_TRUE(entry->isEnabled()) << action.toStdString();
    }
    press(u"Retry eligible"_s);
    // Nothing could be retried; selection mode ends as after any bulk retry.
    ASSERT_TRUE(waitUntil([&] { return text(u"1 selected"_s) == nullptr; }));
    EXPECT_EQ(_root->downloads()->items().first().status(), DownloadStatus::completed);

    press(u"Select downloads"_s);
    click(text(u"Clip with its file"_s));
    press(u"Actions for selected downloads"_s);
    press(u"Remove selected…"_s);
    QQuickItem* box = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (box = button(u"Delete files from the device"_s)) != nullptr; }));
    EXPECT_TRUE(box->property("checked").toBool()) << "a stored preference preset the box";
}

// "Finish selecting" leaves selection mode with nothing selected; a tap opens details again.
TEST_F(LibraryActionsPageTest, FinishSelectingDropsTheSelection) {
    storeDownloads(2);
    show(u"DownloadsLibraryPage"_s);
    press(u"Select downloads"_s);
    click(text(u"Morning jazz session"_s));
    ASSERT_TRUE(waitUntil([&] { return text(u"1 selected"_s) != nullptr; }));
    press(u"Finish selecting"_s);
    ASSERT_TRUE(waitUntil([&] { return text(u"Downloads"_s) != nullptr; }));
    click(text(u"Morning jazz session"_s));
    ASSERT_TRUE(waitUntil([&] { return text(u"Source"_s) != nullptr; }));
}

// One failed download with its file, in German: the card writes its date with the German month,
// a saved cover that cannot be decoded gives the placeholder (not the cached thumbnail), the menu
// shares the file; the details sheet shows the status on a pill in the status colour and its
// handle drags it between its two heights, by pointer and by keyboard.
// The card's menu and its details by keyboard alone, on a window where the saved files lie below
// the sheet's fold: Escape on the menu gives the keyboard back to the menu's button; from the
// menu the details open, Tab goes on from the handle to the saved files and brings them into
// view, Page Down and Page Up scroll the sheet, and Escape on it gives the keyboard back to the
// button again.
TEST_F(LibraryActionsPageTest, TheCardMenuAndTheDetailsSheetWorkByKeyboard) {
    const QString media = _appData.path(u"media/clip.mp4"_s);
    QDir().mkpath(_appData.path(u"media"_s));
    QFile file(media);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    DownloadItem::Fields f;
    f.title = u"Morning jazz session"_s;
    f.url = u"https://www.example.test/watch?v=1"_s;
    f.status = DownloadStatus::completed;
    f.createdAt = QDateTime(QDate(2025, 3, 3), QTime(9, 15));
    f.filePath = media;
    test_support::await(_root->downloads()->addDownload(DownloadItem(f)));
    show(u"DownloadsLibraryPage"_s, {420, 560});

    QQuickItem* more = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] { return (more = button(u"More actions"_s)) != nullptr; }));
    more->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(_window.get(), Qt::Key_Space);
    QQuickItem* details = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] { return (details = button(u"View details"_s)) != nullptr; }));
    QTest::keyClick(_window.get(), Qt::Key_Escape);
    ASSERT_TRUE(test_support::waitUntil([&] { return button(u"View details"_s) == nullptr; }));
    EXPECT_TRUE(more->hasActiveFocus()) << "Escape leaves the keyboard on the menu's button";

    QTest::keyClick(_window.get(), Qt::Key_Space);
    ASSERT_TRUE(test_support::waitUntil([&] { return button(u"View details"_s) != nullptr; }));
    QTest::keyClick(_window.get(), Qt::Key_Down);
    QTest::keyClick(_window.get(), Qt::Key_Return);
    QQuickItem* scroller = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] { return (scroller = item(u"detailsScroller"_s)) != nullptr; }));
    settle();
    item(u"sheetDragHandle"_s)->forceActiveFocus(Qt::TabFocusReason);
    const auto inView = [scroller](QQuickItem* shown) {
        const QRectF place = shown->mapRectToItem(scroller, QRectF(0, 0, shown->width(), shown->height()));
        return place.top() >= -0.5 && place.bottom() <= scroller->height() + 0.5;
    };
    QQuickItem* mainMedia = find([](QQuickItem* candidate) {
        return candidate->inherits("QQuickAbstractButton") && candidate->property("text") == u"Main media"_s;
    });
    ASSERT_NE(mainMedia, nullptr);
    ASSERT_FALSE(inView(mainMedia)) << "the saved files lie below the fold";
    for (int tab = 0; tab < 12 && !mainMedia->hasActiveFocus(); ++tab) {
        QTest::keyClick(_window.get(), Qt::Key_Tab);
    }
    ASSERT_TRUE(mainMedia->hasActiveFocus()) << "Tab reaches the saved files";
    settle();
    EXPECT_TRUE(inView(mainMedia)) << "and brings them into view";

    const qreal scrolled = scroller->property("contentY").toReal();
    QTest::keyClick(_window.get(), Qt::Key_PageUp);
    EXPECT_LT(scroller->property("contentY").toReal(), scrolled);
    QTest::keyClick(_window.get(), Qt::Key_PageDown);
    EXPECT_GT(scroller->property("contentY").toReal(), 0);

    QTest::keyClick(_window.get(), Qt::Key_Escape);
    ASSERT_TRUE(test_support::waitUntil([&] { return item(u"detailsScroller"_s) == nullptr; }));
    EXPECT_TRUE(more->hasActiveFocus()) << "the keyboard comes back to the button the details were opened from";
}

TEST_F(LibraryActionsPageTest, CardAndDetailsSheetOfOneDownload) {
    const QString media = _appData.path(u"media/clip.mp4"_s);
    const QString cover = _appData.path(u"media/clip.jpg"_s);
    QDir().mkpath(_appData.path(u"media"_s));
    for (const QString& path : {media, cover}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    DownloadItem::Fields f;
    f.title = u"Morning jazz session"_s;
    f.url = u"https://www.example.test/watch?v=1"_s;
    f.status = DownloadStatus::failed;
    f.errorMessage = u"Network error: the connection was reset."_s;
    f.createdAt = QDateTime(QDate(2025, 3, 3), QTime(9, 15));
    f.filePath = media;
    f.coverPath = cover;
    test_support::await(_root->downloads()->addDownload(DownloadItem(f)));
    LocalizationController::instance()->setOption(AppLocaleOption::german);
    show(u"DownloadsLibraryPage"_s, {1280, 800});

    EXPECT_EQ(item(u"createdText"_s)->property("text").toString(), u"3. März · 09:15"_s);
    QQuickItem* placeholder = item(u"coverPlaceholder"_s);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->property("active").toBool());
    EXPECT_EQ(find([](QQuickItem* candidate) {
                  return QString::fromLatin1(candidate->metaObject()->className()).startsWith(u"CachedThumbnail"_s);
              }),
              nullptr);

    press(u"More actions"_s);
    press(u"Share file"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->urls(), QList<QUrl>{QUrl::fromLocalFile(media)});

    click(text(u"Morning jazz session"_s));
    QQuickItem* pill = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (pill = item(u"statusPill"_s)) != nullptr; }));
    const QColor error = ThemeController::instance()->colors()->property("error").value<QColor>();
    EXPECT_EQ(pill->property("statusColor").value<QColor>(), error);
    EXPECT_EQ(pill->property("color").value<QColor>().rgb(), error.rgb());

    QQuickItem* handle = item(u"sheetDragHandle"_s);
    ASSERT_NE(handle, nullptr);
    QQuickItem* sheet = handle->parentItem();
    ASSERT_TRUE(waitUntil([&] { return qAbs(sheet->height() - 0.78 * 800) < 0.5; }));
    const auto drag = [&](int dy) {
        const QPoint from = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        QTest::mousePress(_window.get(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(_window.get(), from + QPoint(0, dy * step / 10));
        }
        QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, from + QPoint(0, dy));
    };
    drag(-100);
    EXPECT_NEAR(sheet->height(), 0.78 * 800 + 100, 1);
    drag(-300);
    EXPECT_NEAR(sheet->height(), 0.96 * 800, 0.5) << "dragged no higher than 96 %";
    drag(400);
    EXPECT_NEAR(sheet->height(), 0.78 * 800, 0.5) << "dragged no lower than where it opened";
    handle->forceActiveFocus();
    QTest::keyClick(_window.get(), Qt::Key_Up);
    EXPECT_NEAR(sheet->height(), 0.96 * 800, 0.5);
    QTest::keyClick(_window.get(), Qt::Key_Down);
    EXPECT_NEAR(sheet->height(), 0.78 * 800, 0.5);
}

}  // namespace
