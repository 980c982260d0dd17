// The process-wide instance that tests may replace: the default is made only when first needed
// and only once, a replacement takes its place, and clearing the replacement brings back the
// very same default.

#include "shared/utils/replaceable_instance.h"

#include <gtest/gtest.h>

namespace {

struct Counted {
    int id = 0;
};

int defaultsMade = 0;

ReplaceableInstance<Counted> countedInstance([] {
    ++defaultsMade;
    return new Counted{7};
});

TEST(ReplaceableInstance, MakesTheDefaultOnceAndPutsItBackAfterAReplacement) {
    Counted replacement{1};
    countedInstance.replace(&replacement);
    EXPECT_EQ(&countedInstance.get(), &replacement);
    EXPECT_EQ(defaultsMade, 0) << "a replaced default is never made";

    countedInstance.replace(nullptr);
    Counted& first = countedInstance.get();
    EXPECT_EQ(first.id, 7);
    EXPECT_EQ(&countedInstance.get(), &first);
    EXPECT_EQ(defaultsMade, 1);

    countedInstance.replace(&replacement);
    countedInstance.replace(nullptr);
    EXPECT_EQ(&countedInstance.get(), &first);
    EXPECT_EQ(defaultsMade, 1);
}

}  // namespace
