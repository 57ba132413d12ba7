#pragma once

#include "Platform/Core/Desktop/Clipboard.hpp"

#include <string>
#include <vector>

namespace fakes {

// Keeps what was put on it; `writes` counts the calls.
class FakeClipboard final : public platform::Clipboard {
public:
    bool setFileUrls(const std::vector<std::string>& urls) override {
        ++writes;
        contents = urls;
        return true;
    }

    std::vector<std::string> contents;
    int writes = 0;
};

} // namespace fakes
