#include "desktopentry.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTextCodec>

namespace {
const QString MainGroup = QStringLiteral("Desktop Entry");

// "Name", "Name[de_DE@euro]": letters, digits and "-", then an optional
// locale in brackets.
bool isValidKey(const QString &key)
{
    auto isKeyChar = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
    };
    int i = 0;
    while (i < key.size() && isKeyChar(key.at(i)))
        ++i;
    if (i == 0)
        return false;
    if (i == key.size())
        return true;
    if (key.at(i) != QLatin1Char('[') || !key.endsWith(QLatin1Char(']')) || i + 2 >= key.size())
        return false;
    for (int j = i + 1; j < key.size() - 1; ++j) {
        const QChar c = key.at(j);
        if (!isKeyChar(c) && c != QLatin1Char('_') && c != QLatin1Char('.') && c != QLatin1Char('@'))
            return false;
    }
    return true;
}

QString quoted(const QString &fileName)
{
    return QStringLiteral("\u201E") + fileName + QStringLiteral("\u201C");
}

// The escapes a string value may hold: \s, \n, \t, \r and \\. Any other
// backslash is kept as written.
QString unescaped(const QString &value)
{
    QString result;
    result.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            result += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': result += QLatin1Char(' '); break;
        case 'n': result += QLatin1Char('\n'); break;
        case 't': result += QLatin1Char('\t'); break;
        case 'r': result += QLatin1Char('\r'); break;
        case '\\': result += QLatin1Char('\\'); break;
        default: result += c; result += next; break;
        }
    }
    return result;
}

// The keys to try for a localised value, best first, as the format lays
// down: lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang; the
// encoding part of the locale plays no role.
QStringList localeCandidates(const QString &locale)
{
    QString rest = locale;
    QString modifier;
    const int at = rest.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    const int dot = rest.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        rest.truncate(dot);
    QString country;
    const int underscore = rest.indexOf(QLatin1Char('_'));
    if (underscore >= 0) {
        country = rest.mid(underscore + 1);
        rest.truncate(underscore);
    }
    const QString &lang = rest;
    QStringList candidates;
    if (lang.isEmpty())
        return candidates;
    if (!country.isEmpty() && !modifier.isEmpty())
        candidates << lang + QLatin1Char('_') + country + QLatin1Char('@') + modifier;
    if (!country.isEmpty())
        candidates << lang + QLatin1Char('_') + country;
    if (!modifier.isEmpty())
        candidates << lang + QLatin1Char('@') + modifier;
    candidates << lang;
    return candidates;
}

// The file's text, or an empty string and `error` set.
QString readText(const QString &path, const QString &shownName, QString &error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("Der Desktop-Eintrag %1 existiert nicht.").arg(shownName);
        return QString();
    }
    // isFile() follows links; devices and pipes could be read forever.
    if (!info.isFile()) {
        error = QStringLiteral("Der Desktop-Eintrag %1 ist keine gewöhnliche Datei.").arg(shownName);
        return QString();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Der Desktop-Eintrag %1 kann nicht gelesen werden.").arg(shownName);
        return QString();
    }
    const QByteArray bytes = file.read(DesktopEntry::MaxFileSize + 1);
    if (bytes.size() > DesktopEntry::MaxFileSize) {
        error = QStringLiteral("Der Desktop-Eintrag %1 ist zu groß (mehr als %2 KiB).")
                    .arg(shownName, QString::number(DesktopEntry::MaxFileSize / 1024));
        return QString();
    }
    if (bytes.contains('\0')) {
        error = QStringLiteral("Der Desktop-Eintrag %1 ist beschädigt: er enthält Nullbytes.").arg(shownName);
        return QString();
    }
    QTextCodec::ConverterState state;
    QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0) {
        error = QStringLiteral("Der Desktop-Eintrag %1 ist beschädigt: er ist nicht in UTF-8 geschrieben.")
                    .arg(shownName);
        return QString();
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

bool readBoolean(const QHash<QString, QString> &keys, const QString &key, bool &value, QString &error,
                 const QString &shownName)
{
    const QString text = keys.value(key);
    if (text.isEmpty() || text == QLatin1String("false") || text == QLatin1String("0")) {
        value = false;
        return true;
    }
    if (text == QLatin1String("true") || text == QLatin1String("1")) {
        value = true;
        return true;
    }
    error = QStringLiteral("Der Desktop-Eintrag %1 ist beschädigt: %2 muss true oder false sein.")
                .arg(shownName, key);
    return false;
}
} // namespace

QString DesktopEntry::preferredLocale()
{
    // The first of these that is set decides, as for every program.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (value.isEmpty())
            continue;
        const bool german = value.startsWith(QLatin1String("de"))
            && (value.size() == 2 || QStringLiteral("_.@").contains(value.at(2)));
        return german ? value : QStringLiteral("de");
    }
    return QStringLiteral("de");
}

