#include "Platform/Core/System/IdlePages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <numeric>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t tableLength = 1 << 17;

// Half a megabyte of the test program's constants, far more pages than anything near it reads.
constexpr auto table = [] {
    std::array<std::uint32_t, tableLength> values{};
    for (std::size_t index = 0; index < values.size(); ++index) {
        values[index] = static_cast<std::uint32_t>(index * 2654435761U);
    }
    return values;
}();

std::uint64_t sum(const std::array<std::uint32_t, tableLength>& values) {
    const volatile std::uint32_t* read = values.data();
    std::uint64_t total = 0;
    for (std::size_t index = 0; index < values.size(); ++index) {
        total += read[index];
    }
    return total;
}

// How many of the pages holding the table are mapped into the process now.
std::size_t residentPagesOfTable() {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(table.data()) / page;
    const auto last = (reinterpret_cast<std::uintptr_t>(table.data()) + sizeof table - 1) / page;
    std::vector<std::uint64_t> entries(last - first + 1);
    const int pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pagemap < 0) {
        return entries.size() + 1;
    }
    const auto bytes = static_cast<ssize_t>(entries.size() * sizeof(std::uint64_t));
    const bool read =
        ::pread(pagemap, entries.data(), bytes, static_cast<off_t>(first * sizeof(std::uint64_t))) == bytes;
    ::close(pagemap);
    if (!read) {
        return entries.size() + 1;
    }
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](std::uint64_t entry) { return (entry >> 63) != 0; }));
}

std::size_t pagesOfTable() {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return (reinterpret_cast<std::uintptr_t>(table.data()) + sizeof table - 1) / page -
           reinterpret_cast<std::uintptr_t>(table.data()) / page + 1;
}

TEST(IdlePages, constantsReadOnceLeaveTheResidentSetAndReadTheSameAfterwards) {
    const auto expected = sum(table);
    ASSERT_EQ(residentPagesOfTable(), pagesOfTable());

    platform::releaseIdlePages();

    EXPECT_LT(residentPagesOfTable(), pagesOfTable() / 4);
    EXPECT_EQ(sum(table), expected);
    EXPECT_EQ(residentPagesOfTable(), pagesOfTable());
}

int counter = 41;

TEST(IdlePages, whatTheProcessWroteStaysAsItWas) {
    std::vector<std::uint32_t> written(tableLength);
    std::iota(written.begin(), written.end(), 7U);
    auto kept = std::make_unique<std::uint64_t>(0xfeedfaceULL);
    {
        // Freed before the release, so the heap has free pages to give back.
        std::vector<std::uint32_t> freed(4 * tableLength, 1U);
        ++counter;
    }

    platform::releaseIdlePages();

    EXPECT_EQ(counter, 42);
    EXPECT_EQ(*kept, 0xfeedfaceULL);
    EXPECT_EQ(written.front(), 7U);
    EXPECT_EQ(written.back(), 7U + tableLength - 1);
    EXPECT_EQ(std::accumulate(written.begin(), written.end(), std::uint64_t{0}),
              tableLength * 7 + tableLength * (tableLength - 1) / 2);
}

} // namespace
