#pragma once

#include "SnapshotWriter.h"

#include <QImage>
#include <QString>
#include <QToolButton>

class QStatusBar;
class SnapshotViewer;

// The status bar's last snapshot: a thumbnail of the last one written, or
// "dropped" or "failed" when the last was not; a click opens the picture
// in the snapshot viewer.
class LastSnapshotButton : public QToolButton
{
    Q_OBJECT

public:
    static constexpr int thumbnailHeight = SnapshotWriter::thumbnailHeight;

    // Takes its place at the right end of `bar`.
    LastSnapshotButton(SnapshotWriter& writer, QStatusBar& bar);

    // `thumbnail` of the snapshot `path`, which the next showWritten() shows.
    void keepThumbnail(const QString& path, const QImage& thumbnail);
    void showWritten(const QString& path, bool ok);
    void showDropped(const QString& path);
    // The last snapshot written, empty before the first.
    QString lastWritten() const { return written; }
    SnapshotViewer* viewer() const { return shownIn; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    enum class Outcome { None, Written, Dropped, Failed };

    void openViewer();

    Outcome last = Outcome::None;
    QString written;
    QString attempted;
    QString thumbnailPath;
    QImage thumbnail;
    SnapshotViewer* shownIn = nullptr;
};