DesktopEntry DesktopEntry::read(const QString &path, const QString &locale)
{
    DesktopEntry entry;
    const QString shownName = quoted(QFileInfo(path).fileName());
    const QString text = readText(path, shownName, entry.m_error);
    if (!entry.m_error.isEmpty())
        return entry;

    auto damaged = [&entry, &shownName](int line, const QString &why) {
        entry.m_error = QStringLiteral("Der Desktop-Eintrag %1 ist beschädigt: Zeile %2 %3")
                            .arg(shownName, QString::number(line), why);
        return entry;
    };

    QHash<QString, QString> keys; // of the [Desktop Entry] group only
    QSet<QString> groups;
    QString group;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        int start = 0;
        while (start < line.size() && (line.at(start) == QLatin1Char(' ') || line.at(start) == QLatin1Char('\t')))
            ++start;
        if (start == line.size() || line.at(start) == QLatin1Char('#'))
            continue;
        line = line.mid(start);

        if (line.startsWith(QLatin1Char('['))) {
            const QString trimmed = line.trimmed();
            const QString name = trimmed.mid(1, trimmed.size() - 2);
            if (!trimmed.endsWith(QLatin1Char(']')) || name.isEmpty() || name.contains(QLatin1Char('['))
                || name.contains(QLatin1Char(']')))
                return damaged(lineNumber, QStringLiteral("ist kein gültiger Gruppenkopf."));
            for (const QChar c : name) {
                if (c.category() == QChar::Other_Control)
                    return damaged(lineNumber, QStringLiteral("ist kein gültiger Gruppenkopf."));
            }
            if (groups.isEmpty() && name != MainGroup)
                return damaged(lineNumber, QStringLiteral("muss die Gruppe [Desktop Entry] öffnen."));
            if (groups.contains(name))
                return damaged(lineNumber, QStringLiteral("öffnet die Gruppe [%1] ein zweites Mal.").arg(name));
            groups.insert(name);
            group = name;
            continue;
        }

        if (group.isEmpty())
            return damaged(lineNumber, QStringLiteral("steht vor der Gruppe [Desktop Entry]."));
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            return damaged(lineNumber, QStringLiteral("ist weder ein Gruppenkopf noch ein Schlüssel mit Wert."));
        QString key = line.left(equals);
        while (key.endsWith(QLatin1Char(' ')) || key.endsWith(QLatin1Char('\t')))
            key.chop(1);
        if (!isValidKey(key))
            return damaged(lineNumber, QStringLiteral("hat keinen gültigen Schlüsselnamen."));
        if (group != MainGroup)
            continue;
        int valueStart = equals + 1;
        while (valueStart < line.size()
               && (line.at(valueStart) == QLatin1Char(' ') || line.at(valueStart) == QLatin1Char('\t')))
            ++valueStart;
        if (keys.contains(key))
            return damaged(lineNumber, QStringLiteral("nennt den Schlüssel %1 ein zweites Mal.").arg(key));
        keys.insert(key, line.mid(valueStart));
    }

    if (groups.isEmpty()) {
        entry.m_error = QStringLiteral("Der Desktop-Eintrag %1 ist beschädigt: die Gruppe [Desktop Entry] fehlt.")
                            .arg(shownName);
        return entry;
    }
    for (const char *required : {"Type", "Name"}) {
        if (keys.value(QLatin1String(required)).isEmpty()) {
            entry.m_error = QStringLiteral("Der Desktop-Eintrag %1 ist beschädigt: der Schlüssel %2 fehlt.")
                                .arg(shownName, QLatin1String(required));
            return entry;
        }
    }
    if (!readBoolean(keys, QStringLiteral("Hidden"), entry.m_hidden, entry.m_error, shownName)
        || !readBoolean(keys, QStringLiteral("NoDisplay"), entry.m_noDisplay, entry.m_error, shownName)
        || !readBoolean(keys, QStringLiteral("Terminal"), entry.m_terminal, entry.m_error, shownName))
        return entry;

    entry.m_shownName = shownName;
    entry.m_type = unescaped(keys.value(QStringLiteral("Type")));
    entry.m_name = unescaped(keys.value(QStringLiteral("Name")));
    for (const QString &candidate : localeCandidates(locale)) {
        const QString localised = keys.value(QStringLiteral("Name[") + candidate + QLatin1Char(']'));
        if (!localised.isEmpty()) {
            entry.m_name = unescaped(localised);
            break;
        }
    }
    entry.m_exec = unescaped(keys.value(QStringLiteral("Exec")));
    entry.m_tryExec = unescaped(keys.value(QStringLiteral("TryExec")));
    entry.m_workingDirectory = unescaped(keys.value(QStringLiteral("Path")));
    entry.m_icon = unescaped(keys.value(QStringLiteral("Icon")));
    return entry;
}

QString DesktopEntry::refusal() const
{
    if (!m_error.isEmpty())
        return m_error;
    if (m_type != QLatin1String("Application"))
        return QStringLiteral("Der Desktop-Eintrag %1 beschreibt kein Programm (Type=%2); nur Einträge mit "
                              "Type=Application können hinzugefügt werden.")
            .arg(m_shownName, m_type);
    if (m_hidden)
        return QStringLiteral("Der Desktop-Eintrag %1 ist als gelöscht markiert (Hidden=true) und kann nicht "
                              "hinzugefügt werden.")
            .arg(m_shownName);
    if (m_noDisplay)
        return QStringLiteral("Der Desktop-Eintrag %1 soll in keinem Menü erscheinen (NoDisplay=true) und kann "
                              "nicht hinzugefügt werden.")
            .arg(m_shownName);
    if (m_exec.trimmed().isEmpty())
        return QStringLiteral("Der Desktop-Eintrag %1 nennt kein Programm (Exec fehlt).").arg(m_shownName);
    return QString();
}
