#pragma once

#include <QImage>
#include <QSet>

// How many colours a sample of the picture's pixels holds: a real picture has more to it
// than a few flat colours.
inline int DistinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 5) {
        for (int x = 0; x < image.width(); x += 5)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}
