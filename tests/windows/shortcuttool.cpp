// Makes and reads Windows shortcuts through the shell's link interface
// (IShellLinkW, saved and loaded with IPersistFile), as Explorer does:
//   shortcuttool make LINK TARGET [START_IN]
//   shortcuttool show LINK      prints "target=<path>" and "startin=<folder>"
// Exit code 0 on success, 1 with the failing HRESULT on stderr, 2 on a wrong
// command line.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>

namespace {

// Returns the exit code along with printing, so callers can report and leave in one statement.
// Access denied, for example, prints as 0x80070005.
int fail(const char *what, HRESULT result)
{
    std::fprintf(stderr, "%s failed: 0x%08lx\n", what, static_cast<unsigned long>(result));
    return 1;
}

// The setters change only the object in memory and Save alone writes the file, so a refused target
// or folder leaves no new link behind. A null startIn leaves the working directory unset.
int make(IShellLinkW *link, IPersistFile *file, const wchar_t *path, const wchar_t *target,
         const wchar_t *startIn)
{
    HRESULT result = link->SetPath(target);
    if (FAILED(result))
        return fail("SetPath", result);
    if (startIn && FAILED(result = link->SetWorkingDirectory(startIn)))
        return fail("SetWorkingDirectory", result);
    if (FAILED(result = file->Save(path, TRUE)))
        return fail("Save", result);
    return 0;
}

int show(IShellLinkW *link, IPersistFile *file, const wchar_t *path)
{
    HRESULT result = file->Load(path, STGM_READ);
    if (FAILED(result))
        return fail("Load", result);
    // Zeroed because GetPath can return S_FALSE, which FAILED does not catch, when the link holds
    // no path; the target then prints as empty.
    wchar_t target[MAX_PATH] = {};
    wchar_t startIn[MAX_PATH] = {};
    if (FAILED(result = link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)))
        return fail("GetPath", result);
    if (FAILED(result = link->GetWorkingDirectory(startIn, MAX_PATH)))
        return fail("GetWorkingDirectory", result);
    std::wprintf(L"target=%ls\nstartin=%ls\n", target, startIn);
    std::fflush(stdout);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    // argc counts the program name too: "make LINK TARGET" gives 4, and START_IN makes it 5.
    const bool making = argc >= 4 && argc <= 5 && std::wcscmp(argv[1], L"make") == 0;
    const bool showing = argc == 3 && std::wcscmp(argv[1], L"show") == 0;
    if (!making && !showing) {
        std::fputs("usage: shortcuttool make LINK TARGET [START_IN] | show LINK\n", stderr);
        return 2;
    }

    HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Returns directly, since CoUninitialize may only follow a successful initialisation.
    if (FAILED(result))
        return fail("CoInitializeEx", result);
    int status = 1;
    IShellLinkW *link = nullptr;
    IPersistFile *file = nullptr;
    result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void **>(&link));
    if (FAILED(result)) {
        status = fail("CoCreateInstance(ShellLink)", result);
    } else if (FAILED(result = link->QueryInterface(IID_IPersistFile,
                                                     reinterpret_cast<void **>(&file)))) {
        status = fail("QueryInterface(IPersistFile)", result);
    } else {
        status = making ? make(link, file, argv[2], argv[3], argc == 5 ? argv[4] : nullptr)
                        : show(link, file, argv[2]);
    }
    // Both pointers start as null, so after a failure only what was obtained is released. This
    // must come before CoUninitialize, which may unload the library behind the objects.
    if (file)
        file->Release();
    if (link)
        link->Release();
    CoUninitialize();
    return status;
}
