/*
 * Collects notices about file trouble from any thread and turns them into German text for the
 * user. add() queues a notice and wakes the listener, take() hands over what has gathered, and
 * message() words a single notice. One mutex guards the shared queue, the memory of what was
 * already told and the listener. Notices wait in the queue until taken, so those added before a
 * listener is set are not lost.
 */
#include "filenotices.h"

#include "inifile.h"
#include "inistore.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace FileNotices {

namespace {
struct Queue
{
    QMutex mutex;
    QList<Notice> notices;
    // Keys of notices told once. take() leaves them, so a notice already fetched is not queued
    // again.
    QSet<QString> toldOnce;
    std::function<void()> listener;
};

// A local static is built on first use, and C++ makes that safe when several threads arrive
// together.
Queue &queue()
{
    static Queue instance;
    return instance;
}

// True for lasting states that would be met again at each read, false for a failed action, where
// each new attempt deserves its own notice. There is no default label, so compilers that check
// switches can point out a kind not sorted here.
bool isToldOnce(Kind kind)
{
    switch (kind) {
    case Kind::NotRegular:
    case Kind::UnusableTabName:
    case Kind::TooLarge:
    case Kind::Unreadable:
    case Kind::TooManyTabs:
    case Kind::TooManyEntries:
    case Kind::DamagedSetting:
    // Told at the first start that is not counted, not at every one.
    case Kind::DamagedHistory:
    case Kind::HistoryNotSaved:
        return true;
    case Kind::NotSaved:
    case Kind::DefaultsNotKept:
    case Kind::Busy:
    case Kind::BeingWritten:
    case Kind::FolderGone:
    case Kind::TooLargeToSave:
    case Kind::BackupFailed:
        break;
    }
    return false;
}
} // namespace

// `count` is not part of the key: the same file reported with 34 and later with 36 tabs is told
// once, with 34. A repeat returns before the listener is called.
void add(Kind kind, const QString &subject, int count, const QString &detail)
{
    Queue &q = queue();
    QMutexLocker locker(&q.mutex);
    if (isToldOnce(kind)) {
        // Names and files count within one working directory.
        const QString key = QString::number(static_cast<int>(kind)) + QLatin1Char(':')
            + IniStore::workingDirectory() + QLatin1Char(':') + subject + QLatin1Char(':') + detail;
        if (q.toldOnce.contains(key))
            return;
        q.toldOnce.insert(key);
    }
    q.notices.append(Notice{kind, subject, count, detail});
    // Called under the lock, so a listener that is being removed is never
    // called afterwards.
    if (q.listener)
        q.listener();
}

