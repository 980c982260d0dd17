// The choice of presets to back up: ticking rows, "Select All" and the order of the chosen ids.

#include "features/settings/preset_selection_model.h"
#include "support/qt_printing.h"

#include <QAbstractItemModelTester>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(PresetSelectionModel, SelectAllFollowsTheTicksAndIdsKeepTheirOrder) {
    PresetSelectionModel model;
    // Watches the model's signals and indexes through every step below and aborts the test at the
    // first breach of the item model contract.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QVariantList presets;
    for (const char* name : {"Podcasts", "Lectures", "Music"}) {
        presets << QVariantMap{{u"id"_s, QString::fromLatin1(name).toLower()}, {u"name"_s, QString::fromLatin1(name)}};
    }
    model.setPresets(presets);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(1), PresetSelectionModel::NameRole), u"Lectures"_s);
    EXPECT_EQ(model.selectedCount(), 0);
    EXPECT_FALSE(model.selectAll());

    // The rows are ticked in the order 2, 0, 1, and the ids come out in that order: music,
    // podcasts, lectures. "Select All" turns true with the last missing tick.
    model.setChecked(2, true);
    model.setChecked(0, true);
    EXPECT_FALSE(model.selectAll());
    model.setChecked(1, true);
    EXPECT_TRUE(model.selectAll());
    EXPECT_EQ(model.selectedIds(), (QStringList{u"music"_s, u"podcasts"_s, u"lectures"_s}));
    EXPECT_TRUE(model.data(model.index(0), PresetSelectionModel::CheckedRole).toBool());

    // Unticking takes out that one id and leaves the others in their order.
    model.setChecked(0, false);
    EXPECT_FALSE(model.selectAll());
    EXPECT_EQ(model.selectedIds(), (QStringList{u"music"_s, u"lectures"_s}));

    // Starts from music and lectures ticked, yet gives the ids in row order: selecting everything
    // does not keep the earlier order of ticks.
    model.setSelectAll(true);
    EXPECT_EQ(model.selectedIds(), (QStringList{u"podcasts"_s, u"lectures"_s, u"music"_s}));
    model.setSelectAll(false);
    EXPECT_EQ(model.selectedCount(), 0);
    EXPECT_FALSE(model.data(model.index(2), PresetSelectionModel::CheckedRole).toBool());
}

}  // namespace
