#pragma once

#include "Platform/UI/Qt/Snapshot.hpp"
#include "support/GoldenImage.hpp"

#include <string>

namespace dovu::test {

// Compares a render of `view` with tests/fixtures/design/<name>.png; DOVU_UPDATE_GOLDENS=1
// rewrites the stored image after a deliberate change (look at it before committing).
inline void expectMatchesGolden(const platform::ui::View& view, platform::Size size, const std::string& name) {
    // Antialiasing may move a few edge pixels; a changed word is already far more than this.
    platform::test::expectMatchesGoldenImage(platform::ui::renderToImage(view, size, 2),
                                             std::string(DOVU_TEST_FIXTURES) + "/design/" + name + ".png", 0.0005);
}

} // namespace dovu::test