QString message(const Notice &notice)
{
    // A tab name is no path, so a slash in it must be shown as it was written.
    const QString subject = notice.kind == Kind::UnusableTabName ? notice.subject
                                                                 : QDir::toNativeSeparators(notice.subject);
    QString text;
    switch (notice.kind) {
    case Kind::NotRegular:
        text = QStringLiteral("„%1“ ist keine gewöhnliche Datei und wird weder gelesen noch geschrieben.");
        break;
    case Kind::NotSaved:
        text = QStringLiteral("„%1“ konnte nicht gespeichert werden; die Änderung ist verworfen.");
        break;
    case Kind::DefaultsNotKept:
        text = QStringLiteral("„%1“ konnte nicht gespeichert werden. Die zwölf Standard-Tabs werden "
                              "angezeigt, können aber nicht behalten werden.");
        break;
    case Kind::UnusableTabName:
        text = QStringLiteral("Der Tab „%1“ aus main.ini hat einen Namen, der nicht als Dateiname "
                              "taugt. Er wird ohne Einträge angezeigt und nie gespeichert.");
        break;
    case Kind::Busy:
        text = QStringLiteral("„%1“ wird gerade von einem anderen Zerivurad gespeichert; die Änderung ist "
                              "verworfen.");
        break;
    case Kind::BeingWritten:
        text = QStringLiteral("„%1“ wird gerade von einem anderen Programm geschrieben; die Änderung ist "
                              "verworfen. Versuchen Sie es gleich noch einmal.");
        break;
    case Kind::FolderGone:
        text = QStringLiteral("Der Arbeitsordner „%1“ ist nicht mehr da; die Änderung ist verworfen. Der "
                              "Ordner wird nicht neu angelegt.");
        break;
    case Kind::TooLarge:
        text = QStringLiteral("„%1“ ist größer als %2 und wird weder gelesen noch verändert.");
        break;
    case Kind::TooLargeToSave:
        text = QStringLiteral("„%1“ würde mit dieser Änderung größer als %2; die Änderung ist verworfen.");
        break;
    case Kind::Unreadable:
        text = QStringLiteral("„%1“ kann nicht gelesen werden (keine Leserechte oder ein Lesefehler) und "
                              "wird nicht verändert.");
        break;
    case Kind::TooManyTabs:
        text = QStringLiteral("„%1“ nennt %3 Tabs; angezeigt werden nur die ersten %4. Die übrigen %5 "
                              "bleiben unverändert in der Datei.");
        break;
    case Kind::TooManyEntries:
        text = QStringLiteral("„%1“ enthält %3 Einträge; angezeigt werden nur die ersten %4. Die übrigen %5 "
                              "bleiben unverändert in der Datei.");
        break;
    // Returns early because "%2" is the setting's name here, not the size limit filled in below.
    // The two-argument arg() replaces both markers in one pass, so a "%2" within the path stays as
    // it is.
    case Kind::DamagedSetting:
        return QStringLiteral("In „%1“ ist der Wert von „%2“ unter [Einstellungen] unbrauchbar; bis die "
                              "Einstellungen gespeichert werden, gilt die Voreinstellung.")
            .arg(subject, notice.detail);
    case Kind::DamagedHistory:
        text = QStringLiteral("„%1“ enthält Werte, die sich nicht lesen lassen. Die Suche ordnet ohne sie; beim "
                              "nächsten Start eines Programms fallen sie weg.");
        break;
    case Kind::HistoryNotSaved:
        text = QStringLiteral("„%1“ kann nicht gespeichert werden. Starts werden nicht gezählt, solange das so "
                              "bleibt; die Suche ordnet nach dem bisherigen Verlauf.");
        break;
    // The promise that nothing was deleted holds only if callers stop when Backups::create() or
    // keepAside() returns an empty string.
    case Kind::BackupFailed:
        text = QStringLiteral("Die Sicherung nach „Sicherungen“ ist fehlgeschlagen (bei „%1“). Es wurde nichts "
                              "gelöscht.");
        break;
    }
    const int shown = notice.kind == Kind::TooManyTabs ? IniStore::MaxTabs : IniStore::MaxEntriesPerTab;
    // Each text uses the numbers it needs; arg() fills the lowest markers first.
    text.replace(QLatin1String("%2"), QStringLiteral("%1 MiB").arg(IniFile::MaxBytes / (1024 * 1024)));
    // Expects a count above the limit: were that 30, a count of 34 would give 4 left over.
    if (notice.kind == Kind::TooManyTabs || notice.kind == Kind::TooManyEntries) {
        text.replace(QLatin1String("%3"), QString::number(notice.count));
        text.replace(QLatin1String("%4"), QString::number(shown));
        text.replace(QLatin1String("%5"), QString::number(notice.count - shown));
    }
    // The subject goes in last, so a file called "a%3.ini" keeps its name instead of having a
    // number put into it.
    return text.arg(subject);
}

// Swapping under the lock empties the queue in one step, so a notice goes to one caller only, in
// the order added.
QList<Notice> take()
{
    Queue &q = queue();
    QMutexLocker locker(&q.mutex);
    QList<Notice> taken;
    taken.swap(q.notices);
    return taken;
}

// Replaces the former listener; an empty function turns the calls off. Waits for a call in
// progress, and does not announce notices already queued.
void setListener(std::function<void()> listener)
{
    Queue &q = queue();
    QMutexLocker locker(&q.mutex);
    q.listener = std::move(listener);
}

} // namespace FileNotices
