#include "PointerReadout.h"

#include "LivePictures.h"
#include "Magnifier.h"
#include "SettingKeys.h"

#include <QEvent>
#include <QGraphicsView>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>

namespace {

// The camera's new frames show in the value while the pointer rests.
constexpr int followMs = 250;

} // namespace

PointerReadout::PointerReadout(QGraphicsView& view, LivePictures& pictures, QStatusBar& bar,
                               const QSettings& settings, QObject* parent)
    : QObject(parent)
    , view(view)
    , viewport(view.viewport())
    , pictures(pictures)
    , settings(settings)
{
    label = new QLabel(&bar);
    label->setObjectName("pointerReadout");
    bar.addPermanentWidget(label);
    follow.setInterval(followMs);
    connect(&follow, &QTimer::timeout, this, [this] { readAt(pointer); });
    // Moves without a button held reach the viewport only when it tracks them.
    view.viewport()->setMouseTracking(true);
    view.viewport()->installEventFilter(this);
}

QString PointerReadout::text() const { return label ? label->text() : QString(); }

void PointerReadout::readAt(QPoint viewportPoint)
{
    pointer = viewportPoint;
    const PixelReading reading = pictures.pixelAt(view.mapToScene(viewportPoint));
    if (label)
        label->setText(PixelReadout::text(reading, readSetting(settings, Keys::pixelsPerMm)));
    if (Magnifier* shown = viewMagnifier())
        shown->setCaption(reading.isValid() ? PixelReadout::valueText(reading) : QString());
}

void PointerReadout::clear()
{
    follow.stop();
    if (label)
        label->clear();
    // Only the one already found: a view being taken down is asked nothing.
    if (magnifier)
        magnifier->setCaption(QString());
}

Magnifier* PointerReadout::viewMagnifier()
{
    if (!magnifier)
        magnifier = view.viewport()->findChild<Magnifier*>();
    return magnifier;
}

bool PointerReadout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport) {
        if (event->type() == QEvent::MouseMove) {
            readAt(static_cast<QMouseEvent*>(event)->pos());
            follow.start();
        } else if (event->type() == QEvent::Leave) {
            clear();
        }
    }
    return QObject::eventFilter(watched, event);
}
