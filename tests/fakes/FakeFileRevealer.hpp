#pragma once

#include "Platform/Core/Desktop/FileRevealer.hpp"

#include <filesystem>
#include <vector>

namespace fakes {

// Records every file it is asked to show.
class FakeFileRevealer final : public platform::FileRevealer {
public:
    bool reveal(const std::filesystem::path& file) override {
        revealed.push_back(file);
        return true;
    }

    std::vector<std::filesystem::path> revealed;
};

} // namespace fakes
