#pragma once

#include "RowEncoder.h"

// A baseline JPEG through libjpeg, at the quality Qt's writer gives the same
// number, with the comment in a COM segment.
class JpegRowEncoder : public RowEncoder
{
public:
    JpegRowEncoder(QSize size, bool grey, int quality, const QByteArray& comment);
    ~JpegRowEncoder() override;

    bool write(const uchar* rows, qsizetype bytesPerLine, int count) override;
    bool finish() override;

private:
    struct State;
    void start(QSize size, bool grey, int quality, const QByteArray& comment);
    void takeError();

    std::unique_ptr<State> state;
    int rowsLeft = 0;
};
