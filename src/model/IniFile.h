#pragma once

#include <QString>
#include <QStringList>

// An INI text kept in memory and read and written key by key, with the rules
// of the profile-file functions: section lines in square brackets, key lines
// "key=value", sections and keys found without regard to case, blanks around
// keys and values ignored, a key written into its section or, when missing,
// at the end of it, a section missing appended at the end of the text. Lines
// the program does not know stay as they are.
class TIniFile {
public:
    // Reads the file when it exists (UTF-8; a file in the ANSI code page, as
    // the Windows program wrote it, is recognised).
    explicit TIniFile(const QString &fileName);

    bool FileExists() const { return FFileExists; }
    // A file is there but could not be read (no permission, a read error):
    // what it holds is unknown, so UpdateFile leaves it as it is.
    bool Unreadable() const { return !FReadError.isEmpty(); }
    // Why it could not be read.
    QString ReadError() const { return FReadError; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Numbers in decimal, fractions with the point; anything else reads as
    // the default. A Boolean is true for any non-zero integer.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void WriteFloat(const QString &section, const QString &key, double value);

    // The whole text, as UpdateFile writes it.
    QByteArray Text() const;
    // Writes the whole text to the file at once; false when it fails or
    // the file could not be read, and the file then keeps what it held before.
    bool UpdateFile();

private:
    // Index of the section line, -1 when the section is missing.
    qsizetype FindSection(const QString &section) const;
    // Index of the key's line within the section, -1 when missing.
    qsizetype FindKey(qsizetype sectionLine, const QString &key) const;
    // One past the section's last line.
    qsizetype SectionEnd(qsizetype sectionLine) const;

    QString FFileName;
    bool FFileExists = false;
    QString FReadError;
    QStringList FLines;
};
