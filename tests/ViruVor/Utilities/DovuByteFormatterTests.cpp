#include "ViruVor/Utilities/DovuByteFormatter.hpp"

#include "ViruVor/System/DovuProcessRunner.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <limits>

using dovu::DovuByteFormatter;

namespace {

// Switches the process to a Turkish locale (decimal comma) for one test, building it into a
// temporary folder when the machine has not installed it; the formatter must not notice.
class TurkishLocale {
public:
    TurkishLocale() {
        if (std::setlocale(LC_ALL, "tr_TR.UTF-8") == nullptr) {
            auto built = dovu::DovuProcessRunner::run(
                "/usr/bin/localedef", {"-i", "tr_TR", "-f", "UTF-8", (m_folder / "tr_TR.UTF-8").string()},
                {.timeout = std::chrono::seconds(60)});
            ::setenv("LOCPATH", m_folder.path().c_str(), 1);
            std::setlocale(LC_ALL, "tr_TR.UTF-8");
        }
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        m_active = std::string(text) == "1,5";
    }
    ~TurkishLocale() {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
    }
    bool active() const { return m_active; }

private:
    testing_support::TemporaryDirectory m_folder;
    bool m_active = false;
};

} // namespace

TEST(DovuByteFormatter, byteCounts) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 B"},
        {-5, "0 B"},
        {999, "999 B"},
        {1000, "1.0 KB"},
        {1536, "1.5 KB"},
        {999'999, "1000.0 KB"},
        {1'500'000, "1.5 MB"},
        {1'500'000'000, "1.50 GB"},
        {999'999'999'999, "1000.00 GB"},
        {1'000'000'000'000, "1.00 TB"},
        {std::numeric_limits<std::int64_t>::max(), "9223372.04 TB"},
        {std::numeric_limits<std::int64_t>::min(), "0 B"},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(DovuByteFormatter::format(bytes), text);
    }
}

TEST(DovuByteFormatter, durations) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const std::pair<double, const char*> cases[] = {
        {0, "00:00"},        {59.5, "01:00"}, {3599.4, "59:59"},    {3599.5, "1:00:00"}, {-10, "00:00"},
        {90061, "25:01:01"}, {nan, "00:00"},  {-infinity, "00:00"}, {infinity, "00:00"}, {1e300, "277777777777:46:40"},
    };
    for (const auto& [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(DovuByteFormatter::formatDuration(seconds), text);
    }
}

TEST(DovuByteFormatter, rates) {
    const std::pair<double, const char*> cases[] = {
        {-1, "0 B/s"},
        {std::numeric_limits<double>::quiet_NaN(), "0 B/s"},
        {std::numeric_limits<double>::infinity(), "0 B/s"},
        {999.4, "999 B/s"},
        {999.5, "1000 B/s"},
        {1500, "1.5 KB/s"},
        {2'500'000, "2.5 MB/s"},
        {3e9, "3.00 GB/s"},
    };
    for (const auto& [rate, text] : cases) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(DovuByteFormatter::formatRate(rate), text);
    }
}

TEST(DovuByteFormatter, numbersIgnoreTheProcessLocale) {
    TurkishLocale locale;
    if (!locale.active()) {
        GTEST_SKIP() << "no Turkish locale could be installed or built";
    }
    EXPECT_EQ(DovuByteFormatter::format(1'500'000'000), "1.50 GB");
    EXPECT_EQ(DovuByteFormatter::formatRate(1500), "1.5 KB/s");
    EXPECT_EQ(DovuByteFormatter::format(1536), "1.5 KB");
}

TEST(DovuByteFormatter, savings) {
    EXPECT_DOUBLE_EQ(DovuByteFormatter::savingsPercent(200, 50), 75.0);
    EXPECT_DOUBLE_EQ(DovuByteFormatter::savingsPercent(0, 50), 0.0);
    EXPECT_DOUBLE_EQ(DovuByteFormatter::savingsPercent(-3, 50), 0.0);
    EXPECT_DOUBLE_EQ(DovuByteFormatter::savingsPercent(100, 150), -50.0);
    EXPECT_NEAR(DovuByteFormatter::savingsPercent(1, std::numeric_limits<std::int64_t>::min()), 9.223372036854776e20,
                1e6);
}

TEST(DovuByteFormatter, csvFields) {
    const std::pair<const char*, const char*> cases[] = {
        {"=SUM(A1)", "\"'=SUM(A1)\""},
        {"+1", "\"'+1\""},
        {"-2", "\"'-2\""},
        {"@x", "\"'@x\""},
        {"\tx", "\"'\tx\""},
        {"\rx", "\"'\rx\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"plain", "\"plain\""},
        {"a-b", "\"a-b\""},
        {"", "\"\""},
    };
    for (const auto& [field, quoted] : cases) {
        SCOPED_TRACE(field);
        EXPECT_EQ(DovuByteFormatter::csvSafeField(field), quoted);
    }
}
