// The licence registry: a licence added as a routine is produced only when the licences are read
// (a file made after the registration is what the reader gets), in the order added, with one
// paragraph per line of its text.

#include "shared/utils/license_registry.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class LicenseRegistryTest : public ::testing::Test {
protected:
    void TearDown() override { LicenseRegistry::reset(); }
};

TEST_F(LicenseRegistryTest, ALicenseIsProducedWhenTheRegistryIsReadNotWhenItIsAdded) {
    QTemporaryDir folder;
    const QString path = folder.filePath(u"LICENSES.txt"_s);
    LicenseRegistry::addLicense([path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly)
                   ? QList{LicenseRegistry::entryWithLineBreaks({u"first"_s}, QString::fromUtf8(file.readAll()))}
                   : QList<LicenseRegistry::Entry>{};
    });
    LicenseRegistry::addLicense([] { return QList{LicenseRegistry::entryWithLineBreaks({u"second"_s}, u"MIT"_s)}; });
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Copyright Someone\r\n\r\nPermission is granted\rto anyone\n");
    }
    const QList<LicenseRegistry::Entry> entries = LicenseRegistry::licenses();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].packages, QStringList{u"first"_s});
    EXPECT_EQ(entries[0].paragraphs, (QStringList{u"Copyright Someone"_s, u"Permission is granted"_s, u"to anyone"_s}));
    EXPECT_EQ(entries[1].packages, QStringList{u"second"_s});
}

}  // namespace
