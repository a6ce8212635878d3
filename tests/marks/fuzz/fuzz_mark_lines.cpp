// Feeds arbitrary bytes to the mark readers, as a mark file and as stored
// overlay lines, then paints, measures and writes back whatever they made.
#include "InteractiveScene.h"
#include "Mark.h"
#include "MarkFile.h"
#include "TextMark.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cstddef>
#include <cstdint>

namespace {

void exercise(Mark& mark, QPainter& painter)
{
    const QStyleOptionGraphicsItem option;
    mark.boundingRect();
    mark.paint(&painter, &option, nullptr);
    mark.nudge(1, -1);
    mark.boundingRect();
    const QString line = mark.toLine();
    MarkFile::markFromLine(line, nullptr);
    TextMark::fromLine(line, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the life of the process: the offscreen platform does not
    // free its screen when the application is destroyed at exit.
    static QApplication* application = new QApplication(*argc, *argv);
    Q_UNUSED(application);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    InteractiveScene scene(nullptr, InteractiveScene::DeleteKey::RemovesSelected);
    scene.addRect(0, 0, 64, 48);

    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    scene.addMarksFrom(file);

    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (Mark* mark : scene.marks())
        exercise(*mark, painter);

    file.seek(0);
    const QStringList lines = MarkFile::readLines(file);
    for (const QString& line : lines) {
        if (std::unique_ptr<TextMark> overlay = TextMark::fromLine(line, &scene))
            exercise(*overlay, painter);
    }
    if (!lines.isEmpty()) {
        scene.restoreBarcodeMark(lines.first());
        scene.restoreDateTimeMark(lines.last());
    }
    scene.render(&painter);
    return 0;
}
