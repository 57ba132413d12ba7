#include "DovuNotchApp/App/DovuNotchMain.hpp"

int main(int argc, char** argv) {
    return notch::DovuNotchMain::main(argc, argv);
}
