#pragma once

#include "Platform/UI/Qt/Snapshot.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace dovu::test {

// Compares a render of `view` with tests/fixtures/design/<name>.png; DOVU_UPDATE_GOLDENS=1
// rewrites the stored image after a deliberate change (look at it before committing).
inline void expectMatchesGolden(const platform::ui::View& view, platform::Size size, const std::string& name) {
    const auto image = platform::ui::renderToImage(view, size, 2);
    const std::string path = std::string(DOVU_TEST_FIXTURES) + "/design/" + name + ".png";
    if (std::getenv("DOVU_UPDATE_GOLDENS") != nullptr) {
        ASSERT_TRUE(platform::ui::writePng(image, path));
    }
    const auto expected = platform::ui::readPng(path);
    ASSERT_TRUE(expected) << expected.error().message;
    ASSERT_EQ(image.width(), expected->width());
    ASSERT_EQ(image.height(), expected->height());
    int differing = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto a = image.pixel(x, y);
            const auto b = expected->pixel(x, y);
            for (const int shift : {0, 8, 16, 24}) {
                if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 16) {
                    ++differing;
                    break;
                }
            }
        }
    }
    // Antialiasing may move a few edge pixels; a changed word is already far more than this.
    EXPECT_LT(differing, image.width() * image.height() / 2000) << name << ": " << differing << " pixels differ";
}

} // namespace dovu::test
