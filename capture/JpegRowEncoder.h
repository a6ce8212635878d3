#pragma once

#include "RowEncoder.h"

// A baseline JPEG through libjpeg, at the quality Qt's writer gives the same
// number, with the comment in a COM segment.
class JpegRowEncoder : public RowEncoder
{
public:
    JpegRowEncoder(QSize size, bool grey, int quality, const QByteArray& comment);
    ~JpegRowEncoder() override;

private:
    bool writeRows(const uchar* rows, qsizetype bytesPerLine, int count) override;
    bool finishFile() override;

    struct State;
    void start(QSize size, bool grey, int quality, const QByteArray& comment);
    void takeError();

    std::unique_ptr<State> state;
};
