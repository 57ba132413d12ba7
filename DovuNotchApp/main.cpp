#include <cstdio>

int main() {
    std::puts("DovuNotch");
    return 0;
}
