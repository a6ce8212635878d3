#pragma once

#include "StreamHealth.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <vector>

// The stream health of every camera as the operator reads it: the table of
// Help → Station Status, the same as text to copy (a line per camera, tabs
// between the columns), a badge's tool tip and the log's line.
class StationStatusTable
{
    Q_DECLARE_TR_FUNCTIONS(StationStatusTable)

public:
    static QStringList headers();
    // The cells of one camera's row, the camera first.
    static QStringList row(int slot, const StreamCounts& counts);
    // Headers and rows, tab-separated, a line each.
    static QString text(const std::vector<StreamCounts>& cameras);
    static QString toolTip(int slot, const StreamCounts& counts);
    // Untranslated, as the rest of the log.
    static QString logLine(int slot, const StreamCounts& counts);
};
