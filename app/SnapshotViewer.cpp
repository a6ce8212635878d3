#include "SnapshotViewer.h"

#include "ImageConversion.h"
#include "SnapshotFolder.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {

// Scaled by OpenCV: Qt's smooth scaling of large images runs on its pool
// (see ImageConversion).
QImage scaledToFit(const QImage& screen, QSize room)
{
    if (screen.isNull() || room.width() <= 0 || room.height() <= 0)
        return screen;
    const QSize size = screen.size().scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (size == screen.size())
        return screen;
    QImage scaled(size, ImageConversion::screenFormat);
    if (scaled.isNull())
        return QImage();
    cv::Mat to = ImageConversion::matOver(scaled);
    cv::resize(ImageConversion::matOver(screen), to, to.size(), 0, 0,
               size.width() < screen.width() ? cv::INTER_AREA : cv::INTER_LINEAR);
    return scaled;
}

} // namespace

SnapshotViewer::SnapshotViewer(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("snapshotViewer");
    area = new QScrollArea(this);
    area->setAlignment(Qt::AlignCenter);
    canvas = new QLabel(area);
    canvas->setAlignment(Qt::AlignCenter);
    area->setWidget(canvas);
    caption = new QLabel(this);
    previous = new QPushButton(this);
    next = new QPushButton(this);
    fit = new QPushButton(this);
    actualSize = new QPushButton(this);
    previous->setShortcut(QKeySequence(Qt::Key_Left));
    next->setShortcut(QKeySequence(Qt::Key_Right));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(caption, 1);
    for (QPushButton* button : {previous, next, fit, actualSize}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(area, 1);
    layout->addLayout(buttons);
    connect(previous, &QPushButton::clicked, this, &SnapshotViewer::showPrevious);
    connect(next, &QPushButton::clicked, this, &SnapshotViewer::showNext);
    connect(fit, &QPushButton::clicked, this, [this] { setFitted(true); });
    connect(actualSize, &QPushButton::clicked, this, [this] { setFitted(false); });
    retranslate();
    resize(900, 600);
}

void SnapshotViewer::open(const QString& path)
{
    current = path;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    image = ImageConversion::converted(reader.read(), ImageConversion::screenFormat);
    present();
}

void SnapshotViewer::setFitted(bool on)
{
    fitted = on;
    present();
}

QString SnapshotViewer::message() const
{
    if (current.isEmpty())
        return QString();
    const QString name = QFileInfo(current).fileName();
    return image.isNull() ? tr("Cannot read %1").arg(name)
                          : tr("%1  %2 x %3").arg(name).arg(image.width()).arg(image.height());
}

void SnapshotViewer::retranslate()
{
    setWindowTitle(tr("Snapshot"));
    previous->setText(tr("Previous"));
    next->setText(tr("Next"));
    fit->setText(tr("Fit"));
    actualSize->setText(tr("1:1"));
    caption->setText(message());
}

void SnapshotViewer::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (fitted)
        present();
}

void SnapshotViewer::step(int by)
{
    const QString neighbour = SnapshotFolder::neighbour(current, by);
    if (!neighbour.isEmpty())
        open(neighbour);
}

void SnapshotViewer::present()
{
    caption->setText(message());
    previous->setEnabled(!SnapshotFolder::neighbour(current, -1).isEmpty());
    next->setEnabled(!SnapshotFolder::neighbour(current, 1).isEmpty());
    fit->setEnabled(!fitted);
    actualSize->setEnabled(fitted);
    area->setWidgetResizable(fitted);
    const QImage shown = fitted ? scaledToFit(image, area->viewport()->size()) : image;
    canvas->setPixmap(shown.isNull() ? QPixmap() : QPixmap::fromImage(shown));
    if (!fitted)
        canvas->adjustSize();
}
