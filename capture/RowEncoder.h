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
    bool write(const uchar* rows, qsizetype bytesPerLine, int count);
    // Ends the file after the last row. False when it failed.
    bool finish();

    // The whole file, once finished.
    QByteArray& bytes() { return encoded; }
    // Why it failed; empty while it has not.
    const QString& error() const { return failure; }

protected:
    explicit RowEncoder(int height)
        : rowsLeft(height)
    {
    }

    // The format's own work, once the rows are known to fit the image.
    virtual bool writeRows(const uchar* rows, qsizetype bytesPerLine, int count) = 0;
    virtual bool finishFile() = 0;

    QByteArray encoded;
    QString failure;

private:
    int rowsLeft;
};
