#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Whether the X11 display a window would go to answers. Without one, Qt
// aborts the program with advice to reinstall it; this says why in one line.
class DisplayCheck
{
    Q_DECLARE_TR_FUNCTIONS(DisplayCheck)

public:
    // Empty when a window can be shown or another platform than X11 is asked
    // for (which Qt then answers for itself); else why not, one line.
    static QString problem(const QStringList& arguments);
};
