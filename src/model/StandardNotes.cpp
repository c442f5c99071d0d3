/*
 * Supplies the notes offered for a position: a fixed built-in list, and reading and writing the
 * user's own list as a text list file named by fileName.
 */
#include "model/StandardNotes.h"

#include "model/Common.h"
#include "model/TextListFile.h"

namespace {

// The leading slash lets the name be appended straight to a folder path, as both the load and the
// save do.
const QString fileName = QStringLiteral("/Notes.txt");

}  // namespace

QStringList BuiltInNotes()
{
    return {QStringLiteral("вальц."), QStringLiteral("вырез"), QStringLiteral("вырез по R"),
            QStringLiteral("гнуть"),  QStringLiteral("кос.рез"), QStringLiteral("ов.отв."),
            QStringLiteral("скос"),   QStringLiteral("сн.ф."),  QStringLiteral("стр.1т"),
            QStringLiteral("ф.л."),   QStringLiteral("фр.1т"),  QStringLiteral("фр.2т")};
}

bool LoadNotesFile(QStringList &notes)
{
    return LoadTextListFileOrWarn(
        GetUserDataFile(fileName),
        QStringLiteral("Не найден файл \"Notes.txt\" со списком примечаний для позиций!\r\n\r\n"
                       "Список примечаний будет недоступен."),
        QStringLiteral("Файл \"%1\" со списком примечаний не удалось прочитать!"), notes);
}

void SaveNotesFile(const QStringList &notes)
{
    SaveTextListFile(UserDataFolder + fileName, notes);
}
