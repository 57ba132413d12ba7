#pragma once

#include <fstream>
#include <string>

namespace testing_support {

// Whether a file whose path holds `name` is mapped into this process.
inline bool isMapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace testing_support
