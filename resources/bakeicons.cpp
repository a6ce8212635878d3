// Renders one SVG icon into a raster file (PNG or ICO, chosen by the output
// suffix) at build time, so that the bundle holds real images behind the
// icon paths that name a raster format.
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <QStringList>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QTextStream err(stderr);
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() != 4) {
        err << "usage: bakeicons SOURCE.svg OUTPUT.(png|ico) SIZE\n";
        return 2;
    }
    const int size = args.at(3).toInt();
    if (size <= 0 || size > 256) {
        err << "size must be 1 to 256 pixels\n";
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        err << "cannot read " << args.at(1) << "\n";
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();

    QImageWriter writer(args.at(2), QFileInfo(args.at(2)).suffix().toLatin1());
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
        err << "cannot write " << args.at(2) << ": " << writer.errorString() << "\n";
        return 1;
    }
    return 0;
}
