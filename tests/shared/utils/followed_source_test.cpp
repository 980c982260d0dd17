#include "shared/utils/followed_source.h"

#include <QStringList>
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

// The usual switch of a source whose one signal updates the receiver: the switch is announced,
// then the receiver updates for the new source; the source's signal updates it as well.
class Follower : public QObject {
public:
    void announce() { heard << QStringLiteral("announce"); }
    void update() { heard << QStringLiteral("update"); }
    QStringList heard;
};

TEST(FollowedSource, SourceSignalAnnouncesThenUpdates) {
    Follower receiver;
    QPointer<QTimer> followed;
    QTimer first;
    QTimer second;
    const auto follow = [&](QTimer* next, void (Follower::*announce)()) {
        followSourceSignal(followed, next, &receiver, &QTimer::objectNameChanged, announce, &Follower::update);
    };

    follow(&first, &Follower::announce);
    EXPECT_EQ(receiver.heard, QStringList({QStringLiteral("announce"), QStringLiteral("update")}));
    follow(&first, &Follower::announce);
    first.setObjectName(QStringLiteral("a"));
    EXPECT_EQ(receiver.heard.size(), 3) << "the same source again must neither announce nor connect twice";
    EXPECT_EQ(receiver.heard.last(), QStringLiteral("update"));

    receiver.heard.clear();
    follow(&second, nullptr);
    first.setObjectName(QStringLiteral("b"));
    EXPECT_EQ(receiver.heard, QStringList{QStringLiteral("update")})
        << "without an announcement only the update runs, and the source left must no longer reach it";
}

}  // namespace
