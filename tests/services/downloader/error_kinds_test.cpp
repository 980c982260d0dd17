// Every failure the application raises has the one root AppError, and none of them changed its
// text on the way: the error mapper, the log and the screens read what() and message().
#include "platform/data_protector.h"
#include "services/downloader/engine_exceptions.h"
#include "services/downloader/youtube_js_exceptions.h"
#include "services/storage/preference_file.h"
#include "shared/models/download_status.h"
#include "shared/models/json_type_error.h"
#include "shared/models/model_errors.h"
#include "shared/models/recent_link.h"
#include "shared/utils/app_folders.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of the table below. The two texts are kept apart because what() and message() may
// differ: PlainException puts "Exception: " before the former and leaves it out of the latter,
// while the other rows have the same text twice.
struct ErrorKindCase {
    const char* name;
    std::function<void()> raise;
    const char* what;
    const char* message;
};

// Each row throws through its own lambda, so a kind that stops deriving from AppError falls
// through to the second handler and is reported by name.
TEST(ErrorKinds, EveryFailureIsAnAppErrorWithItsTextKept) {
    const QList<ErrorKindCase> cases{
        {"PlainException", [] { throw PlainException(QStringLiteral("yt-dlp is not available")); },
         "Exception: yt-dlp is not available", "yt-dlp is not available"},
        {"YtDlpDownloadFailure", [] { throw YtDlpDownloadFailure(QStringLiteral("ERROR: x")); }, "ERROR: x",
         "ERROR: x"},
        {"YoutubeJsFallbackException", [] { throw YoutubeJsFallbackException(QStringLiteral("no formats")); },
         "no formats", "no formats"},
        {"YoutubeFallbackExhaustedException",
         [] {
             // The cause travels as an exception_ptr, and its own text ends the fixed sentence:
             // the inner "gone" gives "... also failed: gone".
             throw YoutubeFallbackExhaustedException(
                 std::make_exception_ptr(YtDlpDownloadFailure(QStringLiteral("gone"))));
         },
         "yt-dlp could not download this YouTube video, and the YouTube.js fallback also failed: gone",
         "yt-dlp could not download this YouTube video, and the YouTube.js fallback also failed: gone"},
        {"JsonTypeError", [] { throw JsonTypeError(QStringLiteral("retries"), QStringLiteral("an integer")); },
         "type error: \"retries\" must be an integer", "type error: \"retries\" must be an integer"},
        {"RangeError", [] { downloadStatusFromIndex(9); }, "Download status index out of range: 9",
         "Download status index out of range: 9"},
        {"MissingAppDataError", [] { throw AppFolders::MissingAppDataError(); },
         "APPDATA environment variable not found", "APPDATA environment variable not found"},
        {"DataLost", [] { throw DataProtector::DataLost("The protected data names no known key"); },
         "The protected data names no known key", "The protected data names no known key"},
        {"PreferenceFile::Error", [] { throw PreferenceFile::Error("The preference store is not initialized"); },
         "The preference store is not initialized", "The preference store is not initialized"},
    };
    for (const ErrorKindCase& c : cases) {
        try {
            c.raise();
            // ADD_FAILURE records the miss and lets the loop go on, where FAIL would leave the
            // test and hide the rows after this one.
            ADD_FAILURE() << c.name << " was not raised";
        } catch (const AppError& error) {
            // STREQ compares the characters; a plain EQ on two char pointers would compare
            // addresses.
            EXPECT_STREQ(error.what(), c.what) << c.name;
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message)) << c.name;
        } catch (const std::exception& error) {
            ADD_FAILURE() << c.name << " is not an AppError: " << error.what();
        }
    }
}

// The stored-JSON failure of the records and the one of the services are the same kind.
TEST(ErrorKinds, AStoredTextThatIsNotJsonIsAFormatError) {
    // "[{" opens an array and an object and closes neither, so it cannot be parsed. The record is
    // built outside the try block: accepting the bad text must not throw, only reading the formats
    // may.
    const RecentLink link(RecentLink::Fields{.formatsJson = QStringLiteral("[{")});
    try {
        link.getFormats();
        FAIL() << "no failure";
    } catch (const FormatError& error) {
        // Only the fixed beginning is compared, so the detail after the colon may change freely.
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Stored formats are not valid JSON: ")))
            << error.what();
    }
}

}  // namespace
