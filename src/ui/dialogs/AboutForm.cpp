/*
 * Builds the about box. A title row holds a drawn picture and the program caption in large bold
 * type. Below it is read-only text made from a template with the version, the release text and the
 * caption, and an OK button closes the dialog accepted. As a TScreenCentredForm it comes up in the
 * middle of its screen, and its size is fixed once the layout is built.
 */
#include "ui/dialogs/AboutForm.h"

#include "model/Common.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString ProgramVersion = QStringLiteral("2.17");
const QString ReleaseDate = QStringLiteral("март 2021");

// %1 takes the version, %2 the release text and %3 the program caption, in the order of the arg
// call below.
const QString AboutTemplate = QStringLiteral(
    "Программа создаёт, рассчитывает и вычерчивает спецификации к чертежам КМД.\n"
    "\n"
    "Версия %1 (%2 г.) \n"
    "\n"
    "Каталог металлопроката собран из открытых источников.\n"
    "\n"
    "1. Программа %3 поставляется «как есть», без каких-либо гарантий; вы используете её на свой страх и риск.\n"
    "2. Автор не несёт ответственности за потерю данных или повреждение оборудования.");

// The program's picture: an I-beam section on a blue plate.
QPixmap programPicture()
{
    // The 48 by 48 picture matches the fixed size that the label is given below.
    QPixmap picture(48, 48);
    // Transparent, so the corners outside the rounded plate do not show.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 160));
    p.drawRoundedRect(QRectF(1, 1, 46, 46), 8, 8);
    p.setBrush(QColor(235, 240, 245));
    // The flanges span x 10 to 38 and are 6 high (y 9–15 and 33–39). The web spans x 21 to 27
    // between them.
    p.drawPolygon(QPolygon({{10, 9}, {38, 9}, {38, 15}, {27, 15}, {27, 33}, {38, 33}, {38, 39}, {10, 39},
                            {10, 33}, {21, 33}, {21, 15}, {10, 15}}));
    return picture;
}

}  // namespace

TfrmAbout *frmAbout = nullptr;

TfrmAbout::TfrmAbout(QWidget *mainWindow)
    : TScreenCentredForm(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("О программе"));

    Label1 = new QLabel(ProgramCaption, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(21);
    titleFont.setBold(true);
    Label1->setFont(titleFont);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(programPicture());
    Image1->setFixedSize(48, 48);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette memoPalette = Memo1->palette();
    // The base takes the button colour, so the text reads as part of the dialog and not as an
    // editor.
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    Memo1->setPalette(memoPalette);
    Memo1->setPlainText(AboutTemplate.arg(ProgramVersion, ReleaseDate, ProgramCaption));

    auto *buttons = new QDialogButtonBox(this);
    BitBtn1 = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // As the default button, OK takes Enter.
    BitBtn1->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *title = new QHBoxLayout;
    title->addWidget(Image1);
    // The stretch gives all spare width to the caption, so the picture keeps its 48 pixels.
    title->addWidget(Label1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(title);
    layout->addWidget(Memo1);
    layout->addWidget(buttons);
    // Runs after the layouts are complete, so the size that the layout needs includes every
    // control.
    SetDesignedSize(QSize(440, 300));
}
