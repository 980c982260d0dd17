// The log viewer in a real window over a real log file of several thousand records: opened from
// the router, searched, filtered by a level chip, copied, cleared through its confirmation and
// reloaded.

#include "settings_page_fixture.h"

#include "core/theme/theme_controller.h"
#include "features/logs/logs_viewer_view_model.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using test_support::await;
using test_support::waitUntil;

namespace {

// Drives the log page through clicks and typing, then compares what its items show with what the
// page's view model reports. Setup writes the records through AppLogger and flushes them before a
// page opens. Each test then shows the page, calls `loaded()` so that reading has ended and the
// layout has settled, and only then looks up items by object name or text. The first two tests
// follow records from the file to the list and the clipboard; the others measure colours, digit
// widths and line heights on the drawn items.
class LogsPageTest : public SettingsPageFixture {
protected:
    // The level is lowered to trace before anything is written, so that the debug records are kept
    // too. The remainder by 3 gives 1000 records of each kind: 0 is info, 1 is debug, 2 is a
    // warning, and so on up to 2999, a warning. The search test counts on this pattern. The error
    // is written last, which puts it at the top of a list that starts with the newest.
    void SetUp() override {
        SettingsPageFixture::SetUp();
        AppLogger::setCurrentLevel(LogLevel::trace);
        for (int record = 0; record < 3000; ++record) {
            switch (record % 3) {
            case 0: AppLogger::info(u"Downloaded item %1"_s.arg(record)); break;
            case 1: AppLogger::debug(u"Probe %1 answered"_s.arg(record)); break;
            default: AppLogger::warning(u"Slow mirror %1"_s.arg(record), u"took %1 ms"_s.arg(record)); break;
            }
        }
        AppLogger::error(u"Merge failed"_s, u"ffmpeg exited with 1"_s, u"at merge()"_s);
        AppLogger::flush();
    }

    // Looked up at each call instead of being kept, because a test may show the page more than
    // once.
    LogsViewerViewModel* model() const { return viewModel<LogsViewerViewModel>(u"logsViewModel"_s); }
    // Returns void because the ASSERT macros leave a function without a value. Settling comes
    // after loading, so that the items for the rows exist before a test searches for them.
    void loaded() {
        ASSERT_NE(model(), nullptr);
        ASSERT_TRUE(waitUntil([&] { return !model()->loading(); }));
        settle();
    }
};

TEST_F(LogsPageTest, OpensFromTheRouterWithTheWholeLog) {
    showRouter();
    const QString key = root().router()->openPage(u"LogsViewerPage"_s);
    // The page's model appears some time after the router is asked for the page, and `loaded()`
    // fails at once on a null model, so its arrival is awaited first.
    ASSERT_TRUE(waitUntil([&] { return model() != nullptr; }));
    loaded();
    // 3000 records from the loop, the error, and the session marker that the log starts with.
    EXPECT_EQ(model()->totalCount(), 3002);
    EXPECT_EQ(model()->entries()->index(0, 0).data(LogEntryListModel::MessageRole).toString(), u"Merge failed"_s)
        << "the newest record stands first";
    QQuickItem* list = item(u"logList"_s);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->property("count").toInt(), 3002);
    click(button(u"Back"_s));
    EXPECT_TRUE(waitUntil([&] { return !root().router()->isOpenedPage(key); }));
}

TEST_F(LogsPageTest, SearchChipsCopyAndClear) {
    showPage(u"LogsViewerPage"_s, QSize(900, 700));
    loaded();

    click(item(u"logSearchField"_s));
    type(u"mirror 29"_s);
    EXPECT_EQ(model()->query(), u"mirror 29"_s);
    // 29, four of 290..299 and 34 of 2900..2999 are warnings (every third record).
    EXPECT_EQ(model()->visibleCount(), 39);
    EXPECT_EQ(item(u"logSummary"_s)->property("english").toString(),
              u"Recording TRACE and more severe events • 39 visible"_s);
    // This button belongs to the search field and empties the query; the log itself is cleared
    // further down, by `clearLogsButton`.
    click(button(u"Clear"_s));
    EXPECT_EQ(model()->query(), QString());

    click(item(u"levelChip-Error"_s));
    EXPECT_EQ(model()->visibleCount(), 1);
    click(item(u"levelChip-Error"_s));
    EXPECT_EQ(model()->levelFilter(), int(LogLevel::error)) << "choosing the selected chip keeps it";
    EXPECT_TRUE(item(u"levelChip-Error"_s)->property("checked").toBool());
    settle();
    // The error's details unfold under its card.
    const auto details = [&] {
        return find(
            [](QQuickItem* item) {
                return item->inherits("QQuickTextEdit") &&
                       item->property("text").toString().contains(u"ffmpeg exited with 1"_s);
            },
            Shown::visible);
    };
    EXPECT_EQ(details(), nullptr) << "the details are folded at first";
    click(text(u"Technical details"_s));
    settle();
    EXPECT_NE(details(), nullptr);

    // The Error filter is still on, so the clipboard holds one record. Its beginning is a time
    // that differs from run to run, hence the comparison of the end alone.
    click(item(u"copyLogsButton"_s));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(
        u"] [ERROR] Merge failed\nError: ffmpeg exited with 1\nat merge()"_s));

    // No fatal record was written, so this filter leaves the list empty.
    click(item(u"levelChip-Fatal"_s));
    settle();
    EXPECT_FALSE(item(u"copyLogsButton"_s)->isEnabled()) << "nothing visible, nothing to copy";
    EXPECT_NE(text(u"No matching log events"_s), nullptr);
    click(item(u"levelChip-All"_s));

    click(item(u"clearLogsButton"_s));
    ASSERT_TRUE(waitUntil([&] { return item(u"confirmClearButton"_s) && item(u"confirmClearButton"_s)->isVisible(); }));
    settle();
    click(item(u"confirmClearButton"_s));
    // Waiting for `loading()` to be false would not be enough, since it may still be false just
    // after the click. The count of 1 shows that the old records are gone and the marker written
    // by the clearing has been read.
    ASSERT_TRUE(waitUntil([&] { return !model()->loading() && model()->totalCount() == 1; }));
    EXPECT_EQ(model()->entries()->index(0, 0).data(LogEntryListModel::MessageRole).toString(), u"Logs cleared"_s);

    AppLogger::info(u"After the clear"_s);
    // Flushed before the reload is asked for, so that the new record is in the file when it is
    // read: the marker and this record make 2.
    AppLogger::flush();
    click(item(u"refreshLogsButton"_s));
    ASSERT_TRUE(waitUntil([&] { return !model()->loading() && model()->totalCount() == 2; }));
}

