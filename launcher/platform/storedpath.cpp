/*
 * Turns program paths into a form that survives a removable drive's change of letter or mount
 * point, and back into a path to start from. Both directions clean the paths lexically and compare
 * volumes through the System passed in. resolve() asks what stands at a path only after the volume
 * checks have passed, and resolveEach() runs it for each entry with the working directory's volume
 * remembered.
 */
#include "storedpath.h"

#include <QDir>
#include <QFileInfo>

namespace StoredPath {

namespace {
// Lexical only: resolving links would touch the volume.
QString clean(const QString &path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

QString joined(const QString &root, const QString &relative)
{
    return root.endsWith(QLatin1Char('/')) ? root + relative : root + QLatin1Char('/') + relative;
}

QString parentOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // A root folder keeps its slash: "/", "E:/".
    const bool isRoot = slash == 0 || (slash == 2 && path.at(1) == QLatin1Char(':'));
    // "E:/x.exe" has its last slash at index 2 and gives "E:/", while "E:/a/x.exe" gives "E:/a".
    return path.left(isRoot ? slash + 1 : slash);
}

// Whether `path` begins at the root of `volume`: not so a path rooted on
// whatever drive is current ("\x") or relative to a drive's current
// folder ("C:x"), which only Windows has.
bool beginsAtRoot(const QString &path, const Volumes::Volume &volume)
{
    return !volume.root.isEmpty() && comparisonKey(path).startsWith(comparisonKey(volume.root));
}

bool isUnreachable(Presence presence)
{
    return presence == Presence::Missing || presence == Presence::EmptyFolder;
}
} // namespace

Presence System::presenceOf(const QString &path)
{
    return quietly([&path] {
        const QFileInfo info(path);
        if (!info.exists())
            return Presence::Missing;
        if (!info.isDir())
            return Presence::File;
        // Hidden and system entries count as content, so a folder holding nothing else is still a
        // Folder and not an EmptyFolder.
        return QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
            ? Presence::EmptyFolder
            : Presence::Folder;
    });
}

QString forStorage(const QString &path, const QString &workingDirectory, const System &system)
{
    if (!QDir::isAbsolutePath(path) || !QDir::isAbsolutePath(workingDirectory))
        return path;
    const QString program = clean(path);
    const QString folder = clean(workingDirectory);
    const Volumes::Volume here = system.volumeOf(folder);
    const Volumes::Volume there = system.volumeOf(program);
    if (!here.removable || !beginsAtRoot(program, there) || there.key != here.key)
        return path;
    // From "E:/Start", the program "E:/Tools/X.exe" becomes "../Tools/X.exe", then gets the
    // platform's separators.
    return QDir::toNativeSeparators(QDir(folder).relativeFilePath(program));
}

Resolved resolve(const QString &stored, const QString &workingDirectory, const System &system)
{
    // The early returns for absolute paths hand this back, so the caller gets the stored text
    // itself and not its cleaned form.
    Resolved resolved{stored, QString()};
    if (stored.isEmpty() || !QDir::isAbsolutePath(workingDirectory))
        return resolved;
    const QString folder = clean(workingDirectory);
    if (QDir::isRelativePath(stored)) {
        resolved.path = QDir::toNativeSeparators(QDir::cleanPath(joined(folder, QDir::fromNativeSeparators(stored))));
        return resolved;
    }

    // The tables first: nothing is touched unless the launcher itself
    // lives on a removable drive, and never a volume that may hang.
    const QString program = clean(stored);
    const Volumes::Volume here = system.volumeOf(folder);
    if (!here.removable)
        return resolved;
    const Volumes::Volume there = system.volumeOf(program);
    if (!beginsAtRoot(program, there) || there.mayBeSlow || there.key == here.key)
        return resolved;
    // The folder is asked about, not the program: if the folder is there with other files in it,
    // the program alone is gone and no copy is looked for.
    if (!isUnreachable(system.presence(parentOf(program))))
        return resolved;

    const QString root = absentVolumeRoot(program, system);
    if (root.isEmpty() || !program.startsWith(root))
        return resolved;
    QString below = program.mid(root.size());
    // A root like "E:/" leaves no leading slash, but a mount point like "/media/STICK" does, and
    // joined() adds its own.
    while (below.startsWith(QLatin1Char('/')))
        below.remove(0, 1);
    if (below.isEmpty())
        return resolved;
    // With the launcher on "F:/", a stored "E:/Tools/X.exe" has the root "E:/", leaves
    // "Tools/X.exe" and is tried as "F:/Tools/X.exe".
    const QString candidate = joined(here.root, below);
    if (system.presence(candidate) != Presence::File)
        return resolved;
    resolved.path = QDir::toNativeSeparators(candidate);
    resolved.foundOn = QDir::toNativeSeparators(here.root);
    return resolved;
}

QVector<Resolved> resolveEach(const QStringList &stored, const QString &workingDirectory, const System &system)
{
    const QString folder = clean(workingDirectory);
    bool known = false;
    Volumes::Volume here;
    System once = system;
    // Asks `system`, not `once`, so it does not call itself. The references to locals hold because
    // `once` is used only within this function.
    once.volumeOf = [&](const QString &path) {
        // resolve() cleans the working directory the same way, so its question matches `folder`
        // exactly; the lookup waits until an absolute path first needs it.
        if (path != folder)
            return system.volumeOf(path);
        if (!known) {
            here = system.volumeOf(path);
            known = true;
        }
        return here;
    };
    QVector<Resolved> resolved;
    resolved.reserve(stored.size());
    for (const QString &path : stored)
        resolved << resolve(path, workingDirectory, once);
    return resolved;
}

bool samePath(const QString &a, const QString &b)
{
    return comparisonKey(a) == comparisonKey(b);
}

} // namespace StoredPath
