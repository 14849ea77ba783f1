#include <cstdio>

int main() {
    std::puts("vesk sample");
    return 0;
}
