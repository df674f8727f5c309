#include "entryiconmaker.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

QIcon EntryIconMaker::drawnAt(const QIcon &icon, const QList<int> &pixelSizes)
{
    QIcon drawn;
    if (icon.isNull())
        return drawn;
    for (const int size : pixelSizes) {
        // An image of device pixels: the icon picks its picture for this
        // many pixels, not for what a scaled screen would make of them.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            icon.paint(&painter, image.rect());
        }
        drawn.addPixmap(QPixmap::fromImage(image));
    }
    return drawn;
}
