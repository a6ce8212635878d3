#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The folder the program works in: its settings, calibration files, marks and
// snapshots live there. Unless one is named, it is the folder the program is
// started in when that holds its settings (a station's folder), otherwise
// the user's own one, which the first start makes and fills with the sample files.
class WorkFolder
{
    Q_DECLARE_TR_FUNCTIONS(WorkFolder)

public:
    struct Choice
    {
        enum class Why { Named, HoldsSettings, PerUser };
        QString folder;
        Why why;
        // The log's line naming the folder and why it was taken.
        QString logLine() const;
    };

    // `named`: the folder given on the command line, if any; `startFolder`:
    // the one the program was started in.
    static Choice choose(const QString& named, const QString& startFolder);

    // $XDG_DATA_HOME/vistrel, that is ~/.local/share/vistrel unless set otherwise.
    static QString perUserPath();

    // Makes `folder` when it is missing and copies into it each of `samples`
    // that it does not hold yet; a file already there is never replaced.
    // Returns what failed, one message each.
    static QStringList seed(const QString& folder, const QStringList& samples);

    // Why a folder named by the user cannot be worked in; empty when it can.
    // A folder that cannot be written is worked in (see readOnlyWarning).
    static QString unusableReason(const QString& folder);

    // What the window tells the operator of a folder that cannot be written;
    // empty when it can.
    static QString readOnlyWarning(const QString& folder);

    // Makes `folder` the current one, which every relative path of the
    // program starts from. Returns why it could not; empty when it did.
    static QString enter(const QString& folder);
};
