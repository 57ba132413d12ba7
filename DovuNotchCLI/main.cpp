#include <cstdio>

int main() {
    std::puts("orvonotch-cli");
    return 0;
}
