// Another program holding Ctrl+Alt+Space, the tests' stand-in for one that
// got there first:
//   keyholder plain|numlock|capslock|all
// Windows registers a key whatever the locks, so the mode only has to be
// known. Prints "held" (or "refused" and the error, and ends) and keeps the
// key until its standard input closes.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "plain";
    if (std::strcmp(mode, "plain") != 0 && std::strcmp(mode, "numlock") != 0 && std::strcmp(mode, "capslock") != 0
        && std::strcmp(mode, "all") != 0)
        return 2;
    if (!RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, VK_SPACE)) {
        std::printf("refused %lu\n", GetLastError());
        std::fflush(stdout);
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    UnregisterHotKey(nullptr, 1);
    return 0;
}
