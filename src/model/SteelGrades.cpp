/*
 * Turns the indented lines of the user's steel grades file into a tree, and splits a node's text
 * into a grade name and the information after it. LoadSteelsFile finds and reads the file, passes
 * its lines to ParseSteels, and reports a missing file, a failed read or a bad indent with an
 * empty or partial tree.
 */
#include "model/SteelGrades.h"

#include "model/Common.h"
#include "model/TextListFile.h"
#include "model/Logger.h"

#include <QFileInfo>

namespace {

int indentOf(const QString &line)
{
    int depth = 0;
    while (depth < line.size() && (line.at(depth) == QLatin1Char(' ') || line.at(depth) == QLatin1Char('\t')))
        ++depth;
    return depth;
}

}  // namespace

TSteelTree ParseSteels(const QStringList &lines)
{
    TSteelTree tree;
    // The open nodes from the root down to the last node added.
    QList<QList<TSteelNode> *> path;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int depth = indentOf(line);
        // The first line always starts the tree, whatever its indentation.
        const qsizetype level = path.isEmpty() ? 0 : depth;
        // A line may go at most one level below the last: depth 2 right after a level 0 line, with
        // path size 1, stops the parse there.
        if (level > path.size()) {
            tree.BadLine = int(i + 1);
            break;
        }
        QList<TSteelNode> &siblings = level == 0 ? tree.Groups : path.at(level - 1)->last().Children;
        siblings.append({line.mid(depth), {}});
        // Cutting path back to level, then adding this list, keeps its size at level + 1, so the
        // next line may go one level deeper.
        path.resize(level);
        path.append(&siblings);
    }
    return tree;
}

TSteel SteelFromNodeText(const QString &text)
{
    const QString trimmed = text.trimmed();
    // For text "A B C" the grade name is "A" and the information is "B C".
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {trimmed, {}};
    return {trimmed.left(blank).trimmed(), trimmed.mid(blank + 1).trimmed()};
}

TSteelTree LoadSteelsFile()
{
    const QString path = GetUserDataFile(QStringLiteral("/Steels.txt"));
    if (!QFileInfo(path).isFile()) {
        ShowError(QStringLiteral("Файл \"Steels.txt\" со списком марок сталей не найден в каталоге \"%1\"!")
                      .arg(UserDataFolder));
        return {};
    }
    QStringList lines;
    if (!LoadTextListFile(path, lines)) {
        ShowError(QStringLiteral("Файл \"%1\" со списком марок сталей не удалось прочитать!").arg(path));
        return {};
    }
    TSteelTree tree = ParseSteels(lines);
    if (tree.BadLine > 0)
        ShowError(QStringLiteral("Неверный отступ в строке %1 файла \"Steels.txt\" со списком марок сталей!\r\n\r\n"
                                 "Список марок сталей прочитан не полностью.")
                      .arg(tree.BadLine));
    return tree;
}
