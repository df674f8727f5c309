#ifndef INICODEC_H
#define INICODEC_H

#include <QString>

// How one value, key or section name stands in the launcher's INI files.
//
// Values. The launcher writes a value as it stands when any reader takes it
// back unchanged; otherwise in double quotes with C escapes: \\ \" \t \n \r
// and \xH... for every other control character, line or paragraph separator,
// byte-order mark or lone surrogate. A \x escape takes every hex digit that
// follows, so a hex digit right after one is escaped too. A value with ";",
// ",", "=", a quote, a backslash or blanks at either end is quoted as well,
// because older launchers (QSettings) read those otherwise. A leading "@" is
// doubled, as older launchers wrote it.
//
// Reading: a value in double quotes is decoded (also \a \b \f \v \' \? and
// octal \ooo); a backslash that begins no escape stands for itself. A value
// without quotes is the text as typed, but for the form older launchers
// wrote without quotes: when every backslash in it begins an escape, it is
// decoded, unless it shows a Windows path typed by hand, a field (between
// "|" and "?") that begins with a drive letter and one backslash
// (C:\temp\new.exe) or with exactly two backslashes (\\server\share).
//
// Keys and section names are escaped as older launchers wrote them: every
// character but the ASCII letters, digits, "-", "_" and "." as %XX (up to
// U+00FF) or %UXXXX; "/" stands as "\".
namespace IniCodec {

QString encodeValue(const QString &value);
// `raw` is what follows the "=" of a line, blanks around it included.
QString decodeValue(const QString &raw);

QString encodeKey(const QString &key);
QString decodeKey(const QString &raw);

} // namespace IniCodec

#endif
