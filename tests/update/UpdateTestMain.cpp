// The update tests run inside one QCoreApplication.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    // No test reaches the network: whatever a profile names, an update request to anywhere but
    // this machine goes to a proxy on 127.0.0.1 that does not exist; the tests' own local servers
    // are reached directly.
    for (const char* var : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        qputenv(var, "http://127.0.0.1:9");
    qputenv("no_proxy", "127.0.0.1,localhost");
    qputenv("NO_PROXY", "127.0.0.1,localhost");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
