/*
 * Holds a settings file as a list of text lines, found and changed in place, so unknown lines,
 * comments and their order survive a rewrite. The constructor decodes the bytes and splits them
 * into FLines. Each read and write goes through FindSection, which takes the first section of that
 * name, and FindKey, which searches only up to SectionEnd. Writes change only FLines; nothing
 * reaches the disk until UpdateFile writes the text from Text through QSaveFile.
 */
#include "model/IniFile.h"

#include "model/Common.h"
#include "platform/AnsiCodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

bool startsWithByteOrderMark(const QByteArray &bytes)
{
    // The UTF-8, UTF-16 little-endian and UTF-16 big-endian marks.
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

QString decodeText(const QByteArray &bytes)
{
    if (startsWithByteOrderMark(bytes))
        return platform::fromAnsiUnlessBom(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // One invalid UTF-8 sequence anywhere makes the whole text decode with platform::fromAnsi
    // instead.
    return utf8.hasError() ? platform::fromAnsi(bytes) : text;
}

// The section name of a section line, or a null text for any other line.
QString sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    // "  [Main] ; x" gives "Main"; "[Main" with no closing bracket is no section line.
    return close < 0 ? QString() : trimmed.mid(1, close - 1).trimmed();
}

bool isKeyLine(const QString &line, const QString &key)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // A line with "=" inside brackets, such as "[a=b]", is a section line and never a key.
    return equals >= 0 && sectionName(line).isNull()
           && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

}  // namespace

TIniFile::TIniFile(const QString &fileName)
    : FFileName(fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // A folder of that name is no settings file: writing fails on it.
        const QFileInfo there(fileName);
        // A missing file is no error: it reads as empty and FileExists stays false.
        if (there.exists() && !there.isDir())
            FReadError = file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        FReadError = file.errorString();
        return;
    }
    FFileExists = true;
    // "a=1\r\n" splits into "a=1\r" and an empty line; the CR is chopped below, and the empty last
    // line left by the final newline is dropped.
    FLines = decodeText(bytes).split(QLatin1Char('\n'));
    for (QString &line : FLines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (!FLines.isEmpty() && FLines.constLast().isEmpty())
        FLines.removeLast();
}

qsizetype TIniFile::FindSection(const QString &section) const
{
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        const QString name = sectionName(FLines.at(i));
        // The first matching section wins; keys in a later section of the same name are never read
        // or written.
        if (!name.isNull() && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype TIniFile::SectionEnd(qsizetype sectionLine) const
{
    qsizetype end = sectionLine + 1;
    // A section ends at the next section line or at the end of the text; blank and comment lines
    // inside it belong to it.
    while (end < FLines.size() && sectionName(FLines.at(end)).isNull())
        ++end;
    return end;
}

qsizetype TIniFile::FindKey(qsizetype sectionLine, const QString &key) const
{
    const qsizetype end = SectionEnd(sectionLine);
    for (qsizetype i = sectionLine + 1; i < end; ++i) {
        if (isKeyLine(FLines.at(i), key))
            return i;
    }
    return -1;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const qsizetype sectionLine = FindSection(section);
    const qsizetype keyLine = sectionLine < 0 ? -1 : FindKey(sectionLine, key);
    if (keyLine < 0)
        return defaultValue;
    const QString &line = FLines.at(keyLine);
    // Everything after the first "=" is the value: "k = a=b" reads as "a=b".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // A missing key reads as an empty text, which toInt rejects, giving the default; "1.5" or
    // "yes" give the default too.
    const int value = ReadString(section, key, QString()).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    double value = 0;
    return ParseFloat(ReadString(section, key, QString()), value) ? value : defaultValue;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // A line break in a value would start a line of its own: a key or a
    // section that nobody wrote.
    QString singleLine = value;
    singleLine.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const QString keyLine = key + QLatin1Char('=') + singleLine;

    qsizetype sectionLine = FindSection(section);
    if (sectionLine < 0) {
        // A new section goes at the end, with the key as its only line.
        FLines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        FLines.append(keyLine);
        return;
    }
    const qsizetype existing = FindKey(sectionLine, key);
    if (existing >= 0) {
        FLines[existing] = keyLine;
        return;
    }
    // After the section's last key, before any blank lines that end it.
    qsizetype insertAt = SectionEnd(sectionLine);
    // Example: ["[S]","a=1","","[T]"] gives SectionEnd 3, stepped back to 2, so "b=2" lands after
    // "a=1" and the blank line still parts the sections.
    while (insertAt > sectionLine + 1 && FLines.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    FLines.insert(insertAt, keyLine);
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    WriteString(section, key, FloatToStrDot(value));
}

QByteArray TIniFile::Text() const
{
    QByteArray bytes;
    for (const QString &line : FLines)
        bytes += line.toUtf8() + '\n';
    return bytes;
}

bool TIniFile::UpdateFile()
{
    // Writing over a file that could not be read would lose what it holds.
    if (Unreadable())
        return false;
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Text();
    // QSaveFile writes to a temporary file and only commit puts it in place, so a failed write
    // leaves the old file.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return false;
    FFileExists = true;
    return true;
}
