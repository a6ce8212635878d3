#include "LastSnapshotButton.h"

#include "SnapshotViewer.h"

#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QStatusBar>

LastSnapshotButton::LastSnapshotButton(SnapshotWriter& writer, QStatusBar& bar)
    : QToolButton(&bar)
{
    setObjectName("lastSnapshot");
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    hide();
    connect(&writer, &SnapshotWriter::thumbnailReady, this, &LastSnapshotButton::keepThumbnail);
    connect(&writer, &SnapshotWriter::written, this,
            [this](const QString& path, bool ok, const QString&) { showWritten(path, ok); });
    connect(&writer, &SnapshotWriter::dropped, this, [this](const QString& path, int) { showDropped(path); });
    connect(this, &QToolButton::clicked, this, &LastSnapshotButton::openViewer);
    bar.addPermanentWidget(this);
}

void LastSnapshotButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void LastSnapshotButton::keepThumbnail(const QString& path, const QImage& picture)
{
    thumbnailPath = path;
    thumbnail = picture;
}

void LastSnapshotButton::showWritten(const QString& path, bool ok)
{
    attempted = path;
    last = ok ? Outcome::Written : Outcome::Failed;
    if (ok) {
        written = QFileInfo(path).absoluteFilePath();
        // The writer's thumbnail of this very file; the file is not read again.
        const QImage shown = thumbnailPath == path ? thumbnail : QImage();
        setIcon(shown.isNull() ? QIcon() : QIcon(QPixmap::fromImage(shown)));
        setIconSize(shown.size());
    }
    thumbnailPath.clear();
    thumbnail = QImage();
    setToolButtonStyle(ok ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
    retranslate();
    show();
}

void LastSnapshotButton::showDropped(const QString& path)
{
    attempted = path;
    last = Outcome::Dropped;
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    retranslate();
    show();
}

void LastSnapshotButton::retranslate()
{
    const QString name = QFileInfo(attempted).fileName();
    switch (last) {
    case Outcome::None:
        break;
    case Outcome::Written:
        setToolTip(tr("Last snapshot: %1. Click to view it.").arg(name));
        break;
    case Outcome::Dropped:
        setText(tr("dropped"));
        setToolTip(tr("The last snapshot, %1, was dropped.").arg(name));
        break;
    case Outcome::Failed:
        setText(tr("failed"));
        setToolTip(tr("The last snapshot, %1, could not be written.").arg(name));
        break;
    }
    if (shownIn)
        shownIn->retranslate();
}

// Opens the last picture written, also after a later one failed.
void LastSnapshotButton::openViewer()
{
    if (written.isEmpty())
        return;
    if (!shownIn)
        shownIn = new SnapshotViewer(window());
    shownIn->open(written);
    shownIn->show();
    shownIn->raise();
}
