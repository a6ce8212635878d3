// Runs every input of the fuzz corpus through the fuzz target's entry point,
// so that the ordinary test run (any compiler, no libFuzzer) covers them too.
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    const QFileInfoList inputs = QDir(VISTREL_FUZZ_CORPUS).entryInfoList(QDir::Files);
    if (inputs.isEmpty()) {
        std::fprintf(stderr, "no corpus in %s\n", VISTREL_FUZZ_CORPUS);
        return 1;
    }
    for (const QFileInfo& input : inputs) {
        QFile file(input.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(input.filePath()));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
        std::printf("replayed %s\n", qPrintable(input.fileName()));
    }
    return 0;
}
