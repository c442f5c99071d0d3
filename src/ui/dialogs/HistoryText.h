#pragma once

#include <QStringList>

// The lines of the version history, newest version first.
QStringList HistoryLines();
