// Desktop entry point (the real window and loop arrive with the host).
#include <cstdio>

int main()
{
    std::puts("Zenith Run");
    return 0;
}
