#pragma once

#include "model/Records.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// The process-wide positions of the open document, kept in name order, and
// the part mass. A second list takes the place of the document's while other
// documents are read for the sheet lists; every function acts on the current
// list. Indexes given count from 1; indexes returned count from 0.
//
// A name is looked up through an index of the list: after renaming a record
// in place, call SortGlobalPositions before the next lookup.

// True makes the document list current, false the scratch list.
void SelectPositionsList(bool documentList);

void ClearGlobalPositions();
// The list takes ownership; callers make the name unique first.
void AddGlobalPosition(PPosition p);
// The same for many records at once, in the order a series of single
// additions would give them, with the name index built once.
void AddGlobalPositions(std::vector<std::unique_ptr<TPosition>> positions);
void SortGlobalPositions();
void DeleteGlobalPosition(int index);
bool GlobalPositionExists(const QString &name);
int GlobalPositionsCount();
PPosition GetGlobalPosition(int index);
PPosition FindGlobalPosition(const QString &name);
int GlobalPositionIndex(const QString &name);

// The name order of positions, marks and mark positions: the prefix before
// the first digit, then the first number, then the whole name (-1, 0, 1).
int CompareNames(QStringView a, QStringView b);
int ComparePositionNames(const TPosition *a, const TPosition *b);

// Area, true weight and rounded weight of one position.
void CalculatePosition(PPosition p);

QString GetPositionNote(const TPosition *p);
void SetPositionNote(PPosition p, const QString &text);
void ResetPosition(PPosition p);

// The factor labelled "Утяжелить в" … "раз"; kept with the document only.
void SetHeavierRatio(double value);
double GetHeavierRatio();

QString GetProfileDisplayName(const TPosition *p);
quint8 GetProfileKind(const TPosition *p);
QString GetSteelName(const TPosition *p);
// The texts of a position as the grids show them: the name of its section
// (without a sheet's width), the section's standard, the one-piece mass with
// "*" for a sheet cut to a real area, and the note on one line with a bent
// section's own note in front.
QString GetSectionName(const TPosition *p);
QString GetSectionGOST(const TPosition *p);
QString GetPositionWeightText(const TPosition *p);
QString GetPositionNoteLine(const TPosition *p);
bool IsPieceItem(const TPosition *p);

bool SamePositionContent(const TPosition *a, const TPosition *b);
// Sets HasDuplicate on every position whose content another one repeats.
void MarkDuplicatePositions();
