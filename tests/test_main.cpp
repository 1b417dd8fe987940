// Shared main for tests without Qt.
#include "plain_paths.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    ChoosePathsFromEnvironment();
    return RUN_ALL_TESTS();
}
