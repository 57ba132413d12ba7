#pragma once

#include "Platform/UI/Qt/Snapshot.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace platform::test {

// The share of pixels where some channel differs by more than `tolerance`; both images have the same size.
inline double differingShare(const ui::Bitmap& actual, const ui::Bitmap& expected, int tolerance) {
    const auto channel = [](std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const std::uint32_t a = actual.pixel(x, y);
            const std::uint32_t b = expected.pixel(x, y);
            for (const int shift : {0, 8, 16, 24}) {
                if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(actual.width()) * actual.height());
}

// Compares `image` with the PNG at `path`, allowing `toleratedShare` of its pixels to differ by more than a
// small per-channel step (font hinting and antialiasing move a few edge pixels). DOVU_UPDATE_GOLDENS=1
// rewrites the stored image after a deliberate change (look at it before committing).
inline void expectMatchesGoldenImage(const ui::Bitmap& image, const std::string& path, double toleratedShare) {
    if (std::getenv("DOVU_UPDATE_GOLDENS") != nullptr) {
        ASSERT_TRUE(ui::writePng(image, path));
    }
    const auto expected = ui::readPng(path);
    ASSERT_TRUE(expected) << expected.error().message;
    ASSERT_EQ(image.width(), expected->width());
    ASSERT_EQ(image.height(), expected->height());
    const double share = differingShare(image, *expected, 16);
    EXPECT_LT(share, toleratedShare) << path << ": " << share * image.width() * image.height() << " pixels differ";
}

} // namespace platform::test
