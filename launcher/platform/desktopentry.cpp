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

struct LocaleKeys
{
    QString locale;
    QList<QByteArray> locales;
    QList<QByteArray> nameKeys;
    bool known = false;
};

// What reading an entry needs besides the entry itself, kept per thread
// so that listing many entries does not allocate it anew for each one.
struct Scratch
{
    // The file as read; one byte more than allowed, to see a larger one.
    std::unique_ptr<char[]> bytes{new char[DesktopEntry::MaxFileSize + 1]};
    // The lines GLib is given.
    std::string kept;
    std::vector<Piece> groups;
    std::vector<Piece> mainKeys;
    LocaleKeys localeKeys;
};

Scratch &scratch()
{
    thread_local Scratch own;
    return own;
}

struct Descriptor
{
    int number;
    ~Descriptor() { ::close(number); }
};

// The file's bytes, in `scratch`. A pipe or a device is never opened when
// `lookFirst` (without, the caller has looked); one put in the file's place
// between the look and the open is opened without waiting and refused
// unread.
QByteArray readBytes(const QString &path, const QString &shownName, QString &error, Scratch &scratch,
                     bool lookFirst)
{
    const QByteArray native = QFile::encodeName(path);
    auto refuse = [&error, &shownName](const QString &why) {
        error = QStringLiteral("Der Desktop-Eintrag %1 %2").arg(shownName, why);
        return QByteArray();
    };
    const auto notRegular = [] { return QStringLiteral("ist keine gewöhnliche Datei."); };
    const auto unreadable = [] { return QStringLiteral("kann nicht gelesen werden."); };
    const auto tooLarge = [] {
        return QStringLiteral("ist zu groß (mehr als %1 KiB).").arg(QString::number(DesktopEntry::MaxFileSize / 1024));
    };
    const auto missingOr = [](const QString &otherwise) {
        return errno == ENOENT || errno == ENOTDIR ? QStringLiteral("existiert nicht.") : otherwise;
    };
    struct stat status;
    if (lookFirst) {
        if (::stat(native.constData(), &status) != 0)
            return refuse(missingOr(unreadable()));
        if (!S_ISREG(status.st_mode))
            return refuse(notRegular());
        if (status.st_size > DesktopEntry::MaxFileSize)
            return refuse(tooLarge());
    }
    const int descriptor = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return refuse(missingOr(unreadable()));
    const Descriptor closing{descriptor};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return refuse(notRegular());
    if (status.st_size > DesktopEntry::MaxFileSize)
        return refuse(tooLarge());
    char *buffer = scratch.bytes.get();
    qint64 size = 0;
    while (size <= DesktopEntry::MaxFileSize) {
        const ssize_t got = ::read(descriptor, buffer + size, size_t(DesktopEntry::MaxFileSize + 1 - size));
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return refuse(unreadable());
        }
        size += got;
    }
    if (size > DesktopEntry::MaxFileSize)
        return refuse(tooLarge());
    return QByteArray::fromRawData(buffer, int(size));
}

// What a character may be in a key: its name, or the locale in brackets
// after the name. One look-up each, as every line of every entry is looked
// at this way.
enum KeyCharKind : quint8 { NotInKey = 0, InName = 1, InLocale = 2 };

struct KeyChars
{
    quint8 kinds[256] = {};
    constexpr KeyChars()
    {
        for (int c = 0; c < 256; ++c) {
            const bool name = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
            kinds[c] = quint8((name ? InName | InLocale : 0) | (c == '_' || c == '.' || c == '@' ? InLocale : 0));
        }
    }
};
constexpr KeyChars KeyCharKinds;

bool isKeyChar(char c, KeyCharKind kind)
{
    return KeyCharKinds.kinds[quint8(c)] & kind;
}

// A key line's key as GLib reads it: up to "=" (or the line's end when it
// has none), without the blanks before that. It is sound when it is
// letters, digits and "-", then an optional locale in brackets ("Name",
// "Name[de_DE@euro]"); GLib also takes spaces and other letters.
struct KeyLine
{
    bool sound = false;
    Piece key{nullptr, 0};    // the whole key, locale included
    Piece name{nullptr, 0};   // without the locale
    Piece locale{nullptr, 0}; // inside the brackets; null data when none
    bool hasEquals = false;
};

// Looks at the key line from `first` (no blank) to `end` in one pass.
KeyLine keyLine(const char *text, int first, int end)
{
    KeyLine line;
    int i = first;
    while (i < end && isKeyChar(text[i], InName))
        ++i;
    if (i == first)
        return line;
    line.name = Piece{text + first, i - first};
    if (i < end && text[i] == '[') {
        int close = i + 1;
        while (close < end && isKeyChar(text[close], InLocale))
            ++close;
        if (close >= end || text[close] != ']' || close == i + 1)
            return line;
        line.locale = Piece{text + i + 1, close - i - 1};
        i = close + 1;
    }
    line.key = Piece{text + first, i - first};
    while (i < end && g_ascii_isspace(text[i]))
        ++i;
    if (i < end && text[i] != '=')
        return line;
    line.hasEquals = i < end;
    line.sound = true;
    return line;
}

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

