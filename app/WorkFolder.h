#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The folder the program works in: its settings, calibration files, marks and
// snapshots live there. Unless another is named, it is the user's own one,
// which the first start makes and fills with the sample files.
class WorkFolder
{
    Q_DECLARE_TR_FUNCTIONS(WorkFolder)

public:
    // $XDG_DATA_HOME/vistrel, that is ~/.local/share/vistrel unless set otherwise.
    static QString perUserPath();

    // Makes `folder` when it is missing and copies into it each of `samples`
    // that it does not hold yet; a file already there is never replaced.
    // Returns what failed, one message each.
    static QStringList seed(const QString& folder, const QStringList& samples);

    // Why a folder named by the user cannot be worked in; empty when it can.
    static QString unusableReason(const QString& folder);

    // Makes `folder` the current one, which every relative path of the
    // program starts from. Returns why it could not; empty when it did.
    static QString enter(const QString& folder);
};
