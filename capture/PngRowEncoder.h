#pragma once

#include "RowEncoder.h"

// A PNG through libpng at the compression Qt's writer gives the same
// quality, with the comment as an iTXt "Comment".
class PngRowEncoder : public RowEncoder
{
public:
    PngRowEncoder(QSize size, bool grey, int quality, const QByteArray& comment);
    ~PngRowEncoder() override;

private:
    bool writeRows(const uchar* rows, qsizetype bytesPerLine, int count) override;
    bool finishFile() override;

    struct State;
    void start(QSize size, bool grey, int quality);

    std::unique_ptr<State> state;
};
