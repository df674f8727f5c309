// The launch table of Windows: the shell runs what CreateProcess cannot, and
// whatever must be opened as a double click opens it.
#include "launchtable.h"

#include <QDir>
#include <QFileInfo>

#include <string>

#include <qt_windows.h>
#include <objbase.h>
#include <shellapi.h>

namespace LaunchTable {

Method methodFor(Role role, const QString &path)
{
    // Companions open as a double click would open them; the service starter
    // too, since only the shell honours the elevation its manifest asks for.
    if (role != Role::Program)
        return Method::Desktop;
    // Shortcuts need the shell to resolve them. Control panel items and
    // management consoles are no programs to CreateProcess: only the shell
    // runs them through control.exe and mmc.exe.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (namesShortcut(path) || suffix == QLatin1String("cpl") || suffix == QLatin1String("msc"))
        return Method::Desktop;
    return Method::Process;
}

QString serviceStarterName()
{
    return QStringLiteral("Virivuz.exe");
}

bool openWithDesktop(const QString &path, const QString &folder, bool quiet)
{
    // The shell may hand the file to an extension that needs COM on this
    // thread; Qt's window platform has usually set it up already.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
    // Without a folder of our own the started program would inherit the
    // launcher's working directory.
    const std::wstring directory = QDir::toNativeSeparators(folder).toStdWString();
    SHELLEXECUTEINFOW request = {};
    request.cbSize = sizeof(request);
    // Returns once the shell has decided, so that a refusal is known here:
    // a declined elevation prompt fails with ERROR_CANCELLED.
    request.fMask = SEE_MASK_NOASYNC | (quiet ? SEE_MASK_FLAG_NO_UI : 0);
    request.lpFile = file.c_str();
    request.lpDirectory = directory.c_str();
    request.nShow = SW_SHOWNORMAL;
    const bool opened = ShellExecuteExW(&request);
    if (SUCCEEDED(com))
        CoUninitialize();
    return opened;
}

} // namespace LaunchTable
