#include "LastSnapshotButton.h"

#include "ImageConversion.h"
#include "SnapshotViewer.h"
#include "SnapshotWriter.h"

#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStatusBar>

namespace {

// Read back small: the decoder scales a JPEG while it reads it.
QImage thumbnailOf(const QString& path, int height)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && size.height() > height)
        reader.setScaledSize(size.scaled(QSize(height * 8, height), Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return ImageConversion::converted(reader.read(), ImageConversion::screenFormat);
}

} // namespace

LastSnapshotButton::LastSnapshotButton(SnapshotWriter& writer, QStatusBar& bar)
    : QToolButton(&bar)
{
    setObjectName("lastSnapshot");
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    hide();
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

void LastSnapshotButton::showWritten(const QString& path, bool ok)
{
    attempted = path;
    last = ok ? Outcome::Written : Outcome::Failed;
    if (ok) {
        written = QFileInfo(path).absoluteFilePath();
        const QImage thumbnail = thumbnailOf(path, thumbnailHeight);
        setIcon(thumbnail.isNull() ? QIcon() : QIcon(QPixmap::fromImage(thumbnail)));
        setIconSize(thumbnail.size());
    }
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
