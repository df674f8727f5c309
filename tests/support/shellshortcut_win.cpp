/*
 * Builds a shortcut through the shell's COM link object and saves it through that object's file
 * interface. It returns false when a call fails, and the interfaces it got are released before it
 * returns.
 */
#include "shellshortcut.h"

#include <QDir>
#include <QFileInfo>

#include <string>

#include <qt_windows.h>
#include <objbase.h>
#include <shlobj.h>

namespace ShellShortcut {

namespace {
std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}
} // namespace

bool make(const QString &link, const QString &target, const QString &icon, int iconIndex)
{
    QDir().mkpath(QFileInfo(link).absolutePath());
    IShellLinkW *shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void **>(&shellLink))))
        return false;
    IPersistFile *file = nullptr;
    const bool saved = SUCCEEDED(shellLink->SetPath(native(target).c_str()))
        && (icon.isEmpty() || SUCCEEDED(shellLink->SetIconLocation(icon.toStdWString().c_str(), iconIndex)))
        && SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)))
        && SUCCEEDED(file->Save(native(link).c_str(), TRUE));
    // The && chain stops at the first failure, so file is still null when setting the path or icon
    // failed.
    if (file)
        file->Release();
    shellLink->Release();
    return saved;
}

} // namespace ShellShortcut
