#include "entryiconprovider.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPixmap>

#include <string>

#include <qt_windows.h>
#include <objbase.h>
#include <shellapi.h>

// Qt's own file icons ask the shell for their pictures only when first
// painted, on the GUI thread, where a program on a slow share would hold up
// the window. Here the shell is asked on the lookup thread of the program's
// volume, and the icon holds its pictures from the start.
namespace {

// The 32-bit picture of one of an icon's bitmaps, top row first as QImage
// keeps it; null when Windows does not hand it out.
QImage bitsOf(HBITMAP bitmap, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    const int rows = GetDIBits(dc, bitmap, 0, UINT(height), image.bits(), &format, DIB_RGB_COLORS);
    DeleteDC(dc);
    return rows == height ? image : QImage();
}

bool hasAlpha(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                return true;
        }
    }
    return false;
}

// An icon handle as a picture with its transparency; null for an icon in
// black and white alone, which gets the standard icon instead.
QImage imageOf(HICON icon)
{
    ICONINFO parts = {};
    if (!GetIconInfo(icon, &parts))
        return QImage();
    QImage image;
    BITMAP colour = {};
    if (parts.hbmColor && GetObjectW(parts.hbmColor, sizeof(colour), &colour))
        image = bitsOf(parts.hbmColor, colour.bmWidth, colour.bmHeight);
    // Icons of older programs keep their transparency in the mask alone:
    // black there is drawn, white lets the background through.
    if (!image.isNull() && !hasAlpha(image)) {
        const QImage mask = bitsOf(parts.hbmMask, colour.bmWidth, colour.bmHeight);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const bool drawn = mask.isNull() || (mask.pixel(x, y) & 0xffffff) == 0;
                line[x] = (line[x] & 0xffffff) | (drawn ? 0xff000000u : 0u);
            }
        }
    }
    if (parts.hbmColor)
        DeleteObject(parts.hbmColor);
    if (parts.hbmMask)
        DeleteObject(parts.hbmMask);
    return image;
}

// The picture an icon handle shows, and the handle given back.
QImage takePicture(HICON icon)
{
    if (!icon)
        return QImage();
    const QImage image = imageOf(icon);
    DestroyIcon(icon);
    return image;
}

// A program's own icon, large and small, read from its resources, as the
// shell shows it; none for a program without one. (Wine's shell gives every
// program a plain document icon instead.)
QList<QImage> programPictures(const std::wstring &path)
{
    HICON large = nullptr;
    HICON small = nullptr;
    if (ExtractIconExW(path.c_str(), 0, &large, &small, 1) == 0)
        return {};
    QList<QImage> pictures{takePicture(large), takePicture(small)};
    pictures.removeAll(QImage());
    return pictures;
}

// What the shell shows for any other file, or for a program without an icon.
QList<QImage> shellPictures(const std::wstring &path)
{
    QList<QImage> pictures;
    for (const UINT size : {UINT(SHGFI_LARGEICON), UINT(SHGFI_SMALLICON)}) {
        SHFILEINFOW info = {};
        if (SHGetFileInfoW(path.c_str(), 0, &info, sizeof(info), SHGFI_ICON | size)) {
            const QImage picture = takePicture(info.hIcon);
            if (!picture.isNull())
                pictures << picture;
        }
    }
    return pictures;
}

} // namespace

EntryIconProvider::EntryIconProvider() = default;

QIcon EntryIconProvider::icon(const QString &path)
{
    // No lock: the shell answers each volume's thread on its own, and one
    // slow share must not hold up the icons of the others.
    // The shell's icon handlers need COM on the thread that asks.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    QList<QImage> pictures;
    if (QFileInfo(path).suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0)
        pictures = programPictures(native);
    if (pictures.isEmpty())
        pictures = shellPictures(native);
    QIcon icon;
    for (const QImage &picture : qAsConst(pictures))
        icon.addPixmap(QPixmap::fromImage(picture));
    if (SUCCEEDED(com))
        CoUninitialize();
    return icon;
}
