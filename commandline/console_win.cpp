#include "commandline.h"

#include <windows.h>
#include <shellapi.h>

namespace CommandLine {

QStringList arguments(int, char *[])
{
    // The wide command line: argv holds the ANSI code page's reading of it.
    QStringList list;
    int count = 0;
    if (LPWSTR *words = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            list << QString::fromWCharArray(words[i]);
        LocalFree(words);
    }
    return list;
}

namespace {

// Both programs are window programs: Windows gives them no console. Output
// redirected to a file or pipe arrives through the standard handle; started
// from a console, they write into the console of the program that started
// them (whose prompt may already stand, as a console does not wait for a
// window program).
void write(DWORD which, const QString &text)
{
    HANDLE handle = GetStdHandle(which);
    HANDLE opened = nullptr;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
            return;
        opened = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (opened == INVALID_HANDLE_VALUE)
            return;
        handle = opened;
    }
    DWORD written = 0;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        // A console shows every character this way, whatever its code page.
        WriteConsoleW(handle, reinterpret_cast<const wchar_t *>(text.utf16()), DWORD(text.size()), &written, nullptr);
    } else {
        const QByteArray bytes = text.toUtf8();
        WriteFile(handle, bytes.constData(), DWORD(bytes.size()), &written, nullptr);
    }
    if (opened)
        CloseHandle(opened);
}

} // namespace

void writeOut(const QString &text)
{
    write(STD_OUTPUT_HANDLE, text);
}

void writeError(const QString &text)
{
    write(STD_ERROR_HANDLE, text);
}

} // namespace CommandLine
