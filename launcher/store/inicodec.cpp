/*
 * Turns values and names into the text of an INI line and back, in functions that keep no state
 * between calls. encodeValue asks needsQuotes whether the plain text will do and otherwise escapes
 * character by character; decodeValue chooses between quoted, literal and escaped text. readEscape
 * is the one parser of escapes: onlyEscapes runs it as a trial and unescaped for the result, so
 * both agree on what an escape is. Each encoder and its decoder must change together, or saved
 * text comes back different.
 */
#include "inicodec.h"

namespace IniCodec {

namespace {

// Narrower than QChar::isSpace, which needsQuotes uses: a no-break space at the end of a typed
// value is kept as part of it.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString withoutOuterBlanks(const QString &text)
{
    int first = 0;
    int last = text.size();
    while (first < last && isBlank(text.at(first)))
        ++first;
    while (last > first && isBlank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

// Starting from `base` lets one test reject both non-digits and digits too large: '9' in base 8
// gives -1, 'f' in base 16 gives 15.
int digitValue(QChar c, int base)
{
    const ushort u = c.unicode();
    int digit = base;
    if (u >= '0' && u <= '9')
        digit = u - '0';
    else if (u >= 'a' && u <= 'f')
        digit = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        digit = u - 'A' + 10;
    return digit < base ? digit : -1;
}

// Surrogate codes pass through as single units, so a lone surrogate written by hexEscape comes
// back as it was.
void appendCode(QString &out, uint code)
{
    if (code > 0x10FFFF)
        out += QChar(QChar::ReplacementCharacter);
    else if (code > 0xFFFF)
        out += QString::fromUcs4(&code, 1);
    else
        out += QChar(static_cast<ushort>(code));
}

// Reads the escape whose backslash stands at `at`, appends what it stands for
// and returns the index after it; -1 when the backslash begins no escape.
// A number takes every digit that follows, as older launchers read it.
int readEscape(const QString &text, int at, QString &out)
{
    if (at + 1 >= text.size())
        return -1;
    const ushort c = text.at(at + 1).unicode();
    // Pairs of the character after the backslash and what it stands for. The loop ends at the NUL,
    // so \0 cannot be listed here and is read as octal below.
    static const char Simple[] = "\\\\\"\"''??a\ab\bf\fn\nr\rt\tv\v";
    for (int i = 0; Simple[i]; i += 2) {
        if (c == static_cast<uchar>(Simple[i])) {
            out += QLatin1Char(Simple[i + 1]);
            return at + 2;
        }
    }
    const bool hex = c == 'x';
    if (!hex && (c < '0' || c > '7'))
        return -1;
    const int base = hex ? 16 : 8;
    int i = hex ? at + 2 : at + 1;
    const int start = i;
    uint code = 0;
    // Capping at each step keeps a long run of digits from overflowing; the cap lies just past the
    // last code point, so appendCode puts the replacement character. "\x41" gives 4 * 16 + 1 = 65,
    // "A".
    for (; i < text.size() && digitValue(text.at(i), base) >= 0; ++i)
        code = qMin<uint>(code * base + digitValue(text.at(i), base), 0x110000);
    // Reached only by "\x" without a digit, as the first octal digit was checked above.
    if (i == start)
        return -1;
    appendCode(out, code);
    return i;
}

// Decodes every escape; a backslash that begins none stands for itself.
QString unescaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size();) {
        if (text.at(i) == QLatin1Char('\\')) {
            const int next = readEscape(text, i, out);
            if (next >= 0) {
                i = next;
                continue;
            }
        }
        // A failed readEscape has appended nothing, so the backslash is copied here once and the
        // text after it is read normally.
        out += text.at(i++);
    }
    return out;
}

bool onlyEscapes(const QString &text)
{
    QString ignored;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\\'))
            continue;
        const int next = readEscape(text, i, ignored);
        if (next < 0)
            return false;
        // The loop adds one, so the scan goes on right after the escape; otherwise the second
        // backslash of a doubled one would be taken for a new start.
        i = next - 1;
    }
    return true;
}

bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// A field that begins like a Windows path typed with single backslashes:
// "C:\..." or "\\server\...". The launcher and older launchers double every
// backslash, so neither ever wrote such a field.
bool showsTypedWindowsPath(const QString &value)
{
    const QChar backslash = QLatin1Char('\\');
    int start = 0;
    while (start <= value.size()) {
        int end = start;
        while (end < value.size() && value.at(end) != QLatin1Char('|') && value.at(end) != QLatin1Char('?'))
            ++end;
        int f = start;
        while (f < end && isBlank(value.at(f)))
            ++f;
        const int length = end - f;
        if (length >= 3 && isAsciiLetter(value.at(f)) && value.at(f + 1) == QLatin1Char(':')
            && value.at(f + 2) == backslash && (length == 3 || value.at(f + 3) != backslash))
            return true;
        if (length >= 3 && value.at(f) == backslash && value.at(f + 1) == backslash && value.at(f + 2) != backslash)
            return true;
        start = end + 1;
    }
    return false;
}

// The quote that closes the one the text begins with, or -1.
int closingQuote(const QString &text)
{
    // Skipping the character after a backslash passes over escaped quotes. For "a" b "c" the
    // result is 2, not the last index, so decodeValue does not treat that text as quoted.
    for (int i = 1; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\'))
            ++i;
        else if (text.at(i) == QLatin1Char('"'))
            return i;
    }
    return -1;
}

// Characters that never stand in a file as they are: they would break the
// line, vanish in an editor or are no text at all.
bool mustEscape(const QString &value, int at)
{
    const QChar c = value.at(at);
    const ushort u = c.unicode();
    if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029 || u == 0xfeff)
        return true;
    // A proper surrogate pair stays as it is; only a half without its partner is escaped.
    if (c.isHighSurrogate())
        return at + 1 >= value.size() || !value.at(at + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return at == 0 || !value.at(at - 1).isHighSurrogate();
    return false;
}

bool needsQuotes(const QString &value)
{
    // front() and back() below need at least one character.
    if (value.isEmpty())
        return false;
    if (value.front().isSpace() || value.back().isSpace())
        return true;
    for (int i = 0; i < value.size(); ++i) {
        const ushort u = value.at(i).unicode();
        if (u == '\\' || u == '"' || u == ';' || u == ',' || u == '=' || mustEscape(value, i))
            return true;
    }
    return false;
}

// The number is not padded, so where it ends depends on the next character; encodeValue takes care
// of that.
QString hexEscape(ushort code)
{
    return QStringLiteral("\\x") + QString::number(code, 16);
}

} // namespace

