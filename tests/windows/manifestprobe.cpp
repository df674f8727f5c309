// Linked with one program's compiled resources, this shows what Windows made
// of that program's manifest when it started the process. Prints
// "runlevel=<0 none|1 as invoker|2 highest available|3 administrator>
// uiaccess=<0|1> comctl32=<path of the common controls the loader bound>";
// exit code 1 when a question found no answer.
#include <windows.h>

#include <cstdio>

int main()
{
    // No handle and no flags: the process default context, built from the
    // program's own manifest.
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel = {};
    SIZE_T written = 0;
    if (!QueryActCtxW(0, nullptr, nullptr, RunlevelInformationInActivationContext, &runLevel,
                      sizeof runLevel, &written)) {
        std::printf("no run level: error %lu\n", GetLastError());
        return 1;
    }

    // The manifest's dependency decides where the loader takes comctl32 from:
    // version 6 lives in the side-by-side store, the old one in system32.
    wchar_t path[MAX_PATH];
    const HMODULE comctl = LoadLibraryW(L"comctl32.dll");
    if (!comctl || !GetModuleFileNameW(comctl, path, MAX_PATH)) {
        std::printf("no comctl32: error %lu\n", GetLastError());
        return 1;
    }

    std::printf("runlevel=%d uiaccess=%lu comctl32=%ls\n", static_cast<int>(runLevel.RunLevel),
                runLevel.UiAccess, path);
    std::fflush(stdout);
    return 0;
}
