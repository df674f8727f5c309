#ifndef INIFILE_H
#define INIFILE_H

#include "filenotices.h"

#include <QByteArray>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <QVector>

class QFile;

#include <optional>
#include <utility>

// One of the launcher's INI files, opened for one operation: read whole,
// changed in memory, written whole.
//
// Only a regular file (after links) of at most MaxBytes is read or written:
// a folder, device or pipe in its place is never opened, since opening a pipe
// waits for ever and saving would replace a device node with a file; a link
// that leads nowhere counts as such a thing too. A larger file, or one that
// cannot be read (rights, a read error), is neither read nor ever replaced.
// Each of these is told to the user once (FileNotices).
//
// Reading: files with a UTF-16 byte-order mark are UTF-16; any other file
// is read line by line, each line as UTF-8 when it is valid UTF-8 (a
// byte-order mark at the start is allowed) and else byte by byte as Latin-1,
// as older launchers read such files. A file half in one and half in the
// other, as an older launcher's file that a newer one added a line to, so
// reads each line as it was meant. Lines end with LF, CR LF or CR; NUL and
// any other byte are text like the rest. A line whose first character that
// is no blank is ";" or "#" is a comment; "[name]" begins a section;
// "key=value" is a key; any other line is kept as it stands. Values, keys and
// section names are read as IniCodec says. Section names and keys count
// without regard to letter case; when a key appears twice the last value
// counts, at the place of the first.
//
// Writing: every line the operation did not change is written back byte for
// byte as it was read, with its own line end; a last line without one stays
// without. Changed and new lines are written in UTF-8 (in UTF-16 in a UTF-16
// file) with the file's first line end (new files: CR LF on Windows, LF
// elsewhere). The file is written whole to a temporary file that then
// replaces it, so a reader never sees half a file and a full disk leaves the
// old one. A writer first takes "<file>.lock", the lock older launchers take
// too, and reads the file under it; whoever holds it is waited for at most
// LockWaitMs, or not at all for Access::WriteIfFree, and then the change is
// refused.
//
// A change never builds on a file another program is still writing (an
// editor or a sync client writing it in place): the file read for a change
// must be whole, which here means unchanged for QuietMs, or for CutQuietMs
// when its last line has no line end (a writer stopped in the middle of a
// line). "Unchanged since" is the file's modification time when it has one
// to the millisecond (a time of whole seconds may be a FAT stick's two-second
// step and counts two seconds later; a time ahead of this computer's counts
// as now), and the file is read again every ReadAgainMs until it has stood
// still that long; a read that finds other bytes starts the count again. A
// file this launcher wrote itself and that still holds those bytes is whole
// at once. When the file is not whole after SettleLimitMs the change is
// refused (FileNotices::Kind::BeingWritten, silently for
// Access::WriteIfFree) and the file is left to its writer.
class IniFile
{
public:
    enum class Access { Read, Write, WriteIfFree };
    // What stood at the path when it was opened (or checked).
    enum class State { Missing, Readable, NotRegular, TooLarge, Unreadable };

    static constexpr qint64 MaxBytes = 1024 * 1024;
    static constexpr int LockWaitMs = 2000;
    static constexpr int QuietMs = 100;
    static constexpr int CutQuietMs = 1000;
    static constexpr int ReadAgainMs = 50;
    static constexpr int SettleLimitMs = 1500;

    IniFile(const QString &path, Access access);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    // What the file is, without reading it; a state that keeps it from being
    // read is told to the user as opening would tell it.
    static State check(const QString &path);
    // A symbolic link, or on Windows also a junction: what it points to may
    // lie anywhere and is never read through it.
    static bool isLink(const QFileInfo &info);

    State state() const { return m_state; }
    // Missing or read: what it holds (nothing, when missing) is known.
    bool isUsable() const { return m_state == State::Missing || m_state == State::Readable; }
    // Opened for writing and read under its lock: commit() may save.
    bool canWrite() const { return m_canWrite; }
    const QString &path() const { return m_path; }