// The keys of the main group the launcher reads, and "Encoding", which GLib
// checks wherever it stands.
bool isReadKey(const Piece &name)
{
    static const Piece Read[] = {{"Type", 4},     {"Name", 4},      {"Exec", 4},      {"TryExec", 7},
                                 {"Path", 4},     {"Icon", 4},      {"Categories", 10}, {"Hidden", 6},
                                 {"NoDisplay", 9}, {"Terminal", 8}, {"Encoding", 8}};
    return std::find(std::cbegin(Read), std::cend(Read), name) != std::cend(Read);
}

// What GLib is given of an entry: only the lines the launcher reads values
// from. Entries carry names, comments and keywords in dozens of languages,
// actions and keys for other programs, and GLib would store each one. No
// value the launcher reads changes, nor whether GLib takes the file: only
// lines inside a group that hold a key and "=" go, and a line of that form
// is one GLib takes there (faultOfLines() has found its key sound).
struct ForGLib
{
    // The locales a localised Name is read for.
    const QList<QByteArray> &locales;
    std::string &kept;

    // GLib looks up the main group's gettext domain on every load, and
    // for an entry without one writes out a translated message it then
    // throws away: about a quarter of the load of a small entry. The launcher
    // never has GLib translate a value, so an empty domain changes nothing
    // read; the entry's own domain line is not given (see needs()).
    void giveGettextDomain() const
    {
        if (!kept.empty() && kept.back() != '\n')
            kept += '\n';
        kept += "X-GNOME-Gettext-Domain=\n";
    }

    // Whether the line of a sound key followed by "=" is needed.
    bool needs(const KeyLine &line, bool inMain) const
    {
        if (line.name == Piece{"Encoding", 8})
            return true;
        if (!inMain || !isReadKey(line.name))
            return false;
        if (!line.locale.data)
            return true;
        return line.name == Piece{"Name", 4}
            && std::any_of(locales.cbegin(), locales.cend(), [&line](const QByteArray &wanted) {
                   return Piece{wanted.constData(), wanted.size()} == line.locale;
               });
    }
};

// A key given twice among `keys`, which are put in order; of several, the
// first in that order. Null when there is none.
const Piece *keyGivenTwice(std::vector<Piece> &keys)
{
    std::sort(keys.begin(), keys.end());
    const auto twice = std::adjacent_find(keys.cbegin(), keys.cend());
    return twice == keys.cend() ? nullptr : &*twice;
}

// What GLib lets pass but the launcher refuses, in the lines of `text` that
// GLib has read without fault, as the words that follow "Zeile N"; empty
// when nothing is. GLib joins a group opened twice into one and keeps only
// the last value of a key given twice, so only the lines show either. A
// line is what GLib takes it for: blanks before it do not count, "#" starts
// a comment, a group head is one (groupHeadClose), anything else is a key
// up to "=" without the blanks before that.
//
// With `forGLib`, the same pass keeps the lines GLib is to be given (see
// ForGLib); they are all there only when nothing is at fault.
QString faultOfLines(const char *text, int size, Scratch &scratch, const ForGLib *forGLib = nullptr)
{
    std::vector<Piece> &groups = scratch.groups;
    std::vector<Piece> &mainKeys = scratch.mainKeys;
    groups.clear();
    mainKeys.clear();
    if (forGLib)
        forGLib->kept.clear();
    const Piece main{MainGroup, int(sizeof MainGroup) - 1};
    bool inMain = false;
    for (int begin = 0; begin < size;) {
        const char *newline = static_cast<const char *>(std::memchr(text + begin, '\n', size_t(size - begin)));
        const int end = newline ? int(newline - text) : size;
        const int next = newline ? end + 1 : size;
        int first = begin;
        while (first < end && g_ascii_isspace(text[first]))
            ++first;
        // Whether GLib is given the line: blank lines and comments it takes
        // as they come.
        bool keep = false;
        const int close = first == end || text[first] == '#' ? -1 : groupHeadClose(text, first, end);
        if (close >= 0) {
            const Piece name{text + first + 1, close - first - 1};
            if (groups.empty() && !(name == main))
                return QStringLiteral("muss die Gruppe [Desktop Entry] öffnen.");
            if (std::find(groups.cbegin(), groups.cend(), name) != groups.cend())
                return QStringLiteral("öffnet die Gruppe [%1] ein zweites Mal.")
                    .arg(QString::fromUtf8(name.data, name.size));
            groups.push_back(name);
            inMain = name == main;
            keep = true;
        } else if (first < end && text[first] != '#') {
            const KeyLine line = keyLine(text, first, end);
            if (!line.sound)
                return QStringLiteral("hat keinen gültigen Schlüsselnamen.");
            if (inMain)
                mainKeys.push_back(line.key);
            keep = forGLib && (groups.empty() || !line.hasEquals || forGLib->needs(line, inMain));
        }
        if (keep && forGLib) {
            forGLib->kept.append(text + begin, size_t(next - begin));
            if (close >= 0 && inMain)
                forGLib->giveGettextDomain();
        }
        begin = next;
    }
    if (const Piece *twice = keyGivenTwice(mainKeys))
        return QStringLiteral("nennt den Schlüssel %1 ein zweites Mal.").arg(QString::fromUtf8(twice->data, twice->size));
    return QString();
}

