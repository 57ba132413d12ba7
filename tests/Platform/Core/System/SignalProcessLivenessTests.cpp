#include "Platform/Core/System/SignalProcessLiveness.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

TEST(SignalProcessLiveness, thisProcessIsAliveAndNonPositiveIdentifiersAreNot) {
    const SignalProcessLiveness liveness;
    EXPECT_TRUE(liveness.isAlive(static_cast<std::int32_t>(::getpid())));
    EXPECT_FALSE(liveness.isAlive(0));
    EXPECT_FALSE(liveness.isAlive(-1));
}

TEST(SignalProcessLiveness, aReapedChildIsDead) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(SignalProcessLiveness().isAlive(static_cast<std::int32_t>(child)));
}

// A process of another user refuses the signal with EPERM; it exists all the same.
TEST(SignalProcessLiveness, aProcessOfAnotherUserIsAlive) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::getuid() == 0 && ::setuid(65534) != 0) {
            ::_exit(2);
        }
        // Process 1 belongs to root; as root the signal simply succeeds.
        ::_exit(SignalProcessLiveness().isAlive(1) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace platform