    // Keys are "group/key".
    bool contains(const QString &key) const;
    QString text(const QString &key) const;
    void setValue(const QString &key, const QString &value);
    void remove(const QString &key);
    // Drops everything, comments and other sections included.
    void clear();

    // The keys directly in `group`, in the launcher's order: keys of digits by
    // their numeric value ("1", "01" and "001" alike, ties in file order),
    // then every other key in the order of the file; keys set by this
    // operation after those the file held.
    QStringList orderedKeys(const QString &group) const;
    // The names of the groups that hold keys, in the order of the file;
    // groups new to it after those.
    QStringList groups() const;
    // The texts of orderedKeys(group), in that order; at most `limit`.
    QStringList texts(const QString &group, int limit = -1) const;
    // Makes `values` the whole group, at the keys of positions 1..N.
    void rewrite(const QString &group, const QStringList &values);
    // Gives the values of `group` the keys of positions 1..N in the order of
    // orderedKeys(); nothing is dropped or overwritten. A group already in
    // that form is left as it is.
    void renumber(const QString &group);

    // Saves the changes; without any, nothing is written. Returns whether the
    // file holds them. On failure the file is left as it was and a notice
    // names it: `failure` for a file that could not be written; the busy lock,
    // the vanished folder or the size limit each with its own (none for a
    // busy lock under WriteIfFree).
    bool commit(FileNotices::Kind failure = FileNotices::Kind::NotSaved);

private:
    struct Line
    {
        QString text;    // as read, without its line end
        QByteArray raw;  // the bytes it was read from, without its line end
        QByteArray end;  // its line end as read; empty for a last line without one
        QString section; // folded name of the section it belongs to
        QString key;     // folded key of a key line, else empty
        int equals = -1; // where the "=" of a key line stands
    };
    struct Section
    {
        QString name;
        QStringList keys;          // the direct keys, as first listed
        QHash<QString, int> lines; // folded key -> the line that counts
        int appendAfter = -1;      // the line after which new keys go
    };

    void open(Access access);
    void read();
    // Reads the file until it is whole (see above); false when it is not
    // whole in time, or could not be read (the state says which).
    bool readWhole(QFile &file, QByteArray &bytes);
    void parse(const QByteArray &bytes);
    // A changed or new line in the file's encoding.
    QByteArray encoded(const QString &text) const;
    // The text of `name` in `group`, as text() gives it.
    QString textIn(const QString &group, const QString &name) const;
    // The change this operation made to the key, if any.
    const std::optional<QString> *changeOf(const QString &group, const QString &key) const;
    static QString fold(const QString &name);
    // "group/key" split at its first "/"; a key without one is in General.
    static std::pair<QString, QString> split(const QString &key);
    static QString id(const QString &group, const QString &key);
    // The line that gives the value of a key as the file holds it, or -1.
    int lineOf(const QString &group, const QString &key) const;
    bool hasChanges() const { return m_cleared || !m_changes.isEmpty(); }
    QByteArray composed() const;
    bool writeWhole(const QByteArray &bytes);

    QString m_path;
    Access m_access;
    State m_state = State::Missing;
    bool m_canWrite = false;
    // Why a write cannot be done, told at commit; none for the caller's own
    // failure kind, and none at all for a busy lock under WriteIfFree.
    std::optional<FileNotices::Kind> m_refusal;
    bool m_silentRefusal = false;
    std::optional<QLockFile> m_lock;

    QVector<Line> m_lines;
    QHash<QString, Section> m_sections;               // by folded name
    QHash<QString, std::optional<QString>> m_changes; // by id(); nothing for a removed key
    QHash<QString, QStringList> m_added;              // folded section -> keys new to it, in order
    QStringList m_addedSections;                      // names of sections new to the file, in order
    bool m_cleared = false;
    enum class Encoding { Lines, Utf16LE, Utf16BE };
    Encoding m_encoding = Encoding::Lines;
    QByteArray m_mark; // the byte-order mark the file begins with, if any
    QString m_lineEnd;
};

#endif
