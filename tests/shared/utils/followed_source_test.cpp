#include "shared/utils/followed_source.h"

#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace {

// A view model's switch between two sources: only the followed one reaches it, a source that is
// destroyed leaves nothing followed, and following the same source again changes nothing.
TEST(FollowedSource, FollowsOnlyTheCurrentSource) {
    QObject receiver;
    QPointer<QTimer> followed;
    int heard = 0;
    const auto follow = [&](QTimer* next) {
        return followSource(followed, next, &receiver, [&](QTimer* source) {
            QObject::connect(source, &QTimer::objectNameChanged, &receiver, [&] { ++heard; });
        });
    };
    QTimer first;
    auto second = std::make_unique<QTimer>();

    EXPECT_TRUE(follow(&first));
    EXPECT_FALSE(follow(&first));
    first.setObjectName(QStringLiteral("a"));
    EXPECT_EQ(heard, 1) << "following the same source again must not connect twice";

    EXPECT_TRUE(follow(second.get()));
    first.setObjectName(QStringLiteral("b"));
    second->setObjectName(QStringLiteral("c"));
    EXPECT_EQ(heard, 2) << "the source left must no longer reach the receiver";

    second.reset();
    EXPECT_EQ(followed, nullptr);
    EXPECT_FALSE(follow(nullptr)) << "a destroyed source already reads as none";
    EXPECT_TRUE(follow(&first));
    first.setObjectName(QStringLiteral("d"));
    EXPECT_EQ(heard, 3);
}

}  // namespace
