#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QSize>
#include <QString>

#include <memory>

// Encodes an image that arrives a band of rows at a time, top to bottom, so
// that encoding can start while the rest is still being drawn. Rows are
// 8-bit grey, or 32-bit colour laid out as QImage::Format_RGB32.
class RowEncoder
{
    Q_DECLARE_TR_FUNCTIONS(RowEncoder)

public:
    virtual ~RowEncoder() = default;

    // The encoder of `format` ("jpg" or "png") for an image of `size`; null
    // for any other format, which is encoded from the whole image. `comment`
    // (UTF-8 text) goes into the file as its comment.
    static std::unique_ptr<RowEncoder> create(const QByteArray& format, QSize size, bool grey, int quality,
                                              const QByteArray& comment);

    // The next `count` rows, `bytesPerLine` apart. False once anything failed.
    virtual bool write(const uchar* rows, qsizetype bytesPerLine, int count) = 0;
    // Ends the file after the last row. False when it failed.
    virtual bool finish() = 0;

    // The whole file, once finished.
    QByteArray& bytes() { return encoded; }
    // Why it failed; empty while it has not.
    const QString& error() const { return failure; }

protected:
    // A caller that hands over more or fewer rows than the image has.
    static QString tooManyRows() { return tr("more rows than the image has"); }
    static QString tooFewRows() { return tr("the image ended before its last row"); }

    QByteArray encoded;
    QString failure;
};
