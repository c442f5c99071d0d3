#pragma once

#include "model/Records.h"

#include <QList>
#include <QString>
#include <QStringList>

// The steel grades file "Steels.txt": an indented tree, one node per line.
// Level 0 lines are groups of grades, level 1 lines the grades themselves;
// deeper lines are shown but cannot be chosen.

struct TSteelNode {
    QString Text;
    QList<TSteelNode> Children;
};

struct TSteelTree {
    QList<TSteelNode> Groups;
    // The first line indented more than one level deeper than the line
    // before it (1-based), 0 when the whole file was read; the lines before
    // it form the tree.
    int BadLine = 0;
};

// Builds the tree by the indentation rule: each leading blank or tab is
// one level.
TSteelTree ParseSteels(const QStringList &lines);

// The grade that a level 1 node's text names: the name up to the first
// blank, then the information after it (for example its standard).
TSteel SteelFromNodeText(const QString &text);

// The user's steel grades. A missing file or a badly indented line is
// reported; the tree then holds what was read.
TSteelTree LoadSteelsFile();
