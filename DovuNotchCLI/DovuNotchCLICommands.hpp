#pragma once

#include "DovuNotchCLI/DovuNotchCLIContext.hpp"

#include <string_view>

namespace notch {

// Each command prints its result and returns the exit status.
struct DovuNotchCLICommands {
    static const std::string_view usage;

    static int version(const DovuNotchCLIContext& context);
    static int shelf(const DovuNotchCLIContext& context);
    static int send(const DovuNotchCLIContext& context);
    static int status(const DovuNotchCLIContext& context);
    static int agents(const DovuNotchCLIContext& context);
    static int doctor(const DovuNotchCLIContext& context);
};

} // namespace notch
