#ifndef DESKTOPENTRY_H
#define DESKTOPENTRY_H

#include <QString>
#include <QStringList>

// A desktop entry file (".desktop"), the way Linux desktops describe an
// installed program: the keys of its [Desktop Entry] group that the launcher
// needs, read by GLib's key-file reader as the desktop reads them (Linux
// only). Any file may be hand-edited or hostile, so reading never trusts it:
// a file that breaks the format comes back invalid with a German message
// that says what is wrong, and nothing of it is used.
class DesktopEntry
{
public:
    // Reads the file at `path`. Localised keys (Name[de]) are chosen for
    // `locale`, written lang_COUNTRY.ENCODING@MODIFIER with every part but
    // the language optional.
    static DesktopEntry read(const QString &path, const QString &locale = preferredLocale());
    // read(), for a file that a folder listing has just shown to be a
    // regular file (after links): it is not looked at again before it is
    // opened, and is still refused unread if it is none by then.
    static DesktopEntry readListed(const QString &path, const QString &locale);

    // The user's message locale when it is a German one (de_AT@euro), else
    // plain "de": the launcher speaks German whatever the desktop speaks.
    static QString preferredLocale();

    // Larger files are refused unread; real entries are a few KiB.
    static constexpr qint64 MaxFileSize = 256 * 1024;

    bool isValid() const { return m_error.isEmpty(); }
    // Why the file cannot be read as a desktop entry; empty when it can.
    QString error() const { return m_error; }
    // Why the launcher cannot take the entry as a program: a damaged file,
    // an entry that is not an application, hidden or not meant to be shown,
    // or one without a command. Empty when it can.
    QString refusal() const;

    QString type() const { return m_type; }
    // The Name for the locale it was read for, else the plain Name.
    QString name() const { return m_name; }
    QString exec() const { return m_exec; }
    QString tryExec() const { return m_tryExec; }
    // The Path key: the folder the program wants to run in.
    QString workingDirectory() const { return m_workingDirectory; }
    QString icon() const { return m_icon; }
    // The Categories key's values in their order, empty ones left out.
    QStringList categories() const { return m_categories; }
    bool terminal() const { return m_terminal; }
    bool hidden() const { return m_hidden; }
    bool noDisplay() const { return m_noDisplay; }

private:
    static DesktopEntry read(const QString &path, const QString &locale, bool lookFirst);

    // The file name in German quotes, for messages.
    QString m_shownName;
    QString m_error;
    QString m_type;
    QString m_name;
    QString m_exec;
    QString m_tryExec;
    QString m_workingDirectory;
    QString m_icon;
    QStringList m_categories;
    bool m_terminal = false;
    bool m_hidden = false;
    bool m_noDisplay = false;
};

#endif
