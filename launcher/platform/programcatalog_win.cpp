#include "programcatalog.h"

#include "catalogparts.h"
#include "programintake.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <iterator>
#include <string>

#include <qt_windows.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace ProgramCatalog {

namespace {
const QString TopGroup = QStringLiteral("Startmenü");

std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    QString folder;
    // Not created when missing: listing changes nothing.
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path)
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return folder;
}

// Asks the file's attributes, not its target: Qt would follow a shortcut.
bool isPlainFile(const QFileInfo &file)
{
    const DWORD attributes = GetFileAttributesW(native(file.filePath()).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Icon locations are often written with variables (%SystemRoot%\...).
QString expanded(const wchar_t *text)
{
    wchar_t buffer[MAX_PATH * 2] = {};
    const DWORD length = ExpandEnvironmentStringsW(text, buffer, DWORD(std::size(buffer)));
    const QString value = length > 0 && length <= std::size(buffer) ? QString::fromWCharArray(buffer)
                                                                    : QString::fromWCharArray(text);
    return QDir::fromNativeSeparators(value);
}

struct Shortcut
{
    bool readable = false;
    QString target;
    QString icon;
    int iconIndex = 0;
};

// What the shell reads from a shortcut file. Resolve() is never called: it
// would search the disks, or a share that does not answer, for a target
// that has moved.
Shortcut readShortcut(const QString &path)
{
    Shortcut shortcut;
    IShellLinkW *link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void **>(&link))))
        return shortcut;
    IPersistFile *file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)))) {
        if (SUCCEEDED(file->Load(native(path).c_str(), STGM_READ))) {
            shortcut.readable = true;
            wchar_t target[MAX_PATH] = {};
            // S_FALSE: no file target (a shell item, or a shortcut that
            // Windows Installer completes when it is started).
            if (link->GetPath(target, MAX_PATH, nullptr, 0) == S_OK && target[0])
                shortcut.target = QDir::fromNativeSeparators(QString::fromWCharArray(target));
            wchar_t icon[MAX_PATH] = {};
            int index = 0;
            if (SUCCEEDED(link->GetIconLocation(icon, MAX_PATH, &index)) && icon[0]) {
                shortcut.icon = expanded(icon);
                shortcut.iconIndex = index;
            }
        }
        file->Release();
    }
    link->Release();
    if (shortcut.icon.isEmpty()) {
        shortcut.icon = shortcut.target;
        shortcut.iconIndex = 0;
    }
    return shortcut;
}

struct Listed
{
    QString group;
    Program program;
    QString target;
};
} // namespace

QStringList systemFolders()
{
    QStringList folders;
    for (const QString &folder : {knownFolder(FOLDERID_Programs), knownFolder(FOLDERID_CommonPrograms)}) {
        if (!folder.isEmpty() && !folders.contains(folder, Qt::CaseInsensitive))
            folders << folder;
    }
    return folders;
}

Listing read(const QStringList &folders, Progress *progress, int maxFiles)
{
    // The shell's shortcut object needs COM on the thread that asks.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

    QSet<QString> seenPaths;             // below the folder, case-folded
    QHash<QString, QString> groupNames;  // case-folded -> as first seen
    QList<Listed> listed;
    CatalogParts::Budget budget;
    budget.files = maxFiles;
    for (const QString &folder : folders) {
        const QList<CatalogParts::FoundFile> files =
            CatalogParts::findFiles(folder, QStringLiteral(".lnk"), isPlainFile, budget);
        for (const CatalogParts::FoundFile &file : files) {
            const QString key = file.relativePath.toCaseFolded();
            if (seenPaths.contains(key))
                continue;
            seenPaths.insert(key);
            const Shortcut shortcut = readShortcut(file.path);
            if (progress)
                ++progress->read;
            if (!shortcut.readable)
                continue;

            const int slash = file.relativePath.indexOf(QLatin1Char('/'));
            const QString subfolder = slash < 0 ? TopGroup : file.relativePath.left(slash);
            const QString group = groupNames.value(subfolder.toCaseFolded(), subfolder);
            groupNames.insert(subfolder.toCaseFolded(), group);

            const QString name = ProgramIntake::entryName(QFileInfo(file.path).completeBaseName(), file.path);
            listed << Listed{group, Program{name, file.path, ProgramReach::Present, shortcut.icon, shortcut.iconIndex},
                             shortcut.target};
        }
    }
    if (SUCCEEDED(com))
        CoUninitialize();

    // Every target asked at once; a share gets its short wait once.
    QStringList targets;
    for (const Listed &item : qAsConst(listed)) {
        if (!item.target.isEmpty())
            targets << item.target;
    }
    VolumeProber prober;
    prober.request(targets);
    QHash<QString, QList<Program>> programs;
    for (Listed item : qAsConst(listed)) {
        if (!item.target.isEmpty())
            item.program.reach = prober.await(item.target).reach;
        programs[item.group] << item.program;
    }

    return Listing{CatalogParts::grouped(programs, TopGroup, CatalogParts::Pinned::First), budget.cut};
}

} // namespace ProgramCatalog
