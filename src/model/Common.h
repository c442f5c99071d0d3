#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <bit>
#include <functional>

// Services that every subsystem uses: the program folders and data-file
// lookup, zlib streams, number and text helpers, date and time texts.

// ---- Program folders (set once by InitFolders, never ending in "/") ----
extern QString ProgramFolder;    // folder of the program file
extern QString DataFolder;       // data files shipped with the program (read-only)
extern QString UserDataFolder;   // the user's data files
extern QString DXFFolder;        // received drawings and pages
extern QString LogFolder;
extern QString AutosaveFolder;
extern QString LogFileName;      // today's log file, fixed for the whole run

// Sets the folder variables and creates the folders that are missing.
// The per-user folders follow the XDG base directories; when the user data
// folder cannot be made, the program's Data folder serves in its place.
void InitFolders(const QString &programFolder);

// The path of a data file ("/Params.ini", "/Sortament.dat", ...): the user's
// copy, which is first copied there from the shipped Data folder when
// missing; the shipped path when even that copy cannot be made.
QString GetUserDataFile(const QString &fileName);

// What became of a user's copy of a data file that was found damaged.
enum class TDamagedFileOutcome {
    Replaced,     // by the shipped file, its bytes kept beside it
    FoundGood,    // when read again: another start had replaced it
    NotReplaced,  // left as it was
};

// Replaces the user's damaged copy of a data file by the shipped one. Other
// starts of the program may have found the same copy damaged: one at a time,
// each reads the copy again and replaces it only when `isDamaged` still finds
// it so, so that a good copy another start put in place stays. The damaged
// bytes are kept beside it under a name no earlier kept copy has
// ("Sortament.dat.damaged", "...damaged-2", ...; `keptPath`), and the shipped
// file then takes the copy's name at once: the name never goes missing.
// Each is written whole before it takes its name, and a new copy that a
// start killed on its way to the name left is removed by the next. Not
// replaced when a step fails or the user has no folder of his own (the
// shipped file is then the one that is damaged).
TDamagedFileOutcome ReplaceDamagedUserDataFile(const QString &fileName,
                                               const std::function<bool(const QByteArray &bytes)> &isDamaged,
                                               QString &keptPath);

// The value of an environment variable without surrounding blanks.
QString GetEnvVar(const QString &name);

// The operating-system name sent with every request.
QString GetWindowsVersion();

// ---- zlib streams ----
inline constexpr qsizetype DefaultDecompressLimit = qsizetype(256) * 1024 * 1024;

// Appends the zlib stream (level 9) of the source to the destination.
bool CompressStream(const QByteArray &source, QByteArray &dest);

// Replaces the destination with the inflated source. Damaged or truncated
// data, or output beyond the limit, gives false; the destination then holds
// what was inflated so far.
bool DecompressStream(const QByteArray &source, QByteArray &dest,
                      qsizetype limit = DefaultDecompressLimit);

// ---- Numbers and texts (the point is always the decimal separator) ----
int StrToIntSafe(const QString &s);
QString IntToStrBlank(int n);
QString FloatToStrBlank(double v);
// The same with "0" for the empty text, as total labels show an amount.
QString FloatToStrTotal(double v);
double StrToFloatSafe(const QString &s);
// The size of a typed amount, its sign dropped: "-250" gives 250 (the reading
// above would give 0 for any negative text).
double StrToAbsFloatSafe(const QString &s);
double RoundValue(double value, int digit);
double StrToFloatRounded(const QString &s, int digit);
QString FloatToStrDot(double v);
QString FloatToStrComma(double v);
// The general form behind both: 15 significant digits, no trailing zeros, in
// exponent form ("5E-6", "1E15") from 1E15 up and below 10^lowestFixedExponent.
QString FloatToStrGeneral(double v, int lowestFixedExponent);
// The same text written to out, which holds FloatTextCapacity characters; the
// length is returned and a NUL follows the text.
inline constexpr int FloatTextCapacity = 32;
int FloatToCharsGeneral(double v, int lowestFixedExponent, char *out);
QString GetNamePrefix(const QString &s);
qsizetype GetNamePrefixLength(QStringView s);  // characters before the first digit
int GetNameNumber(QStringView s);
// Ordinal order with the Latin letters a-z taken as upper case (-1, 0, 1).
int CompareText(QStringView a, QStringView b);
// Without the blanks and control characters at both ends.
QString TrimControls(const QString &s);
void WrapWords(const QString &text, int maxLen, int &lineCount, QString &result);
QString ReplaceUntilGone(const QString &s, const QString &oldText, const QString &newText);
// The lines of a text broken at CR LF, CR or LF; a break at the very end
// adds no empty line, and an empty text has no lines.
QStringList SplitTextLines(const QString &text);

// The very same value, to the bit: what depends on it comes out the same
// (no tolerance, -0 differs from 0).
inline bool SameBits(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// Reads a whole text as a finite number with the point as separator; false
// for anything else ("1,5", "inf", "nan", blanks inside, out of range).
bool ParseFloat(const QString &s, double &value);

// ---- Date and time of the local clock ----
QString TwoDigits(int n);
QString GetDateStr();
QString GetTimeStr();
QString GetTimeStrMs();
QString GetDateTimeStr();

// Makes "." the decimal separator of every number the program shows or reads
// through the default locale.
void UsePointDecimalSeparator();

// The program's name and version as captions show it.
inline const QString ProgramCaption = QStringLiteral("Тервалин 2.17");
