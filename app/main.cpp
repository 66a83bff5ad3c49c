#include <cstdio>

int main() {
    std::puts("mivo: the app shell is not built yet");
    return 0;
}
