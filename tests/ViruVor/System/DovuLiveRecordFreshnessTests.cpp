#include "ViruVor/System/DovuLiveRecordFreshness.hpp"

#include "fakes/FakeProcessLiveness.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <unistd.h>

namespace dovu {
namespace {

using namespace std::chrono_literals;

TEST(DovuLiveRecordFreshness, ageAndSenderTable) {
    const testing_support::FakeProcessLiveness liveness({100});
    const DovuDate now = DovuDate{} + std::chrono::hours(24 * 365 * 50);
    struct Case {
        const char* name;
        std::chrono::system_clock::duration offset;
        std::int32_t pid;
        double limit;
        bool fresh;
    };
    for (const auto& row : std::vector<Case>{
             {"exactlyAtTheLimit", -18s, 100, 18, true},
             {"aFractionPastTheLimit", -18s - 1ms, 100, 18, false},
             {"tenSecondsAheadWithinTen", 10s, 100, 10, true},
             {"tenSecondsAheadBeyondNine", 10s, 100, 9, false},
             {"deadSender", 0s, 200, 18, false},
             {"zeroPID", 0s, 0, 18, false},
             {"negativePID", 0s, -1, 18, false},
             {"limitNotANumber", 0s, 100, std::numeric_limits<double>::quiet_NaN(), false},
             {"infiniteLimit", -100000h, 100, std::numeric_limits<double>::infinity(), true},
         }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DovuLiveRecordFreshness::isFresh(now + row.offset, row.pid, now, row.limit, liveness), row.fresh);
    }
}

TEST(DovuLiveRecordFreshness, systemLivenessSeesThisProcess) {
    const auto now = std::chrono::system_clock::now();
    EXPECT_TRUE(DovuLiveRecordFreshness::isFresh(now, static_cast<std::int32_t>(::getpid()), now, 5,
                                                 DovuLiveRecordFreshness::systemLiveness()));
}

} // namespace
} // namespace dovu
