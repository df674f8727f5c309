// A stand-in for a program the launcher starts under Wine. Each run appends
// one line "cwd=<working directory> args=<number of arguments>" to
// "<own path>.marker", so copies under other names (the program, its
// companion, a shortcut's target) each report for themselves.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t **)
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (length == 0 || length == MAX_PATH)
        return 1;
    wchar_t cwd[MAX_PATH];
    if (!GetCurrentDirectoryW(MAX_PATH, cwd))
        return 1;

    const std::wstring marker = std::wstring(self, length) + L".marker";
    FILE *file = _wfopen(marker.c_str(), L"a");
    if (!file)
        return 1;
    std::fwprintf(file, L"cwd=%ls args=%d\n", cwd, argc - 1);
    std::fclose(file);
    return 0;
}