QString encodeValue(const QString &value)
{
    // Older launchers take a leading "@" as the mark of a type.
    const QString text = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    if (!needsQuotes(text))
        return text;
    QString out = QStringLiteral("\"");
    bool afterNumber = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Tab and line ends have letter escapes of fixed length, so a digit after them needs no
        // escape.
        const bool number = mustEscape(text, i) && c != QLatin1Char('\t') && c != QLatin1Char('\n')
            && c != QLatin1Char('\r');
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('"'))
            out += QStringLiteral("\\\"");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (number || (afterNumber && digitValue(c, 16) >= 0))
            // A hex digit right after "\x.." would be read as part of it.
            out += hexEscape(c.unicode());
        else
            out += c;
        // Stays set through a run of hex digits, since each is itself written as a number. U+0001
        // followed by "ag" becomes "\x1\x61g": the "g" is no hex digit and ends the run.
        afterNumber = number || (afterNumber && digitValue(c, 16) >= 0);
    }
    out += QLatin1Char('"');
    return out;
}

QString decodeValue(const QString &raw)
{
    const QString value = withoutOuterBlanks(raw);
    QString result;
    // The order of the tests matters: C:\temp\new.exe consists of valid escapes (\t, \n) and would
    // be decoded but for the path test. Unquoted a\\b becomes a\b, while a\qb stays as typed
    // because \q is no escape.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && closingQuote(value) == value.size() - 1)
        result = unescaped(value.mid(1, value.size() - 2));
    else if (!value.contains(QLatin1Char('\\')) || showsTypedWindowsPath(value) || !onlyEscapes(value))
        result = value;
    else
        result = unescaped(value);
    // Done after decoding, so quoted and unquoted values lose the doubled mark alike; a single "@"
    // stays.
    if (result.startsWith(QLatin1String("@@")))
        result.remove(0, 1);
    return result;
}

// Works on UTF-16 units, so a character beyond U+FFFF becomes two %U escapes that decodeKey joins
// again. "a b/c" becomes a%20b\c; a real backslash becomes %5C and so cannot be mistaken for the
// separator.
QString encodeKey(const QString &key)
{
    QString out;
    out.reserve(key.size());
    for (const QChar c : key) {
        const ushort u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_'
            || u == '.')
            out += c;
        else if (u == '/')
            out += QLatin1Char('\\');
        else if (u <= 0xff)
            out += QLatin1Char('%') + QStringLiteral("%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += QStringLiteral("%U") + QStringLiteral("%1").arg(u, 4, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString decodeKey(const QString &raw)
{
    const QString key = withoutOuterBlanks(raw);
    QString out;
    out.reserve(key.size());
    for (int i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            continue;
        }
        if (c == QLatin1Char('%')) {
            // "U" is no hex digit, so the wide form cannot be confused with a two-digit one.
            const bool wide = i + 1 < key.size() && key.at(i + 1) == QLatin1Char('U');
            const int first = i + (wide ? 2 : 1);
            const int digits = wide ? 4 : 2;
            uint code = 0;
            int j = first;
            for (; j < first + digits && j < key.size() && digitValue(key.at(j), 16) >= 0; ++j)
                code = code * 16 + digitValue(key.at(j), 16);
            // Too few digits make no escape: "%4" keeps its percent sign, and as `i` has not
            // moved, the characters after it are read as usual.
            if (j == first + digits) {
                out += QChar(static_cast<ushort>(code));
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace IniCodec