// GLib's reading of the first `size` bytes of `text`, and what is wrong with
// them as the words that follow "Zeile N" (empty when nothing is). Whatever
// is wrong with some lines stays wrong with every longer run of them, so
// the first line at fault can be found by halving.
KeyFile readLines(const char *text, int size, const QByteArray &lastLine, QString &fault, Scratch *checkLines)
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
    fault = checkLines ? faultOfLines(text, size, *checkLines) : QString();
    return fault.isEmpty() ? std::move(file) : nullptr;
}

// Reads the file's lines into GLib's key file, or says in which line and
// why the format is broken. GLib is given the text without the translations
// into other languages than `locales`; the checks of the lines see it
// whole. The lines are looked at one by one only for a broken file.
KeyFile readKeyFile(const QByteArray &text, const QList<QByteArray> &locales, const QString &shownName,
                    QString &error, Scratch &scratch)
{
    const ForGLib forGLib{locales, scratch.kept};
    QString fault = faultOfLines(text.constData(), text.size(), scratch, &forGLib);
    if (fault.isEmpty()) {
        // What GLib says of these lines is told from the whole text below.
        KeyFile file = readLines(scratch.kept.data(), int(scratch.kept.size()), QByteArray(), fault, nullptr);
        if (file)
            return file;
    }
    KeyFile file = readLines(text.constData(), text.size(), text.mid(text.lastIndexOf('\n') + 1), fault, &scratch);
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
                      &scratch)) {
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

// The locales a file is read for and the keys of its localised Name, best
// first; worked out once for a locale, not for every file.
const LocaleKeys &localeKeys(const QString &locale, Scratch &scratch)
{
    LocaleKeys &keys = scratch.localeKeys;
    if (keys.known && keys.locale == locale)
        return keys;
    keys = LocaleKeys{locale, {}, {}, true};
    for (const QString &candidate : localeCandidates(locale)) {
        keys.locales << candidate.toUtf8();
        keys.nameKeys << "Name[" + keys.locales.constLast() + ']';
    }
    return keys;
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
    return read(path, locale, true);
}

DesktopEntry DesktopEntry::readListed(const QString &path, const QString &locale)
{
    return read(path, locale, false);
}

DesktopEntry DesktopEntry::read(const QString &path, const QString &locale, bool lookFirst)
{
    DesktopEntry entry;
    const QString shownName = quoted(QFileInfo(path).fileName());
    // Nothing read before the fault is kept.
    auto damaged = [&shownName](const QString &why) {
        DesktopEntry refused;
        refused.m_error = QStringLiteral("Der Desktop-Eintrag %1 ist beschädigt: %2").arg(shownName, why);
        return refused;
    };
    Scratch &own = scratch();
    QByteArray bytes = readBytes(path, shownName, entry.m_error, own, lookFirst);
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
        bytes = QByteArray::fromRawData(bytes.constData() + 3, bytes.size() - 3);
    const LocaleKeys &keys = localeKeys(locale, own);
    const KeyFile file = readKeyFile(bytes, keys.locales, shownName, entry.m_error, own);
    if (!file)
        return entry;

    if (!g_key_file_has_group(file.get(), MainGroup))
        return damaged(QStringLiteral("die Gruppe [Desktop Entry] fehlt."));
    entry.m_type = stringValue(file.get(), "Type");
    if (entry.m_type.isEmpty())
        return damaged(QStringLiteral("der Schlüssel Type fehlt."));
    entry.m_name = stringValue(file.get(), "Name");
    if (entry.m_name.isEmpty())
        return damaged(QStringLiteral("der Schlüssel Name fehlt."));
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
    for (const QByteArray &key : keys.nameKeys) {
        const QString localised = stringValue(file.get(), key.constData());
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
