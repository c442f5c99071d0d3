/*
 * Derives a bent profile's developed width, weight, name and source note from its height, flange
 * widths, sheet thickness and sheet metal weight, and filters typed keys in the number edits. Each
 * field handler stores its rounded value in FProfile.Curved and recalculates. CalcBentProfile
 * writes the weight and name back through SetEditText, so edWeightChange and edProfileNameChange
 * keep the record in step.
 */
#include "ui/dialogs/ProfileForm.h"

#include "model/Common.h"
#include "model/XmlValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

// This tolerance is used when comparing flange widths and when refusing a key that would leave a
// value at zero.
constexpr double AmountEpsilon = 1e-6;

}  // namespace

void TfrmProfile::CalcBentProfile()
{
    TCurved &c = FProfile.Curved;
    double developed = 0;
    QString name;
    if (c.Kind == ProfileKind::BentOneFlange) {
        // With Height 50, Width1 40 and Radius 2, the developed width is 50 + 40 − 4 = 86.
        developed = c.Height + c.Width1 - 2 * c.Radius;
        name = edHeight->text() + QLatin1Char('x');
        // Equal sides are written once: 50 and 50 give "50x" before the metal name, while 50 and
        // 40 give "50x40x".
        if (std::fabs(c.Height - c.Width1) > AmountEpsilon)
            name += edWidth1->text() + QLatin1Char('x');
    } else if (c.Kind == ProfileKind::BentTwoFlanges) {
        developed = c.Height + c.Width1 + c.Width2 - 4 * c.Radius;
        name = edHeight->text() + QLatin1Char('x') + edWidth1->text() + QLatin1Char('x');
        if (std::fabs(c.Width2 - c.Width1) > AmountEpsilon)
            name += edWidth2->text() + QLatin1Char('x');
    } else {
        return;
    }
    name += c.PrivateName;
    // The weight is thickness × sheet metal weight × developed width / 1000, so 2 × 7.85 × 86 /
    // 1000 = 1.3502 before rounding.
    c.Weight = RoundValue(c.Thickness * c.WeightListMetal * developed / 1000, -3);
    const QString note = QStringLiteral("гн. -") + FloatToStrBlank(developed) + QLatin1Char('x') + c.PrivateName;

    // SetEditText runs edWeightChange, which reads the weight back from the text into the record.
    SetEditText(edWeight, FloatToStrBlank(c.Weight));
    SetEditText(edProfileName, name);
    lblNote->setText(QStringLiteral("из ") + note);
    c.PublicName = name;
    c.Note = note;
}

QChar TfrmProfile::FilterNumberKey(QChar key, const QLineEdit *edit, bool allowPoint) const
{
    if (key == QLatin1Char(','))
        key = QLatin1Char('.');
    if (key == QLatin1Char('-'))
        return QChar();
    // Control characters such as Backspace pass unchanged.
    if (key < QLatin1Char(' '))
        return key;
    // The key is tried at the end of the text, wherever the caret is.
    if (StrToFloatSafe(edit->text() + key) <= AmountEpsilon)
        return QChar();
    if (key == QLatin1Char('.') && !allowPoint)
        return QChar();
    return key;
}

bool TfrmProfile::FilterKeyPress(QLineEdit *edit, QEvent *event)
{
    const QString typed = static_cast<QKeyEvent *>(event)->text();
    // Keys with no text, or more than one character, are left to the edit.
    if (typed.size() != 1)
        return false;
    const QChar key = typed.at(0);
    QChar result = key;
    if (edit == edWeight) {
        if (key == QLatin1Char(','))
            result = QLatin1Char('.');
        else if (key == QLatin1Char('-'))
            result = QChar();
    } else {
        result = FilterNumberKey(key, edit, edit == edWeightListMetal);
    }
    // An unchanged key goes on to the edit; a replaced one is inserted at the caret, and a refused
    // one is swallowed.
    if (result == key)
        return false;
    if (!result.isNull())
        edit->insert(QString(result));
    return true;
}

void TfrmProfile::edHeightChange()
{
    FProfile.Curved.Height = EditAmount(edHeight, 0);
    CalcBentProfile();
}

void TfrmProfile::edWidth1Change()
{
    // Width2 is copied first; its handler recalculates with the old first width, and the later
    // call uses the new one.
    if (FProfile.Curved.Kind == ProfileKind::BentTwoFlanges && chbIsEqualRegiments->isChecked())
        SetEditText(edWidth2, edWidth1->text());
    FProfile.Curved.Width1 = EditAmount(edWidth1, 0);
    CalcBentProfile();
}

void TfrmProfile::edWidth2Change()
{
    FProfile.Curved.Width2 = EditAmount(edWidth2, 0);
    CalcBentProfile();
}

void TfrmProfile::edWeightListMetalChange()
{
    FProfile.Curved.WeightListMetal = EditAmount(edWeightListMetal, -3);
    CalcBentProfile();
}

void TfrmProfile::chbIsEqualRegimentsClick()
{
    const bool equal = chbIsEqualRegiments->isChecked();
    FProfile.Curved.IsEqualRegiments = equal;
    edWidth2->setReadOnly(equal);
    if (equal)
        SetEditText(edWidth2, edWidth1->text());
}

void TfrmProfile::cbMetalChange()
{
    TCurved &c = FProfile.Curved;
    c.PrivateName = cbMetal->currentText();
    // The bend radius is always the sheet thickness.
    c.Thickness = StrToFloatSafe(c.PrivateName);
    c.Radius = c.Thickness;
    CalcBentProfile();
}
