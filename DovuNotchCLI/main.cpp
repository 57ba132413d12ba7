#include "DovuNotchCLI/DovuNotchCLI.hpp"
#include "Platform/Core/Preferences/UserDefaults.hpp"

int main(int argc, char** argv) {
    platform::UserDefaults::setStandardDomain("com.ruvazevu.orvonotch");
    return notch::DovuNotchCLI::main(argc, argv);
}
