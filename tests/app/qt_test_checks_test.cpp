// QtTest's checks (the retrying QTRY_ ones, QVERIFY, QCOMPARE, QFAIL, ...) report to QtTest's own
// runner, which the test programs here never start: a failing one only returns from the function
// it stands in, and the GoogleTest test around it passes. This test reads every C++ source of the
// tests and benchmarks and names each such check; an asserted wait (test_support::waitUntil in
// an ASSERT_TRUE) takes the place of a retrying one.

#include "app/source_lines.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(QtTestChecks, NoTestOrBenchmarkUsesThem) {
    static const QRegularExpression check(
        QStringLiteral(R"re(\bQ(TRY_[A-Z0-9_]+|VERIFY[A-Z0-9_]*|COMPARE[A-Z0-9_]*|FAIL|SKIP|EXPECT_FAIL)\s*\()re"));
    QStringList found;
    for (const QString& folder : {QStringLiteral("tests"), QStringLiteral("bench")}) {
        forEachSourceLine(folder, [&](const QString& file, int lineNumber, const QString& line) {
            if (check.match(line).hasMatch()) {
                found << QStringLiteral("%1/%2:%3: %4").arg(folder, file).arg(lineNumber).arg(line.trimmed());
            }
        });
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
