#include "inifile.h"

#include "inistore.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextCodec>

#include <algorithm>
#include <climits>

namespace {

const QByteArray Utf8Mark("\xEF\xBB\xBF");

// Regular file or nothing at all (after links); a link to nowhere is neither.
bool isRegularOrMissing(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.isFile();
    return !info.isSymLink();
}

// Saving takes "<file>.lock" beside the file and, when one is there already,
// reads it to see whether its holder still lives. Anything but a plain file
// there would make that read wait for ever or read without end.
bool isUsableLock(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return false;
    return !info.exists() || info.isFile();
}

// Text with bytes beyond ASCII that all form UTF-8 was written as UTF-8. A
// byte-order mark is left to the settings reader, which honours it itself.
bool readsAsUtf8(const QByteArray &text)
{
    if (text.startsWith(Utf8Mark))
        return false;
    const bool beyondAscii = std::any_of(text.cbegin(), text.cend(),
                                         [](char c) { return static_cast<uchar>(c) >= 0x80; });
    if (!beyondAscii)
        return false;
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(text.constData(), text.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// A key or section name as the INI reader unescapes it: "\" is "/", "%XX"
// and "%UXXXX" are characters, every other byte stands for itself.
QString unescapedKey(const QByteArray &raw)
{
    QString key;
    for (int i = 0; i < raw.size(); ++i) {
        const char c = raw.at(i);
        if (c == '\\') {
            key += QLatin1Char('/');
            continue;
        }
        if (c == '%' && i + 1 < raw.size()) {
            const bool wide = raw.at(i + 1) == 'U';
            const int digits = wide ? 4 : 2;
            const int first = i + (wide ? 2 : 1);
            bool ok = false;
            const int code = raw.mid(first, digits).toInt(&ok, 16);
            if (ok && first + digits <= raw.size()) {
                key += QChar(code);
                i = first + digits - 1;
                continue;
            }
        }
        key += QLatin1Char(c);
    }
    return key;
}

// One "key=value" line of the file as it stands, with its section.
struct RawLine
{
    QString section;
    QString key;
    QByteArray value;
};

// The file's key lines in the order it lists them.
QList<RawLine> rawLines(const QByteArray &text)
{
    QList<RawLine> result;
    QString section;
    const QList<QByteArray> lines = text.split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            const int end = line.indexOf(']');
            section = unescapedKey(line.mid(1, end < 0 ? -1 : end - 1).trimmed());
            continue;
        }
        const int equals = line.indexOf('=');
        if (equals >= 0)
            result.append({section, unescapedKey(line.left(equals).trimmed()), line.mid(equals + 1).trimmed()});
    }
    return result;
}

// The keys of `group` in the order the file lists them, for ordering the keys
// that carry no number. Hand-made files may repeat a section or a key; the
// caller counts each key where it first appears.
QStringList keysInFileOrder(const QByteArray &text, const QString &group)
{
    QStringList keys;
    for (const RawLine &line : rawLines(text)) {
        if (line.section.compare(group, Qt::CaseInsensitive) == 0 && !line.key.contains(QLatin1Char('/')))
            keys << line.key;
    }
    return keys;
}

bool isControl(uint code)
{
    return code < 0x20 || (code >= 0x7f && code <= 0x9f);
}

int digitValue(char c, int base)
{
    int digit = base;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    return digit < base ? digit : -1;
}

// Reads the digits of a number escape ("\x41", "\101") from `at` on; a
// number no character has comes back as 0, a control character.
uint escapedNumber(const QByteArray &value, int &at, int base)
{
    uint code = 0;
    for (; at < value.size(); ++at) {
        const int digit = digitValue(value.at(at), base);
        if (digit < 0)
            break;
        code = code * base + digit;
        if (code > 0x10FFFF)
            code = 0x110000; // stays out of range, however many digits follow
    }
    return code > 0x10FFFF ? 0 : code;
}

// Whether a value with backslashes was typed by hand, such as the Windows
// path C:\Tools\app.exe, rather than written by the settings writer, which
// writes a backslash as "\\" and escapes only control characters and
// characters beyond Latin-1. Read by the INI rules, "\T" and "\a" would be
// lost or become control characters, and the entry would name no file. A
// value is taken as typed when it has a backslash that begins no escape, or
// one whose character no entry can hold.
bool typedByHand(const QByteArray &value)
{
    for (int i = 0; i < value.size(); ++i) {
        if (value.at(i) != '\\')
            continue;
        if (i + 1 == value.size())
            return true;
        const char next = value.at(++i);
        if (next == '\\' || next == '"' || next == '\'' || next == '?')
            continue;
        if (next == 'x' || (next >= '0' && next <= '7')) {
            int at = next == 'x' ? i + 1 : i;
            const int start = at;
            const uint code = escapedNumber(value, at, next == 'x' ? 16 : 8);
            if (at == start || isControl(code))
                return true;
            i = at - 1;
            continue;
        }
        return true; // "\a", "\n", "\t" ... stand for control characters; others are no escape
    }
    return false;
}

// The values of the file that were typed by hand with backslashes, under
// their full keys, as they stand (without surrounding quotes). The last line
// of a key counts, as for the INI rules.
QHash<QString, QString> valuesTypedByHand(const QByteArray &text, bool utf8)
{
    QHash<QString, QString> values;
    // The usual file holds no backslash and needs no look at its lines.
    if (!text.contains('\\'))
        return values;
    for (const RawLine &line : rawLines(text)) {
        if (!line.value.contains('\\'))
            continue;
        const QString key = line.section.isEmpty() || line.section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0
            ? line.key
            : line.section + QLatin1Char('/') + line.key;
        if (!typedByHand(line.value)) {
            values.remove(key);
            continue;
        }
        QByteArray value = line.value;
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"') && value.count('"') == 2)
            value = value.mid(1, value.size() - 2);
        values.insert(key, utf8 ? QString::fromUtf8(value) : QString::fromLatin1(value));
    }
    return values;
}

bool isNumericKey(const QString &key)
{
    return !key.isEmpty()
        && std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QStringRef withoutLeadingZeros(const QString &digits)
{
    int first = 0;
    while (first < digits.size() && digits.at(first) == QLatin1Char('0'))
        ++first;
    return digits.midRef(first);
}

// Compares digit strings by value, however long they are.
bool numericallyLess(const QString &a, const QString &b)
{
    const QStringRef x = withoutLeadingZeros(a);
    const QStringRef y = withoutLeadingZeros(b);
    if (x.size() != y.size())
        return x.size() < y.size();
    return x < y;
}

QString joinedText(const QVariant &value)
{
    const int type = value.userType();
    if (type == QMetaType::QStringList || type == QMetaType::QVariantList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

} // namespace

IniFile::IniFile(const QString &path, Access access)
    : m_path(path)
{
    if (!isRegularOrMissing(path)) {
        FileNotices::add(FileNotices::Kind::NotRegular, path);
        return;
    }
    const QString lock = path + QStringLiteral(".lock");
    if (access == Access::Write && !isUsableLock(lock)) {
        FileNotices::add(FileNotices::Kind::NotRegular, lock);
        return;
    }

    QFile file(path);
    const bool exists = file.exists();
    if (exists && file.open(QIODevice::ReadOnly))
        m_text = file.readAll();
    else if (exists && access == Access::Write)
        return; // what cannot be read would be lost by saving over it
    m_usable = true;

    const bool utf8 = readsAsUtf8(m_text);
    m_typedByHand = valuesTypedByHand(m_text, utf8);
    m_reader = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (utf8) {
        // Every section is decoded now, while the codec is set; saving then
        // goes back to the escaped form.
        m_reader->setIniCodec("UTF-8");
        m_reader->allKeys();
        m_reader->setIniCodec(static_cast<QTextCodec *>(nullptr));
    }
    if (access == Access::Write) {
        // The status keeps the first error it meets, so a line that did not
        // parse would hide whether saving worked. A second object on the same
        // file starts with a clean status and shares what was read.
        m_reader->allKeys();
        if (m_reader->status() != QSettings::NoError)
            m_writer = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
}

IniFile::~IniFile() = default;

QSettings &IniFile::settings() const
{
    return m_writer ? *m_writer : *m_reader;
}

bool IniFile::contains(const QString &key) const
{
    return m_reader && settings().contains(key);
}

QVariant IniFile::value(const QString &key) const
{
    if (!m_reader)
        return QVariant();
    const auto typed = m_typedByHand.constFind(key);
    return typed != m_typedByHand.cend() ? QVariant(*typed) : settings().value(key);
}

QString IniFile::text(const QString &key) const
{
    return joinedText(value(key));
}

void IniFile::setValue(const QString &key, const QVariant &value)
{
    if (!m_reader)
        return;
    rememberBefore(key);
    m_typedByHand.remove(key);
    settings().setValue(key, value);
}

void IniFile::remove(const QString &key)
{
    if (!m_reader)
        return;
    rememberBefore(key);
    const QString prefix = key + QLatin1Char('/');
    const QStringList keys = settings().allKeys();
    for (const QString &below : keys) {
        if (below.startsWith(prefix)) {
            rememberBefore(below);
            m_typedByHand.remove(below);
        }
    }
    m_typedByHand.remove(key);
    settings().remove(key);
}

void IniFile::clear()
{
    if (!m_reader)
        return;
    const QStringList keys = settings().allKeys();
    for (const QString &key : keys)
        rememberBefore(key);
    m_typedByHand.clear();
    settings().clear();
}

QStringList IniFile::orderedKeys(const QString &group) const
{
    if (!m_reader)
        return {};
    QSettings &s = settings();
    s.beginGroup(group);
    const QStringList keys = s.childKeys();
    s.endGroup();

    QStringList numeric;
    QStringList others;
    for (const QString &key : keys)
        (isNumericKey(key) ? numeric : others) << key;
    std::stable_sort(numeric.begin(), numeric.end(), numericallyLess);
    bool ties = false;
    for (int i = 1; i < numeric.size() && !ties; ++i)
        ties = !numericallyLess(numeric.at(i - 1), numeric.at(i));
    // The usual file, numbered keys of distinct values, needs no look at its text.
    if (others.isEmpty() && !ties)
        return numeric;

    QHash<QString, int> filePositions;
    const QStringList fileOrder = keysInFileOrder(m_text, group);
    for (int i = fileOrder.size() - 1; i >= 0; --i)
        filePositions.insert(fileOrder.at(i), i); // the first appearance wins
    const auto filePosition = [&filePositions](const QString &key) { return filePositions.value(key, INT_MAX); };
    std::stable_sort(numeric.begin(), numeric.end(), [&](const QString &a, const QString &b) {
        if (numericallyLess(a, b))
            return true;
        if (numericallyLess(b, a))
            return false;
        return filePosition(a) < filePosition(b);
    });
    std::stable_sort(others.begin(), others.end(), [&](const QString &a, const QString &b) {
        return filePosition(a) < filePosition(b);
    });
    return numeric + others;
}

QStringList IniFile::texts(const QString &group) const
{
    QStringList result;
    const QStringList keys = orderedKeys(group);
    result.reserve(keys.size());
    for (const QString &key : keys)
        result << text(group + QLatin1Char('/') + key);
    return result;
}

QVariantList IniFile::values(const QString &group) const
{
    QVariantList result;
    const QString prefix = group + QLatin1Char('/');
    const QStringList keys = orderedKeys(group);
    result.reserve(keys.size());
    for (const QString &key : keys)
        result << value(prefix + key);
    return result;
}

void IniFile::rewrite(const QString &group, const QVariantList &values)
{
    // Every old key goes before any is written, so no value the caller took
    // can be overwritten, whatever the old keys were.
    const QString prefix = group + QLatin1Char('/');
    const QStringList keys = orderedKeys(group);
    for (const QString &key : keys)
        remove(prefix + key);
    for (int i = 0; i < values.size(); ++i)
        setValue(prefix + IniStore::entryKey(i + 1), values.at(i));
}

void IniFile::renumber(const QString &group)
{
    const QStringList keys = orderedKeys(group);
    bool launcherForm = true;
    for (int i = 0; i < keys.size() && launcherForm; ++i)
        launcherForm = keys.at(i) == IniStore::entryKey(i + 1);
    if (!launcherForm)
        rewrite(group, values(group));
}

bool IniFile::commit(FileNotices::Kind failure)
{
    if (m_reader) {
        QSettings &s = settings();
        // Saving writes the whole file: the values typed by hand that this
        // operation left alone go with it in the writer's form, meaning the same.
        if (!m_before.isEmpty()) {
            for (auto it = m_typedByHand.cbegin(); it != m_typedByHand.cend(); ++it) {
                rememberBefore(it.key());
                s.setValue(it.key(), it.value());
            }
        }
        s.sync();
        if (s.status() == QSettings::NoError) {
            m_before.clear();
            return true;
        }
        undoChanges();
    }
    FileNotices::add(failure, m_path);
    return false;
}

void IniFile::rememberBefore(const QString &key)
{
    if (m_before.contains(key))
        return;
    QSettings &s = settings();
    m_before.insert(key, s.contains(key) ? std::optional<QVariant>(s.value(key)) : std::nullopt);
}

void IniFile::undoChanges()
{
    // The settings reader keeps unsaved changes for the next object that
    // opens this file; putting the old values back makes that object see what
    // the file holds. Removals first: removing a key also removes what lies
    // below it.
    QSettings &s = settings();
    for (auto it = m_before.cbegin(); it != m_before.cend(); ++it) {
        if (!it.value())
            s.remove(it.key());
    }
    for (auto it = m_before.cbegin(); it != m_before.cend(); ++it) {
        if (it.value())
            s.setValue(it.key(), *it.value());
    }
    m_before.clear();
}
