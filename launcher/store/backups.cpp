#include "backups.h"

#include "filenotices.h"
#include "inifile.h"
#include "inistore.h"
#include "tabnames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThreadPool>

#include <algorithm>

namespace Backups {

namespace {
const QString RootName = QStringLiteral("Sicherungen");
const QString DescriptionName = QStringLiteral("Sicherung.txt");
const QString MainIniName = QStringLiteral("main.ini");
const QString StampFormat = QStringLiteral("yyyy-MM-dd HH-mm-ss");
const QString ReasonKey = QStringLiteral("Sicherung/Anlass");
const QString TabsGroup = QStringLiteral("Tabs");
const QString FilesGroup = QStringLiteral("Dateien");
constexpr qint64 CopyBlock = 64 * 1024;

// A dated folder's name: its stamp (which sorts as its time does), and its
// number within that second.
struct FolderName
{
    QString stamp;
    int number = 1;
    QDateTime time() const { return QDateTime::fromString(stamp, StampFormat); }
};

// The name's parts when it is written as a dated folder's; whether its
// stamp is a time there was is left to time().
std::optional<FolderName> splitName(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2} \\d{2}-\\d{2}-\\d{2})(?: \\(([1-9]\\d{0,3})\\))?$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return FolderName{match.captured(1), match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()};
}

std::optional<FolderName> parseName(const QString &name)
{
    std::optional<FolderName> parts = splitName(name);
    if (parts && !parts->time().isValid())
        return std::nullopt;
    return parts;
}

bool newerFirst(const std::pair<FolderName, QString> &a, const std::pair<FolderName, QString> &b)
{
    if (a.first.stamp != b.first.stamp)
        return a.first.stamp > b.first.stamp;
    return a.first.number > b.first.number;
}

// "Sicherungen" as a real folder of the working directory: made when
// missing; empty when something else stands there.
QString usableRoot(bool make)
{
    const QString root = rootFolder();
    const QFileInfo info(root);
    if (IniFile::isLink(info) || (info.exists() && !info.isDir()))
        return QString();
    if (!info.exists() && (!make || !QDir(IniStore::workingDirectory()).mkdir(RootName)))
        return QString();
    // However it came to be, it must lie in the working directory itself.
    const QString inside = QFileInfo(IniStore::workingDirectory()).canonicalFilePath();
    if (inside.isEmpty() || QFileInfo(root).canonicalFilePath() != inside + QLatin1Char('/') + RootName)
        return QString();
    return root;
}

// The names written as backup folders', by age, newest first. Only the
// names are read: whether each is a real folder, and its time one there
// was, is for the one who uses it to look at.
QList<std::pair<FolderName, QString>> datedFolders(const QString &root)
{
    QList<std::pair<FolderName, QString>> folders;
    QDirIterator names(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden | QDir::System);
    while (names.hasNext()) {
        const QString path = names.next();
        if (const std::optional<FolderName> name = splitName(names.fileName()))
            folders.append({*name, path});
    }
    std::sort(folders.begin(), folders.end(), newerFirst);
    return folders;
}

// A new dated folder for now, or empty when none can be made. Within one
// second it follows every folder there is, so it is the newest, also when
// an older one of that second has been pruned.
QString makeDatedFolder(const QString &root)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = now.toString(StampFormat);
    int number = 1;
    const QStringList names = QDir(root).entryList({stamp + QLatin1Char('*')},
                                                   QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                                   QDir::NoSort);
    for (const QString &name : names) {
        const std::optional<FolderName> taken = splitName(name);
        if (taken && taken->stamp == stamp)
            number = qMax(number, taken->number + 1);
    }
    const QString name = number == 1 ? stamp : QStringLiteral("%1 (%2)").arg(stamp).arg(number);
    QDir dir(root);
    return number < 10000 && dir.mkdir(name) ? dir.filePath(name) : QString();
}

// Removes a backup folder: its regular files, then the folder if that
// left it empty. Anything else in it stays, and so does the folder; a link
// in the folder's place is not followed.
void removeFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (IniFile::isLink(info) || !info.isDir())
        return;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (entry.isFile() && !IniFile::isLink(entry))
            QFile::remove(entry.absoluteFilePath());
    }
    QDir().rmdir(folder);
}

