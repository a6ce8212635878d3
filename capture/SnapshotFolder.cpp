#include "SnapshotFolder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Runs of digits compare as numbers, the rest as text: "shot9" before "shot10".
bool namedBefore(const QString& a, const QString& b)
{
    int i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const int startA = i, startB = j;
            while (i < a.size() && a[i].isDigit())
                ++i;
            while (j < b.size() && b[j].isDigit())
                ++j;
            // Leading zeros aside, the longer run is the larger number.
            const QString numberA = a.mid(startA, i - startA), numberB = b.mid(startB, j - startB);
            const auto trimmed = [](const QString& digits) {
                int zeros = 0;
                while (zeros + 1 < digits.size() && digits[zeros] == '0')
                    ++zeros;
                return digits.mid(zeros);
            };
            const QString valueA = trimmed(numberA), valueB = trimmed(numberB);
            if (valueA.size() != valueB.size())
                return valueA.size() < valueB.size();
            if (valueA != valueB)
                return valueA < valueB;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

} // namespace

QStringList SnapshotFolder::pictures(const QString& folder)
{
    const QDir dir(folder);
    QStringList names = dir.entryList({"*.bmp", "*.jpg", "*.jpeg", "*.png"}, QDir::Files | QDir::Readable);
    // Numbers in names (barcodes, counters) sort as numbers.
    std::sort(names.begin(), names.end(), namedBefore);
    QStringList paths;
    for (const QString& name : names)
        paths << dir.absoluteFilePath(name);
    return paths;
}

QString SnapshotFolder::neighbour(const QString& path, int step)
{
    const QFileInfo file(path);
    const QStringList all = pictures(file.absolutePath());
    const int at = all.indexOf(file.absoluteFilePath());
    if (at < 0)
        return QString();
    const int wanted = at + step;
    return wanted >= 0 && wanted < all.size() ? all[wanted] : QString();
}
