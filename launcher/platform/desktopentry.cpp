// Desktop entries are read by GLib's key-file reader, the one GIO and the
// desktops read them with, so the launcher sees the same keys and values as
// the menu. What GLib lets pass but the launcher refuses is checked here on
// the bytes and lines it has read and on what it returns: files that are not
// plain UTF-8 text of a sane size, names given twice, key names outside the
// format, and entries that are no program.
#include "desktopentry.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <glib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char MainGroup[] = "Desktop Entry";

struct KeyFileFree {
    void operator()(GKeyFile *file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileFree>;

QString quoted(const QString &fileName)
{
    return QStringLiteral("\u201E") + fileName + QStringLiteral("\u201C");
}

// Takes a string GLib allocated.
QString fromGLib(gchar *text)
{
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

// Takes a list GLib allocated, ended by a null pointer.
QStringList fromGLib(gchar **list)
{
    QStringList result;
    for (gchar **item = list; item && *item; ++item)
        result << QString::fromUtf8(*item);
    g_strfreev(list);
    return result;
}

// The file's bytes. A pipe or a device is never opened; one put in the
// file's place between the look and the open is opened without waiting and
// refused unread.
QByteArray readBytes(const QString &path, const QString &shownName, QString &error)
{
    const QByteArray native = QFile::encodeName(path);
    auto refuse = [&error, &shownName](const QString &why) {
        error = QStringLiteral("Der Desktop-Eintrag %1 %2").arg(shownName, why);
        return QByteArray();
    };
    const QString notRegular = QStringLiteral("ist keine gewöhnliche Datei.");
    const QString unreadable = QStringLiteral("kann nicht gelesen werden.");
    const QString tooLarge = QStringLiteral("ist zu groß (mehr als %1 KiB).")
                                 .arg(QString::number(DesktopEntry::MaxFileSize / 1024));
    struct stat status;
    if (::stat(native.constData(), &status) != 0)
        return refuse(errno == ENOENT || errno == ENOTDIR ? QStringLiteral("existiert nicht.") : unreadable);
    if (!S_ISREG(status.st_mode))
        return refuse(notRegular);
    if (status.st_size > DesktopEntry::MaxFileSize)
        return refuse(tooLarge);
    const int descriptor = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return refuse(unreadable);
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return refuse(unreadable);
    }
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return refuse(notRegular);
    const QByteArray bytes = file.read(DesktopEntry::MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(unreadable);
    if (bytes.size() > DesktopEntry::MaxFileSize)
        return refuse(tooLarge);
    return bytes;
}

bool isKeyChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// "Name", "Name[de_DE@euro]": letters, digits and "-", then an optional
// locale in brackets. GLib also takes spaces and other letters.
bool isValidKey(const char *key, int size)
{
    int i = 0;
    while (i < size && isKeyChar(key[i]))
        ++i;
    if (i == 0)
        return false;
    if (i == size)
        return true;
    if (key[i] != '[' || key[size - 1] != ']' || i + 2 >= size)
        return false;
    for (int j = i + 1; j < size - 1; ++j) {
        const char c = key[j];
        if (!isKeyChar(c) && c != '_' && c != '.' && c != '@')
            return false;
    }
    return true;
}

// A piece of the text, compared without copying it.
struct Piece
{
    const char *data;
    int size;
    bool operator<(const Piece &other) const
    {
        const int common = qMin(size, other.size);
        const int order = std::memcmp(data, other.data, size_t(common));
        return order != 0 ? order < 0 : size < other.size;
    }
    bool operator==(const Piece &other) const
    {
        return size == other.size && std::memcmp(data, other.data, size_t(size)) == 0;
    }
};

// Where the "]" of a group head closes, when the line from `first` to `end`
// is one as GLib reads them: "[", a name, "]", then nothing but blanks (GLib
// has taken a CR off the end of the line). -1 for any other line.
int groupHeadClose(const char *text, int first, int end)
{
    if (text[first] != '[')
        return -1;
    if (end > first && text[end - 1] == '\r')
        --end;
    int close = first + 1;
    while (close < end && text[close] != ']')
        ++close;
    if (close >= end)
        return -1;
    for (int i = close + 1; i < end; ++i) {
        if (text[i] != ' ' && text[i] != '\t')
            return -1;
    }
    return close;
}

// What GLib lets pass but the launcher refuses, in the lines of `text` that
// GLib has read without fault, as the words that follow "Zeile N"; empty
// when nothing is. GLib joins a group opened twice into one and keeps only
// the last value of a key given twice, so only the lines show either. A
// line is what GLib takes it for: blanks before it do not count, "#" starts
// a comment, a group head is one (groupHeadClose), anything else is a key
// up to "=" without the blanks before that.
QString faultOfLines(const char *text, int size)
{
    std::vector<Piece> groups;
    std::vector<Piece> mainKeys;
    bool inMain = false;
    for (int begin = 0; begin < size;) {
        const char *newline = static_cast<const char *>(std::memchr(text + begin, '\n', size_t(size - begin)));
        const int end = newline ? int(newline - text) : size;
        int first = begin;
        while (first < end && g_ascii_isspace(text[first]))
            ++first;
        const int next = end + 1;
        if (first == end || text[first] == '#') {
            begin = next;
            continue;
        }
        const int close = groupHeadClose(text, first, end);
        if (close >= 0) {
            const Piece name{text + first + 1, close - first - 1};
            const Piece main{MainGroup, int(sizeof MainGroup) - 1};
            if (groups.empty() && !(name == main))
                return QStringLiteral("muss die Gruppe [Desktop Entry] öffnen.");
            if (std::find(groups.cbegin(), groups.cend(), name) != groups.cend())
                return QStringLiteral("öffnet die Gruppe [%1] ein zweites Mal.")
                    .arg(QString::fromUtf8(name.data, name.size));
            groups.push_back(name);
            inMain = name == main;
            begin = next;
            continue;
        }
        const char *equals = static_cast<const char *>(std::memchr(text + first, '=', size_t(end - first)));
        int keyEnd = equals ? int(equals - text) : end;
        while (keyEnd > first && g_ascii_isspace(text[keyEnd - 1]))
            --keyEnd;
        const Piece key{text + first, keyEnd - first};
        if (!isValidKey(key.data, key.size))
            return QStringLiteral("hat keinen gültigen Schlüsselnamen.");
        if (inMain)
            mainKeys.push_back(key);
        begin = next;
    }
    // A key given twice in the main group; of several, the first in
    // alphabetical order is named.
    std::unordered_set<std::string_view> seen;
    seen.reserve(mainKeys.size());
    const Piece *twice = nullptr;
    for (const Piece &key : mainKeys) {
        if (!seen.insert(std::string_view(key.data, size_t(key.size))).second && (!twice || key < *twice))
            twice = &key;
    }
    if (twice)
        return QStringLiteral("nennt den Schlüssel %1 ein zweites Mal.").arg(QString::fromUtf8(twice->data, twice->size));
    return QString();
}

// GLib's reading of the first `size` bytes of `text`, and what is wrong with
// them as the words that follow "Zeile N" (empty when nothing is). Whatever
// is wrong with some lines stays wrong with every longer run of them, so
// the first line at fault can be found by halving.
KeyFile readLines(const char *text, int size, const QByteArray &lastLine, QString &fault, bool checkLines)
{
    GError *error = nullptr;
    KeyFile file(g_key_file_new());
    // Every Name[..] is kept, not only those of the launcher's own locale.
    if (!g_key_file_load_from_data(file.get(), text, gsize(size), G_KEY_FILE_KEEP_TRANSLATIONS, &error)) {
        const int code = error->code;
        g_error_free(error);
        const QByteArray line = lastLine.trimmed();
        if (code == G_KEY_FILE_ERROR_GROUP_NOT_FOUND)
            fault = QStringLiteral("steht vor der Gruppe [Desktop Entry].");
        else if (code == G_KEY_FILE_ERROR_UNKNOWN_ENCODING)
            fault = QStringLiteral("nennt eine andere Kodierung als UTF-8.");
        else if (line.startsWith('['))
            fault = QStringLiteral("ist kein gültiger Gruppenkopf.");
        else if (line.contains('='))
            fault = QStringLiteral("hat keinen gültigen Schlüsselnamen.");
        else
            fault = QStringLiteral("ist weder ein Gruppenkopf noch ein Schlüssel mit Wert.");
        return nullptr;
    }
    fault = checkLines ? faultOfLines(text, size) : QString();
    return fault.isEmpty() ? std::move(file) : nullptr;
}

// The locale of a line "Key[locale]=..." (blanks allowed before "="), as
// a piece of `text`; empty for any other line, and for a key or locale
// outside the format, which GLib and faultOfLines() then see as written.
Piece lineLocale(const char *text, int first, int end)
{
    int i = first;
    while (i < end && isKeyChar(text[i]))
        ++i;
    if (i == first || i >= end || text[i] != '[')
        return Piece{nullptr, 0};
    const int open = i;
    ++i;
    while (i < end && (isKeyChar(text[i]) || text[i] == '_' || text[i] == '.' || text[i] == '@'))
        ++i;
    if (i == open + 1 || i >= end || text[i] != ']')
        return Piece{nullptr, 0};
    const int close = i;
    ++i;
    while (i < end && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i >= end || text[i] != '=')
        return Piece{nullptr, 0};
    return Piece{text + open + 1, close - open - 1};
}

// The text without the lines of translations into languages other than
// `locales`: entries carry their names, comments and keywords in dozens of
// languages, and GLib would store each one. No value the launcher reads
// changes, nor whether GLib takes the file: only lines inside a group go,
// and a line of that form is one GLib takes there.
QByteArray withoutOtherTranslations(const QByteArray &text, const QList<QByteArray> &locales)
{
    QByteArray kept;
    kept.reserve(text.size());
    const char *data = text.constData();
    const int size = text.size();
    bool inGroup = false;
    for (int begin = 0; begin < size;) {
        const char *newline = static_cast<const char *>(std::memchr(data + begin, '\n', size_t(size - begin)));
        const int end = newline ? int(newline - data) : size;
        const int next = newline ? end + 1 : size;
        int first = begin;
        while (first < end && g_ascii_isspace(data[first]))
            ++first;
        if (first < end && data[first] == '[')
            inGroup = true;
        const Piece locale = inGroup ? lineLocale(data, begin, end) : Piece{nullptr, 0};
        const bool other = locale.data
            && std::none_of(locales.cbegin(), locales.cend(), [&locale](const QByteArray &wanted) {
                   return Piece{wanted.constData(), wanted.size()} == locale;
               });
        if (!other)
            kept.append(data + begin, next - begin);
        begin = next;
    }
    return kept;
}

// Reads the file's lines into GLib's key file, or says in which line and
// why the format is broken. GLib is given the text without the translations
// into other languages than `locales`; the checks of the lines see it
// whole. The lines are looked at one by one only for a broken file.
KeyFile readKeyFile(const QByteArray &text, const QList<QByteArray> &locales, const QString &shownName,
                    QString &error)
{
    const QByteArray shorter = withoutOtherTranslations(text, locales);
    QString fault;
    KeyFile file =
        readLines(shorter.constData(), shorter.size(), shorter.mid(shorter.lastIndexOf('\n') + 1), fault, false);
    if (file) {
        fault = faultOfLines(text.constData(), text.size());
        if (fault.isEmpty())
            return file;
    }
    file = readLines(text.constData(), text.size(), text.mid(text.lastIndexOf('\n') + 1), fault, true);
    if (file)
        return file;
    const QList<QByteArray> lines = text.split('\n');
    const auto prefixSize = [&lines](int count) {
        int length = 0;
        for (int i = 0; i < count; ++i)
            length += lines.at(i).size() + 1;
        return length;
    };
    // The first `good` lines are fine, the first `bad` ones are not.
    int good = 0;
    int bad = lines.size();
    while (bad - good > 1) {
        const int middle = good + (bad - good) / 2;
        QString middleFault;
        if (readLines(text.constData(), qMin(prefixSize(middle), text.size()), lines.at(middle - 1), middleFault,
                      true)) {
            good = middle;
        } else {
            bad = middle;
            fault = middleFault;
        }
    }
    error = QStringLiteral("Der Desktop-Eintrag %1 ist beschädigt: Zeile %2 %3")
                .arg(shownName, QString::number(bad), fault);
    return nullptr;
}

// A string as GLib's desktop reading takes it: escapes undone; one GLib
// cannot undo is kept as written, as the menu keeps it.
QString stringValue(GKeyFile *file, const char *key)
{
    // Asking first spares GLib writing out a message for a missing key.
    if (!g_key_file_has_key(file, MainGroup, key, nullptr))
        return QString();
    return fromGLib(g_key_file_get_string(file, MainGroup, key, nullptr));
}

// The keys to try for a localised value, best first, as the format lays
// down: lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang; the
// encoding part of the locale plays no role. GLib's own choice
// (g_key_file_get_locale_string) puts lang@MODIFIER before lang_COUNTRY.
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
    // Nothing read before the fault is kept.
    auto damaged = [&shownName](const QString &why) {
        DesktopEntry refused;
        refused.m_error = QStringLiteral("Der Desktop-Eintrag %1 ist beschädigt: %2").arg(shownName, why);
        return refused;
    };
    QByteArray bytes = readBytes(path, shownName, entry.m_error);
    if (!entry.m_error.isEmpty())
        return entry;
    // GLib would end a line at a zero byte and drop the rest of it unseen.
    if (std::memchr(bytes.constData(), '\0', size_t(bytes.size())))
        return damaged(QStringLiteral("er enthält Nullbytes."));
    if (!g_utf8_validate(bytes.constData(), bytes.size(), nullptr))
        return damaged(QStringLiteral("er ist nicht in UTF-8 geschrieben."));
    // Editors on Windows start UTF-8 with a byte-order mark; GLib does not
    // expect one.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QStringList candidates = localeCandidates(locale);
    QList<QByteArray> locales;
    for (const QString &candidate : candidates)
        locales << candidate.toUtf8();
    const KeyFile file = readKeyFile(bytes, locales, shownName, entry.m_error);
    if (!file)
        return entry;

    if (!g_key_file_has_group(file.get(), MainGroup))
        return damaged(QStringLiteral("die Gruppe [Desktop Entry] fehlt."));
    for (const char *required : {"Type", "Name"}) {
        if (stringValue(file.get(), required).isEmpty())
            return damaged(QStringLiteral("der Schlüssel %1 fehlt.").arg(QLatin1String(required)));
    }
    const std::pair<const char *, bool *> flags[] = {
        {"Hidden", &entry.m_hidden}, {"NoDisplay", &entry.m_noDisplay}, {"Terminal", &entry.m_terminal}};
    for (const auto &flag : flags) {
        // A flag without a value is not set, as for the menu.
        if (stringValue(file.get(), flag.first).isEmpty())
            continue;
        GError *error = nullptr;
        *flag.second = g_key_file_get_boolean(file.get(), MainGroup, flag.first, &error);
        if (error) {
            g_error_free(error);
            return damaged(QStringLiteral("%1 muss true oder false sein.").arg(QLatin1String(flag.first)));
        }
    }

    entry.m_shownName = shownName;
    entry.m_type = stringValue(file.get(), "Type");
    entry.m_name = stringValue(file.get(), "Name");
    for (const QString &candidate : candidates) {
        const QString localised =
            stringValue(file.get(), (QStringLiteral("Name[") + candidate + QLatin1Char(']')).toUtf8().constData());
        if (!localised.isEmpty()) {
            entry.m_name = localised;
            break;
        }
    }
    entry.m_exec = stringValue(file.get(), "Exec");
    entry.m_tryExec = stringValue(file.get(), "TryExec");
    entry.m_workingDirectory = stringValue(file.get(), "Path");
    entry.m_icon = stringValue(file.get(), "Icon");
    // A list: ";" separates, "\;" is one within a value.
    if (g_key_file_has_key(file.get(), MainGroup, "Categories", nullptr)) {
        entry.m_categories =
            fromGLib(g_key_file_get_string_list(file.get(), MainGroup, "Categories", nullptr, nullptr));
        entry.m_categories.removeAll(QString());
    }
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
