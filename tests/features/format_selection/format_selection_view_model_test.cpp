// The format chooser's view model without QML: the question before a format downloaded before
// is chosen again, the footer's texts, and the bucket rows as the page sees them.

#include "features/format_selection/format_selection_view_model.h"
#include "format_samples.h"

#include "support/qt_printing.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace format_samples;

// Requests and results cross the view model's border as QVariant, so the two helpers wrap and
// unwrap them. A variant of another type would give a default-made result, not an error.
class FormatSelectionViewModelTest : public ::testing::Test {
protected:
    void open(const FormatSelectionRequest& request) { viewModel.setRequest(QVariant::fromValue(request)); }
    FormatSelectionResult result() const { return viewModel.resultValue().value<FormatSelectionResult>(); }

    FormatSelectionViewModel viewModel;
};

// The count belongs to the selector 137+140, so both 137 and 140 bring up the question when chosen
// singly.
TEST_F(FormatSelectionViewModelTest, AFormatDownloadedBeforeIsChosenOnlyAfterConfirmation) {
    open(request({video("137", 1080, 4000), audio("140", 128)}, {{QStringLiteral("137+140"), 1}}));
    QSignalSpy asked(&viewModel, &FormatSelectionViewModel::usedFormatConfirmationRequested);

    // For a used format, toggle() emits the question and leaves the choice as it was until
    // answerUsedFormat() is called.
    viewModel.toggle(QStringLiteral("video"), QStringLiteral("137"), true);
    ASSERT_EQ(asked.size(), 1);
    viewModel.answerUsedFormat(false);
    // The answer may take effect through the event loop, so waiting events are run before the
    // choice is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(viewModel.choice().selected(FormatChoice::Set::video).isEmpty()) << "Cancel leaves it unchosen";

    viewModel.toggle(QStringLiteral("video"), QStringLiteral("137"), true);
    // A refusal is not remembered: the same format asks again.
    ASSERT_EQ(asked.size(), 2);
    viewModel.answerUsedFormat(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(viewModel.choice().selected(FormatChoice::Set::video), QStringList{QStringLiteral("137")});

    viewModel.toggle(QStringLiteral("video"), QStringLiteral("137"), false);
    EXPECT_EQ(asked.size(), 2) << "taking a choice back never asks";
    EXPECT_TRUE(viewModel.choice().selected(FormatChoice::Set::video).isEmpty());

    // The yes given for 137 does not cover 140, although both come from the same earlier download.
    viewModel.toggle(QStringLiteral("audio"), QStringLiteral("140"), true);
    EXPECT_EQ(asked.size(), 3);
}

// The texts follow the number of outputs, not the number of formats chosen, and change between
// singular and plural with it.
TEST_F(FormatSelectionViewModelTest, FooterTextsFollowTheChoice) {
    open(request({ready("18", 360, 500), video("137", 1080, 4000), audio("140", 128)}, {}, englishAndGermanTracks()));
    EXPECT_EQ(viewModel.statusText(), QStringLiteral("Nothing selected"));
    EXPECT_EQ(viewModel.downloadLabel(), QStringLiteral("Choose an output"));
    EXPECT_EQ(viewModel.subtitlesButtonLabel(), QStringLiteral("Choose subtitles"));
    EXPECT_TRUE(viewModel.embedAvailable());
    EXPECT_EQ(viewModel.tabs().size(), 4);
    // Subtitles come after ready, video and audio. The number in the label is that of the tracks
    // on offer, English and German, while the button below counts the chosen ones.
    EXPECT_EQ(viewModel.tabs().at(3).toMap().value(QStringLiteral("label")), QStringLiteral("Subtitles (2)"));

    viewModel.toggle(QStringLiteral("ready"), QStringLiteral("18"), true);
    EXPECT_EQ(viewModel.downloadLabel(), QStringLiteral("Add 1 output"));
    EXPECT_EQ(viewModel.statusText(), QStringLiteral("1 final file"));
    // Under merge the video alone adds nothing; together with the audio it makes one merged file.
    // With ready format 18 that is 2 outputs from 3 chosen formats.
    viewModel.toggle(QStringLiteral("video"), QStringLiteral("137"), true);
    viewModel.toggle(QStringLiteral("audio"), QStringLiteral("140"), true);
    EXPECT_EQ(viewModel.downloadLabel(), QStringLiteral("Add 2 outputs"));
    EXPECT_EQ(viewModel.statusText(), QStringLiteral("2 final files"));

    viewModel.setSubtitleSelected(QStringLiteral("manual:en"), true);
    EXPECT_EQ(viewModel.subtitlesButtonLabel(), QStringLiteral("Subtitles · 1"));
    // Both options start switched off, so one toggle each turns them on.
    viewModel.toggleDownloadCover();
    viewModel.toggleEmbedSubtitles();
    const FormatSelectionResult chosen = result();
    EXPECT_EQ(chosen.jobs.size(), 2);
    EXPECT_TRUE(chosen.downloadCover);
    EXPECT_TRUE(chosen.embedSubtitles);
    EXPECT_EQ(chosen.subtitleLanguages(), QStringLiteral("en"));

    // The choices are kept when merging ends and are counted anew: 18, 137 and 140 are now an
    // output each.
    viewModel.setSmartMerge(false);
    EXPECT_EQ(viewModel.outputCount(), 3);
}

// The sentence about the number of items is added when there is more than one.
TEST_F(FormatSelectionViewModelTest, ASourceNoticeNamesTheItemsItAppliesTo) {
    FormatSelectionRequest catalog = request({audio("140", 128)});
    catalog.sourceNotice = QStringLiteral("Matched on YouTube.");
    catalog.itemCount = 3;
    open(catalog);
    EXPECT_EQ(viewModel.sourceNotice(), QStringLiteral("Matched on YouTube. This choice applies to all 3 items."));
    catalog.itemCount = 1;
    // The request was copied on the first opening, so the changed count reaches the view model
    // when it is opened again.
    open(catalog);
    EXPECT_EQ(viewModel.sourceNotice(), QStringLiteral("Matched on YouTube."));
}

// The list must announce changed rows instead of resetting, and the inner row model must stay the
// same object, because the pointer fetched before the choice is read again after it.
TEST_F(FormatSelectionViewModelTest, BucketRowsChangeInPlaceWhenFormatsAreChosen) {
    open(request(
        {video("137", 1080, 4000), video("248", 1080, 4500, "vp9"), video("136", 720, 2000), audio("140", 128)}));
    FormatBucketListModel* buckets = viewModel.videoBuckets();
    // The tester checks the model's signals and indexes as they happen, and in Fatal mode an
    // inconsistency ends the run.
    QAbstractItemModelTester tester(buckets, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(buckets->rowCount(), 2);
    EXPECT_TRUE(buckets->index(0).data(FormatBucketListModel::expandedRole).toBool());
    EXPECT_FALSE(buckets->index(1).data(FormatBucketListModel::expandedRole).toBool());
    // The rows of a bucket are a model of their own, handed out through a role as a plain QObject
    // pointer. Bucket 1 is 720p with the single row 136.
    auto* rows =
        qobject_cast<FormatRowListModel*>(buckets->index(1).data(FormatBucketListModel::rowsRole).value<QObject*>());
    ASSERT_NE(rows, nullptr);
    QAbstractItemModelTester rowTester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy rowChanges(rows, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(buckets, &QAbstractItemModel::modelReset);

    viewModel.toggle(QStringLiteral("video"), QStringLiteral("136"), true);
    EXPECT_EQ(buckets->index(1).data(FormatBucketListModel::selectedCountRole).toInt(), 1);
    EXPECT_TRUE(buckets->index(1).data(FormatBucketListModel::expandedRole).toBool())
        << "a card with a chosen format opens";
    EXPECT_TRUE(rows->index(0).data(FormatRowListModel::selectedRole).toBool());
    EXPECT_FALSE(rowChanges.isEmpty());
    EXPECT_TRUE(resets.isEmpty());

    // A bucket that opened by itself can be closed by hand; nothing is chosen in this one.
    buckets->setExpanded(0, false);
    EXPECT_FALSE(buckets->index(0).data(FormatBucketListModel::expandedRole).toBool());
}

}  // namespace