// A level chip draws its icon in the level's colour, and once chosen its check mark too; the
// "All" chip keeps the standard look.
TEST_F(LogsPageTest, LevelChipsDrawTheirIconAndCheckMarkInTheLevelColour) {
    showPage(u"LogsViewerPage"_s, QSize(1200, 700));
    loaded();
    const ThemeColors* colors = ThemeController::instance()->colors();
    // A role name that does not exist would give an invalid colour, which equals none of the valid
    // ones drawn.
    const auto color = [&](const char* role) { return colors->property(role).value<QColor>(); };
    // QML gives the classes of its types a generated ending after `_QML`, so the icon is
    // recognised by the start of its class name.
    const auto iconOf = [&](const QString& chip) {
        return PageWindow::findIn(item(chip), [](QQuickItem* candidate) {
            return QString::fromLatin1(candidate->metaObject()->className()).startsWith(u"AppIcon_QML"_s);
        });
    };
    const struct {
        const char* chip;
        QColor color;
    } levels[] = {{"levelChip-Trace", color("outline")},
                  {"levelChip-Info", color("primary")},
                  {"levelChip-Warning", QColor(u"#F57C00"_s)},
                  {"levelChip-Error", color("error")}};
    // Each chip is checked before and after it is chosen. Choosing one releases the chip before
    // it, so every round starts with an unchosen chip. The icon is looked up again after the
    // click, and its name "check" proves that the second colour is read from the check mark.
    for (const auto& [chip, levelColor] : levels) {
        const QString name = QString::fromLatin1(chip);
        EXPECT_EQ(iconOf(name)->property("color").value<QColor>(), levelColor) << chip;
        click(item(name));
        settle();
        QQuickItem* icon = iconOf(name);
        EXPECT_EQ(icon->property("name").toString(), u"check"_s) << chip;
        EXPECT_EQ(icon->property("color").value<QColor>(), levelColor) << chip;
    }
    click(item(u"levelChip-All"_s));
    settle();
    EXPECT_EQ(iconOf(u"levelChip-All"_s)->property("color").value<QColor>(), color("onSecondaryContainer"));
}

// Record times line up in a column: written in Western digits, which the interface font of
// every language draws at one width.
TEST_F(LogsPageTest, TimesUseTabularFigures) {
    for (AppLocaleOption language : {AppLocaleOption::english, AppLocaleOption::persian}) {
        useLook(AppThemeMode::light, language);
        showPage(u"LogsViewerPage"_s, QSize(900, 700));
        loaded();
        QQuickItem* time = item(u"logTime"_s);
        ASSERT_NE(time, nullptr);
        // Without the Unicode option `\d` matches ASCII digits alone, so a time written in Persian
        // digits fails here.
        static const QRegularExpression written(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"_s);
        EXPECT_TRUE(written.match(time->property("text").toString()).hasMatch()) << time->property("text").toString();
        // Measures with the font the item really uses. Comparing 1 to 9 with 0 is enough to show
        // that the ten digits share one width.
        const QFontMetricsF metrics(time->property("font").value<QFont>());
        for (QChar digit : u"123456789"_s) {
            EXPECT_EQ(metrics.horizontalAdvance(digit), metrics.horizontalAdvance(u'0'))
                << int(language) << " " << QString(digit);
        }
    }
}

// A record's message is spaced at 1.4 times its lines' natural height and its technical details
// at 1.45, whatever text the card is given.
TEST_F(LogsPageTest, MessagesAndDetailsKeepTheirLineHeights) {
    showPage(u"LogsViewerPage"_s, QSize(900, 700));
    loaded();
    // The details are folded at first, and `logDetails` is measured below, so they are opened
    // here.
    click(text(u"Technical details"_s));
    settle();
    for (const auto& [name, factor] : {std::pair{u"logMessage"_s, 1.4}, std::pair{u"logDetails"_s, 1.45}}) {
        QQuickItem* edit = item(name);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        const QFontMetricsF metrics(edit->property("font").value<QFont>());
        const int lines = edit->property("lineCount").toInt();
        // The line count divides the height below, so it must not be zero.
        ASSERT_GT(lines, 0);
        // The factor is the text's height over what its lines would take unspaced. Two lines with
        // a natural height of 20 make 40; a content height of 56 then gives 1.4, and 58 gives
        // 1.45.
        EXPECT_NEAR(edit->property("contentHeight").toDouble() / (lines * metrics.height()), factor, 0.08)
            << name.toStdString() << ": " << lines << " lines";
    }
}

}  // namespace
