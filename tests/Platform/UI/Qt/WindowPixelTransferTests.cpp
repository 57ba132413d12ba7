#include "Platform/UI/Qt/WindowPixelTransfer.hpp"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <optional>

namespace platform::ui {
namespace {

constexpr char variable[] = "QT_XCB_NO_MITSHM";

class WindowPixelTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsSet(variable)) {
            saved = qgetenv(variable);
        }
        qunsetenv(variable);
    }
    void TearDown() override {
        if (saved) {
            qputenv(variable, *saved);
        } else {
            qunsetenv(variable);
        }
    }

    std::optional<QByteArray> saved;
};

TEST_F(WindowPixelTransferTest, holdsTheChoiceOnlyWhileItLives) {
    {
        const WindowPixelTransfer transfer;
        EXPECT_EQ(qgetenv(variable), "1");
    }
    EXPECT_FALSE(qEnvironmentVariableIsSet(variable)) << "programs started later do not inherit it";
}

TEST_F(WindowPixelTransferTest, leavesTheUsersOwnChoice) {
    qputenv(variable, "0");
    {
        const WindowPixelTransfer transfer;
        EXPECT_EQ(qgetenv(variable), "0");
    }
    EXPECT_EQ(qgetenv(variable), "0");
}

} // namespace
} // namespace platform::ui
