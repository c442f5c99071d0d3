/*
 * Makes the window's editing and help actions, gives most of them pictures and connects each
 * action's triggered signal to its matching Execute member, then builds the tool bars. Several
 * actions it uses are not made in this function (actAddNewPosition, actMarkDelete,
 * actForcedUnrounded and others), so they must already exist before the picture and connection
 * steps run. A TActionUpdater is made last with a call to UpdateActions, which runs fourteen
 * update rules in turn.
 */
#include "ui/main/MainForm.h"

#include "model/Settings.h"
#include "ui/pages/ActionPictures.h"
#include "ui/main/ActionUpdater.h"

#include <QAction>

// The editing actions of the window and their update rules.

namespace {

// The action's name, by which the service mode finds the help commands.
QAction *named(QAction *action, const char *name)
{
    action->setObjectName(QLatin1String(name));
    return action;
}

}  // namespace

void TfrmMain::CreateEditingCommands()
{
    // Each caption string is passed twice to makeAction, as both its second and third argument;
    // the later actions pass an empty QString as the third.
    const QString realArea = QStringLiteral("Задать фактическую площадь позиции из листа");
    actPosSetRealArea = makeAction(this, realArea, realArea);
    const QString enumeration = QStringLiteral("Перечислить позиции в марке...");
    actEnumeration = makeAction(this, enumeration, enumeration);
    const QString pseudoMarks = QStringLiteral("Определить примаркировки для марки...");
    actPseudoMarkCount = makeAction(this, pseudoMarks, pseudoMarks);
    const QString emptyRows = QStringLiteral("\"Строки-пустышки\" в марке...");
    actEmptyPositions = makeAction(this, emptyRows, emptyRows);
    // The caption follows the selected mark.
    actMarkMarkAsHidden = makeAction(this, MarkAsHiddenCaption(false), QString(), QKeySequence(Qt::CTRL | Qt::Key_H));
    actMarksProperties = makeAction(this, QStringLiteral("Дополнительные свойства марок..."), QString());
    actManual = named(makeAction(this, QStringLiteral("Руководство пользователя..."),
                                 QStringLiteral("Руководство пользователя")),
                      "actManual");
    actFeedBack = named(makeAction(this, QStringLiteral("Оставить отзыв или предложение..."),
                                   QStringLiteral("Оставить отзыв или предложение")),
                        "actFeedBack");
    // An "&" of the address is shown, not taken for an access key.
    const QString site = QString(SiteAddress).replace(QLatin1Char('&'), QStringLiteral("&&"));
    // For an address holding "a&b", the caption gets "a&&b", which the menu shows as "a&b".
    actGoToWeb = named(makeAction(this, QStringLiteral("Посетить ") + site + QStringLiteral("..."), QString()),
                       "actGoToWeb");
    actChangeHistory = makeAction(this, QStringLiteral("История изменений..."), QString());
    actAbout = makeAction(this, QStringLiteral("О программе..."), QString());
    // These makers run before the four mark actions are appended to DocumentActions and before the
    // pictures and connections below, which use actions made outside this function.
    CreateClipboardCommands();
    CreateFieldClipboardCommands();
    // Appended, not assigned, so whatever DocumentActions already holds stays in it.
    DocumentActions.append({actMarkDelete, actMarkAddPositions, actMarkDeletePosition, actMarksProperties});

    // Adding a position and adding a mark share one picture, as do deleting a position and
    // deleting a mark.
    actAddNewPosition->setIcon(ActionPicture(TActionPicture::Add));
    actAddFewNewPosition->setIcon(ActionPicture(TActionPicture::AddSeveral));
    actDeletePosition->setIcon(ActionPicture(TActionPicture::Delete));
    actPosSetRealArea->setIcon(ActionPicture(TActionPicture::RealArea));
    actAddNewMark->setIcon(ActionPicture(TActionPicture::Add));
    actMarkDelete->setIcon(ActionPicture(TActionPicture::Delete));
    actMarkAddPositions->setIcon(ActionPicture(TActionPicture::AddToMark));
    actMarkDeletePosition->setIcon(ActionPicture(TActionPicture::DeleteFromMark));
    actEnumeration->setIcon(ActionPicture(TActionPicture::Enumerate));
    actPseudoMarkCount->setIcon(ActionPicture(TActionPicture::PseudoMarks));
    actEmptyPositions->setIcon(ActionPicture(TActionPicture::EmptyRows));
    actManual->setIcon(ActionPicture(TActionPicture::Manual));
    actFeedBack->setIcon(ActionPicture(TActionPicture::FeedBack));

    // Each connection goes to a member of this window, so a handler runs with the window as its
    // receiver. actForcedUnrounded and actMarkWeldPresense are connected here but made elsewhere,
    // so a null action would fail at this point.
    connect(actAddNewPosition, &QAction::triggered, this, &TfrmMain::actAddNewPositionExecute);
    connect(actAddFewNewPosition, &QAction::triggered, this, &TfrmMain::actAddFewNewPositionExecute);
    connect(actDeletePosition, &QAction::triggered, this, &TfrmMain::actDeletePositionExecute);
    connect(actPosSetRealArea, &QAction::triggered, this, &TfrmMain::actPosSetRealAreaExecute);
    connect(actAddNewMark, &QAction::triggered, this, &TfrmMain::actAddNewMarkExecute);
    connect(actMarkDelete, &QAction::triggered, this, &TfrmMain::actMarkDeleteExecute);
    connect(actMarkAddPositions, &QAction::triggered, this, &TfrmMain::actMarkAddPositionsExecute);
    connect(actMarkDeletePosition, &QAction::triggered, this, &TfrmMain::actMarkDeletePositionExecute);
    connect(actEnumeration, &QAction::triggered, this, &TfrmMain::actEnumerationExecute);
    connect(actPseudoMarkCount, &QAction::triggered, this, &TfrmMain::actPseudoMarkCountExecute);
    connect(actEmptyPositions, &QAction::triggered, this, &TfrmMain::actEmptyPositionsExecute);
    connect(actMarkMarkAsHidden, &QAction::triggered, this, &TfrmMain::actMarkMarkAsHiddenExecute);
    connect(actForcedUnrounded, &QAction::triggered, this, &TfrmMain::actForcedUnroundedExecute);
    connect(actMarkWeldPresense, &QAction::triggered, this, &TfrmMain::actMarkWeldPresenseExecute);
    connect(actMarksProperties, &QAction::triggered, this, &TfrmMain::actMarksPropertiesExecute);
    connect(actManual, &QAction::triggered, this, &TfrmMain::actManualExecute);
    connect(actFeedBack, &QAction::triggered, this, &TfrmMain::actFeedBackExecute);
    connect(actGoToWeb, &QAction::triggered, this, &TfrmMain::actGoToWebExecute);
    connect(actChangeHistory, &QAction::triggered, this, &TfrmMain::actChangeHistoryExecute);
    connect(actAbout, &QAction::triggered, this, &TfrmMain::actAboutExecute);

    // The tool bars are built only after every action here is made, pictured and connected.
    CreateToolBars();
    // The updater is given this window and calls UpdateActions through the lambda. Nothing else in
    // this function calls it.
    new TActionUpdater(this, [this] { UpdateActions(); });
}

// The update rules run one after another in this fixed order. Actions with no rule here, such as
// the help commands or actAddNewPosition, keep whatever enabled state they were last given.
void TfrmMain::UpdateActions()
{
    actDeletePositionUpdate();
    actPosSetRealAreaUpdate();
    actMarkDeleteUpdate();
    actMarkAddPositionsUpdate();
    actMarkDeletePositionUpdate();
    actEnumerationUpdate();
    actPseudoMarkCountUpdate();
    actEmptyPositionsUpdate();
    actMarkMarkAsHiddenUpdate();
    actForcedUnroundedUpdate();
    actCopyUpdate();
    actPasteUpdate();
    actCopyPositionFieldUpdate();
    actPastePositionFieldUpdate();
}
