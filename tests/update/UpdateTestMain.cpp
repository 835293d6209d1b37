// The update tests run inside one QCoreApplication; requests to 127.0.0.1 never go through a
// proxy that the environment may name.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    qputenv("no_proxy", "127.0.0.1,localhost");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
