// Prints the title of the window Windows holds in the foreground, as the
// system itself sees it (not where X puts the keyboard): "title=<text>".
#include <windows.h>

#include <cstdio>

int wmain()
{
    const HWND window = GetForegroundWindow();
    wchar_t title[256] = {};
    if (window)
        GetWindowTextW(window, title, 255);
    std::printf("title=%ls\n", title);
    return 0;
}
