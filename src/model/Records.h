#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The plain records that every subsystem passes around. Lengths and widths
// are in mm, areas in m², masses in kg. A new record holds zeros, empty texts
// and false flags; ResetPosition gives a position its editing defaults.

// Section kind codes: the kind byte of a section, also the index of its picture.
namespace ProfileKind {
inline constexpr quint8 None = 0;
inline constexpr quint8 Sheet = 6;            // the only kind with a width and an area
inline constexpr quint8 BentOneFlange = 11;
inline constexpr quint8 BentTwoFlanges = 12;
inline constexpr quint8 PieceItem = 13;       // fastener: weight per piece, no length
}  // namespace ProfileKind

struct TSteel {
    QString Name;
    QString Info;
};

// A section bent from sheet.
struct TCurved {
    QString PublicName;   // designation shown in tables
    QString PrivateName;  // thickness text of the sheet it is bent from
    QString GOST;
    quint8 Kind = 0;      // 0, 11 or 12
    bool IsEqualRegiments = false;
    TSteel Steel;
    double Thickness = 0;
    double Width1 = 0;
    double Width2 = 0;
    double Height = 0;
    double Radius = 0;
    QString Note;               // developed-length designation
    double Weight = 0;          // kg per metre
    double WeightListMetal = 0; // kg per m² of sheet 1 mm thick
};

// A catalogue section.
struct TUsual {
    QString Name;
    QString GOST;
    TSteel Steel;
    quint8 Kind = 0;
    double Weight = 0;  // kg per metre; per m² for sheets; per piece for piece items
};

// Both sub-records are always kept; IsCurved says which one counts.
struct TProfile {
    bool IsCurved = false;
    TCurved Curved;
    TUsual Usual;
};

struct TPosition {
    QString Name;
    TProfile Profile;
    double Length = 0;
    double Width = 0;
    double AreaNominal = 0;
    double AreaReal = 0;
    double TrueWeight = 0;  // one piece, unrounded
    double Weight = 0;      // one piece, rounded
    QString Note;           // lines joined by "|"
    quint16 ReferenceCount = 0;
    bool HasDuplicate = false;
};
using PPosition = TPosition *;

struct TMarkPosition {
    QString Name;
    qint32 Count_T = 0;
    qint32 Count_N = 0;
    double CommonWeight = 0;  // both counts
    bool IsEnumerated = false;
};
using PMarkPosition = TMarkPosition *;

struct TPositionProperties {
    TProfile Profile;
    TSteel Steel;
    QString Note;
};

// A row of the metal takeoff.
struct TMetal {
    quint8 Kind = 0;
    QString ProfileName;
    TSteel Steel;
    QString GOST;
    double Weight = 0;
};
using PMetal = TMetal *;

// A row of the fastener takeoff. Count is a count per mark multiplied by the
// number of marks, so it is kept in 64 bits.
struct TMetiz {
    QString Name;
    QString GOST;
    TSteel Steel;
    qint64 Count = 0;
    double Weight = 0;        // per piece
    double CommonWeight = 0;  // all pieces
    QString Note;
};
using PMetiz = TMetiz *;

struct TSortamentSection {
    QString Name;
    double Weight = 0;
};

// The sizes of one catalogue standard.
struct TSortament {
    QList<TSortamentSection> List;
    QString GOST;
};

struct TSortamentFavorites {
    quint8 Kind = 0;
    QString Name;
    QString GOST;
    QString Weight;  // kept as text
};

// Two amounts differ by less than 1e-6 (compared in extended precision).
bool SameFloat(double a, double b);

// The symbol that tables print before a section name of this kind.
QString GetProfileKindSymbol(quint8 kind);