struct Holds
{
    QMutex mutex;
    QHash<QString, int> counts;
};

Holds &holds()
{
    static Holds instance;
    return instance;
}

bool isHeld(const QString &folder)
{
    Holds &h = holds();
    const QMutexLocker locker(&h.mutex);
    return h.counts.value(folder) > 0;
}

void prune(const QString &root)
{
    const QList<std::pair<FolderName, QString>> folders = datedFolders(root);
    for (int i = Kept; i < folders.size(); ++i) {
        if (folders.at(i).first.time().isValid() && !isHeld(folders.at(i).second))
            removeFolder(folders.at(i).second);
    }
}

// The rotations, one after the other, on a thread of their own.
QThreadPool &rotations()
{
    static QThreadPool pool;
    static const bool once = [] {
        pool.setMaxThreadCount(1);
        return true;
    }();
    Q_UNUSED(once)
    return pool;
}

// Copies a regular file to `target`, which is created anew; on failure
// nothing stays at `target`. With `maxBytes`, a file that is or grows
// larger fails.
bool copyRegular(const QString &source, const QString &target, qint64 maxBytes = -1)
{
    const QFileInfo info(source);
    if (!info.isFile() || (maxBytes >= 0 && info.size() > maxBytes))
        return false;
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Unbuffered, so a full disk shows at the write that meets it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return false;
    bool whole = true;
    qint64 written = 0;
    while (whole) {
        const QByteArray block = in.read(CopyBlock);
        if (block.isEmpty()) {
            whole = in.error() == QFileDevice::NoError;
            break;
        }
        written += block.size();
        whole = (maxBytes < 0 || written <= maxBytes) && out.write(block) == block.size();
    }
    out.close();
    whole = whole && out.error() == QFileDevice::NoError;
    if (!whole)
        out.remove();
    return whole;
}

// A file that a deletion takes and a backup holds: a regular file (or a
// link to one) directly in the working directory.
bool isWorkingFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.absoluteDir() == QDir(IniStore::workingDirectory());
}

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}
} // namespace

QString rootFolder()
{
    return IniStore::workingDirectory() + QLatin1Char('/') + RootName;
}

QString create(const QString &reason, const QList<Tab> &tabs, const QStringList &otherFiles)
{
    const QString root = usableRoot(true);
    const QString folder = root.isEmpty() ? QString() : makeDatedFolder(root);
    if (folder.isEmpty()) {
        FileNotices::add(FileNotices::Kind::BackupFailed, rootFolder());
        return QString();
    }
    QStringList copied;
    const auto copy = [&](const QString &path) {
        const QString name = QFileInfo(path).fileName();
        if (copied.contains(name) || !isWorkingFile(path))
            return true; // nothing there, or already in
        if (!copyRegular(path, folder + QLatin1Char('/') + name)) {
            FileNotices::add(FileNotices::Kind::BackupFailed, path);
            return false;
        }
        copied << name;
        return true;
    };
    bool whole = copy(IniStore::mainIniPath());
    QStringList names;
    QStringList files;
    for (const Tab &tab : tabs) {
        whole = whole && copy(tab.file);
        names << tab.name;
        files << (tab.file.isEmpty() || !copied.contains(QFileInfo(tab.file).fileName())
                      ? QString()
                      : QFileInfo(tab.file).fileName());
    }
    for (const QString &file : otherFiles)
        whole = whole && copy(file);
    if (whole) {
        IniFile description(folder + QLatin1Char('/') + DescriptionName, IniFile::Access::Write);
        description.setValue(ReasonKey, reason);
        description.rewrite(TabsGroup, names);
        description.rewrite(FilesGroup, files);
        whole = description.commit(FileNotices::Kind::BackupFailed);
    }
    if (!whole) {
        removeFolder(folder);
        return QString();
    }
    rotations().start([root] { prune(root); });
    return folder;
}

