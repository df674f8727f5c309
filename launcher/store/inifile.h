#ifndef INIFILE_H
#define INIFILE_H

#include "filenotices.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// One of the launcher's INI files, opened for one operation.
//
// Only a regular file (after links) is read or written: a folder, device or
// pipe in its place is never opened, since opening a pipe waits for ever and
// saving would replace a device node with a file. A link that leads nowhere
// counts as such a thing too, since saving would create its target wherever
// it points.
//
// A file that is valid UTF-8 is read as UTF-8, as a modern editor writes it;
// any other file is read as before. Writing keeps the escaped ASCII form the
// launcher has always written, so older readers still understand the files.
// A value typed by hand with single backslashes (C:\Tools\app.exe) is read
// as it stands, not as INI escapes.
class IniFile
{
public:
    enum class Access { Read, Write };

    IniFile(const QString &path, Access access);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    // False when something other than a regular file stands at the path (or,
    // when writing, at the lock file saving takes beside it). Then nothing is
    // read, every read yields nothing and commit() fails.
    bool isUsable() const { return m_usable; }
    const QString &path() const { return m_path; }

    bool contains(const QString &key) const;
    QVariant value(const QString &key) const;
    // The value as text; a hand-written value with commas, which the INI
    // rules read as a list, comes back with its parts joined by ", ".
    QString text(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);
    // Removes the key and everything below it.
    void remove(const QString &key);
    void clear();

    // The keys directly in `group`, in the launcher's order: keys of digits by
    // their numeric value ("1", "01" and "001" alike, ties in file order),
    // then every other key in the order of the file.
    QStringList orderedKeys(const QString &group) const;
    // The texts of orderedKeys(group), in that order.
    QStringList texts(const QString &group) const;
    // The values of orderedKeys(group), in that order.
    QVariantList values(const QString &group) const;
    // Makes `values` the whole group, at the keys of positions 1..N.
    void rewrite(const QString &group, const QVariantList &values);
    // Gives the values of `group` the keys of positions 1..N in the order of
    // orderedKeys(); nothing is dropped or overwritten. A group already in
    // that form is left as it is.
    void renumber(const QString &group);

    // Saves the changes and checks that they reached the file. On failure the
    // file is left as it was, the changes are undone in this process (so the
    // next reader sees what the file holds) and `failure` is queued as a
    // notice naming the file.
    bool commit(FileNotices::Kind failure = FileNotices::Kind::NotSaved);

private:
    QSettings &settings() const;
    // Keeps the value a key had before this object first changed it.
    void rememberBefore(const QString &key);
    void undoChanges();

    QString m_path;
    bool m_usable = false;
    QByteArray m_text; // the file as it was read, for the order of its keys
    std::unique_ptr<QSettings> m_reader;
    std::unique_ptr<QSettings> m_writer;
    QMap<QString, std::optional<QVariant>> m_before;
    QHash<QString, QString> m_typedByHand; // full key -> value as typed
};

#endif
