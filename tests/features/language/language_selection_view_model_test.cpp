// The language screen's view model over a real preference file: the grid's columns for its
// width, a card tap that changes the language at once and confirms the setup only in the
// settings, "Continue" that stores the language before it hands over, and a first-start tap that
// is still the current language on the next start.

#include "features/language/language_selection_view_model.h"
#include "services/storage/preference_file.h"
#include "services/storage/storage_service.h"
#include "state/app_locale_notifier.h"
#include "support/await.h"
#include "support/qt_printing.h"
#include "support/temp_app_data.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;
using test_support::waitUntil;

namespace {

class LanguageSelectionViewModelTest : public ::testing::Test {
protected:
    void SetUp() override { openStore(); }
    void TearDown() override { StorageService::setStore(nullptr); }

    // Opens the preference file as a new start of the program does.
    void openStore() {
        _store = PreferenceFile::open(_appData.path(u"prefs/shared_preferences.json"_s));
        StorageService::setStore(_store);
    }

    // A language holder whose operating system prefers Portuguese, then Austrian German.
    std::unique_ptr<AppLocaleNotifier> makeHolder() {
        return std::make_unique<AppLocaleNotifier>(StorageService::instance(), [] {
            return QStringList{u"pt-BR"_s, u"de-AT"_s};
        });
    }

    std::optional<ordered_json> stored(const QString& key) const { return _store->value(key); }
    bool setupComplete() const { return AppLocaleNotifier::isSetupComplete(StorageService::instance()); }