std::optional<Backup> read(const QString &folder)
{
    const QFileInfo info(folder);
    const std::optional<FolderName> name = parseName(info.fileName());
    if (!name || IniFile::isLink(info) || !info.isDir())
        return std::nullopt;
    const QString descriptionPath = folder + QLatin1Char('/') + DescriptionName;
    if (IniFile::isLink(QFileInfo(descriptionPath)))
        return std::nullopt;
    const IniFile description(descriptionPath, IniFile::Access::Read);
    if (description.state() != IniFile::State::Readable)
        return std::nullopt;
    Backup backup{info.absoluteFilePath(), name->time(), description.text(ReasonKey), {}};
    const QStringList names = description.texts(TabsGroup);
    const QStringList files = description.texts(FilesGroup);
    for (int i = 0; i < names.size(); ++i) {
        const QString file = files.value(i);
        if (TabNames::isUsableAsFileName(names.at(i)) && (file.isEmpty() || isPlainFileName(file)))
            backup.tabs << Tab{names.at(i), file};
    }
    return backup;
}

QList<Backup> list()
{
    QList<Backup> backups;
    const QString root = usableRoot(false);
    if (root.isEmpty())
        return backups;
    const QList<std::pair<FolderName, QString>> folders = datedFolders(root);
    for (int i = 0; i < folders.size() && i < MaxLookedAt && backups.size() < Kept; ++i) {
        if (const std::optional<Backup> backup = read(folders.at(i).second))
            backups << *backup;
    }
    return backups;
}

QString mainIniCopy(const QString &folder)
{
    return folder + QLatin1Char('/') + MainIniName;
}

QString copyIn(const QString &folder, const QString &name)
{
    if (!isPlainFileName(name))
        return QString();
    const QString path = folder + QLatin1Char('/') + name;
    const QFileInfo info(path);
    return info.isFile() && !IniFile::isLink(info) ? path : QString();
}

QStringList tabFileCopies(const QString &folder)
{
    QStringList names;
    const QFileInfoList entries = QDir(folder).entryInfoList({QStringLiteral("*.ini")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (!IniFile::isLink(entry) && entry.fileName().compare(MainIniName, Qt::CaseInsensitive) != 0)
            names << entry.fileName();
    }
    return names;
}

bool copyBack(const QString &copy, const QString &target)
{
    const QFileInfo source(copy);
    if (source.isFile() && !IniFile::isLink(source) && source.size() > IniFile::MaxBytes) {
        FileNotices::add(FileNotices::Kind::TooLarge, copy);
        return false;
    }
    if (!source.isFile() || IniFile::isLink(source) || !copyRegular(copy, target, IniFile::MaxBytes)) {
        FileNotices::add(FileNotices::Kind::NotSaved, target);
        return false;
    }
    return true;
}

QString keepAside(const QString &file)
{
    const QFileInfo info(file);
    const QString root = usableRoot(true);
    if (root.isEmpty() || IniFile::isLink(info) || !info.isFile() || info.absoluteDir() != QDir(IniStore::workingDirectory())) {
        FileNotices::add(FileNotices::Kind::BackupFailed, root.isEmpty() ? rootFolder() : file);
        return QString();
    }
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // A rename neither replaces a file of that name nor follows a link there.
    for (int number = 1; number < 10000; ++number) {
        const QString name = number == 1 ? info.fileName() : QStringLiteral("%1 (%2)%3").arg(base).arg(number).arg(suffix);
        const QString target = root + QLatin1Char('/') + name;
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        if (QFile::rename(info.absoluteFilePath(), target))
            return target;
        break;
    }
    FileNotices::add(FileNotices::Kind::BackupFailed, file);
    return QString();
}

void hold(const QString &folder)
{
    Holds &h = holds();
    const QMutexLocker locker(&h.mutex);
    ++h.counts[folder];
}

void release(const QString &folder)
{
    Holds &h = holds();
    const QMutexLocker locker(&h.mutex);
    if (--h.counts[folder] <= 0)
        h.counts.remove(folder);
}

void waitForRotation()
{
    rotations().waitForDone();
}

} // namespace Backups