    TempAppData _appData;
    std::shared_ptr<PreferenceFile> _store;
};

TEST(LanguageGridLayout, ColumnsAndCardWidthFollowTheWidthTheGridHas) {
    struct Case {
        double width;
        int columns;
        double cardWidth;
    };
    for (const Case& c : {Case{700, 3, 225}, Case{680, 3, 218}, Case{679.5, 2, 333}, Case{500, 2, 244},
                          Case{440, 2, 214}, Case{439, 1, 439}, Case{400, 1, 400}}) {
        EXPECT_EQ(LanguageSelectionViewModel::columnsFor(c.width), c.columns) << c.width;
        EXPECT_EQ(LanguageSelectionViewModel::cardWidthFor(c.width), c.cardWidth) << c.width;
        // A full row never needs more than the width, or its last card would wrap to a new row.
        EXPECT_LE(c.columns * c.cardWidth + 12 * (c.columns - 1), c.width) << c.width;
    }

    LanguageSelectionViewModel viewModel;
    QSignalSpy layout(&viewModel, &LanguageSelectionViewModel::layoutChanged);
    viewModel.setGridWidth(500);
    viewModel.setGridWidth(500);
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(viewModel.columns(), 2);
    EXPECT_EQ(viewModel.cardWidth(), 244);
}

TEST_F(LanguageSelectionViewModelTest, ATapChangesTheLanguageAtOnceAndConfirmsTheSetupOnlyInTheSettings) {
    for (const bool isFirstRun : {true, false}) {
        _store->clear();
        auto holder = makeHolder();
        LanguageSelectionViewModel viewModel(*holder, isFirstRun);
        QAbstractItemModelTester tester(viewModel.options(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(viewModel.current(), AppLocaleOption::german) << "derived from the system's languages";

        QSignalSpy rows(viewModel.options(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(viewModel.options(), &QAbstractItemModel::modelReset);
        viewModel.select(AppLocaleOption::persian);
        // The language changed before anything was stored: the page turns at once.
        EXPECT_EQ(viewModel.current(), AppLocaleOption::persian) << isFirstRun;
        EXPECT_EQ(holder->option(), AppLocaleOption::persian) << isFirstRun;
        // Only the rows of the old and the new language changed.
        ASSERT_EQ(rows.count(), 2);
        EXPECT_EQ(rows.at(0).at(0).toModelIndex().row(), int(AppLocaleOption::german));
        EXPECT_EQ(rows.at(1).at(0).toModelIndex().row(), int(AppLocaleOption::persian));
        EXPECT_EQ(reset.count(), 0);
        EXPECT_TRUE(viewModel.options()
                        ->index(int(AppLocaleOption::persian))
                        .data(LanguageOptionListModel::CurrentRole)
                        .toBool());
        EXPECT_FALSE(viewModel.options()
                         ->index(int(AppLocaleOption::german))
                         .data(LanguageOptionListModel::CurrentRole)
                         .toBool());

        ASSERT_TRUE(waitUntil([&] { return stored(u"app_locale"_s) == ordered_json("fa"); })) << isFirstRun;
        QCoreApplication::processEvents();
        EXPECT_EQ(setupComplete(), !isFirstRun) << isFirstRun;
    }
}

TEST_F(LanguageSelectionViewModelTest, ContinueStoresTheCurrentLanguageAndConfirmsBeforeItHandsOver) {
    auto holder = makeHolder();
    LanguageSelectionViewModel viewModel(*holder, true);
    // What is stored at the moment the page hands over to the next start-up phase.
    std::optional<ordered_json> localeAtHandOver;
    bool completeAtHandOver = false;
    QObject::connect(&viewModel, &LanguageSelectionViewModel::continued, [&] {
        localeAtHandOver = stored(u"app_locale"_s);
        completeAtHandOver = setupComplete();
    });
    QSignalSpy continued(&viewModel, &LanguageSelectionViewModel::continued);

    // No card was tapped: the language derived from the system is the one confirmed. A double
    // click hands over once.
    viewModel.continueFirstRun();
    viewModel.continueFirstRun();
    ASSERT_TRUE(waitUntil([&] { return continued.count() > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(continued.count(), 1);
    EXPECT_EQ(localeAtHandOver, ordered_json("de"));
    EXPECT_TRUE(completeAtHandOver);
}

TEST_F(LanguageSelectionViewModelTest, ContinueHandsOverEvenWhenTheLanguageCannotBeStored) {
    auto holder = makeHolder();
    LanguageSelectionViewModel viewModel(*holder, true);
    viewModel.select(AppLocaleOption::french);
    // Every later write fails: the preference file's folder becomes a file.
    const QString folder = _appData.path(u"prefs"_s);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));

    QSignalSpy continued(&viewModel, &LanguageSelectionViewModel::continued);
    viewModel.continueFirstRun();
    // The first start is not held up: the language stays in effect for this run.
    ASSERT_TRUE(waitUntil([&] { return continued.count() == 1; }));
    EXPECT_EQ(viewModel.current(), AppLocaleOption::french);
}

TEST_F(LanguageSelectionViewModelTest, AFirstStartTapIsTheCurrentLanguageOnTheNextStart) {
    {
        auto holder = makeHolder();
        LanguageSelectionViewModel viewModel(*holder, true);
        viewModel.select(AppLocaleOption::chinese);
        ASSERT_TRUE(waitUntil([&] { return stored(u"app_locale"_s) == ordered_json("zh"); }));
        QCoreApplication::processEvents();
    }
    // The program ended before "Continue"; the next start reads the file again.
    openStore();
    EXPECT_FALSE(setupComplete());
    auto holder = makeHolder();
    LanguageSelectionViewModel viewModel(*holder, true);
    EXPECT_EQ(viewModel.current(), AppLocaleOption::chinese);
}

TEST_F(LanguageSelectionViewModelTest, FollowsALanguageChangedElsewhere) {
    auto holder = makeHolder();
    LanguageSelectionViewModel viewModel(*holder, false);
    QSignalSpy current(&viewModel, &LanguageSelectionViewModel::currentChanged);
    // A settings import stored another language and the holder read it again.
    _store->set(u"app_locale"_s, "ru");
    holder->reload();
    EXPECT_EQ(viewModel.current(), AppLocaleOption::russian);
    EXPECT_EQ(current.count(), 1);
}

}  // namespace
