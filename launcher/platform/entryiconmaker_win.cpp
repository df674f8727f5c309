#include "entryiconmaker.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPixmap>
#include <QRect>

#include <algorithm>
#include <string>

#include <qt_windows.h>
#include <commctrl.h>
#include <commoncontrols.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

// Qt's own file icons ask the shell for their pictures only when first
// painted, on the GUI thread, where a program on a slow share would hold up
// the window. Here the shell is asked on the lookup thread of the program's
// volume, and the icon holds its pictures from the start, each made at its
// size in device pixels: a scaled screen gets the program's larger pictures,
// not the 32-pixel one blown up.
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

QImage atSize(const QImage &picture, int size)
{
    if (picture.isNull() || (picture.width() == size && picture.height() == size))
        return picture;
    return picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A program's own picture at `size` pixels, read from its resources: the
// one of its pictures that fits the size best, scaled by Windows where none
// has it; null for a program without an icon. (Wine's shell gives every
// program a plain document icon instead.)
QImage programPicture(const std::wstring &path, int size)
{
    HICON icon = nullptr;
    if (SHDefExtractIconW(path.c_str(), 0, 0, &icon, nullptr, MAKELONG(size, 0)) != S_OK)
        return QImage();
    return atSize(takePicture(icon), size);
}

// Where the picture covers anything.
QRect drawnBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

constexpr int JumboSizeAtLeast = 128;

// The shell's image lists of every size, smallest first (16, 32, 48 and 256
// pixels at 100 %; the first two grow with the system's scale).
class ShellImageLists
{
public:
    ShellImageLists()
    {
        for (const int kind : {SHIL_SMALL, SHIL_LARGE, SHIL_EXTRALARGE, SHIL_JUMBO}) {
            IImageList *list = nullptr;
            int width = 0;
            int height = 0;
            if (SUCCEEDED(SHGetImageList(kind, IID_PPV_ARGS(&list))) && list) {
                if (SUCCEEDED(list->GetIconSize(&width, &height)) && width > 0)
                    m_lists << List{list, width};
                else
                    list->Release();
            }
        }
        std::sort(m_lists.begin(), m_lists.end(), [](const List &a, const List &b) { return a.size < b.size; });
    }
    ~ShellImageLists()
    {
        for (const List &list : qAsConst(m_lists))
            list.list->Release();
    }
    ShellImageLists(const ShellImageLists &) = delete;
    ShellImageLists &operator=(const ShellImageLists &) = delete;

    // The picture of the system's icon `index` at `size` pixels, from the
    // smallest list that holds it at least that large.
    QImage picture(int index, int size) const
    {
        int chosen = 0;
        while (chosen + 1 < m_lists.size() && m_lists.at(chosen).size < size)
            ++chosen;
        for (int at = chosen; at >= 0; --at) {
            HICON icon = nullptr;
            if (FAILED(m_lists.at(at).list->GetIcon(index, ILD_TRANSPARENT, &icon)))
                continue;
            const QImage picture = takePicture(icon);
            if (picture.isNull())
                continue;
            // A file kind without large pictures has its small one in the
            // corner of the jumbo list's square: the next list is better.
            if (at > 0 && picture.width() >= JumboSizeAtLeast) {
                const QRect drawn = drawnBounds(picture);
                const int next = m_lists.at(at - 1).size;
                if (drawn.right() < next && drawn.bottom() < next)
                    continue;
            }
            return atSize(picture, size);
        }
        return QImage();
    }

private:
    struct List
    {
        IImageList *list;
        int size;
    };
    QList<List> m_lists;
};

// The index of the shell's icon for a file in the system's image lists; -1
// when the shell has none.
int systemIconIndex(const std::wstring &path)
{
    SHFILEINFOW info = {};
    if (!SHGetFileInfoW(path.c_str(), 0, &info, sizeof(info), SHGFI_SYSICONINDEX))
        return -1;
    return info.iIcon;
}

QList<QImage> programPictures(const std::wstring &path, const QList<int> &sizes)
{
    QList<QImage> pictures;
    for (const int size : sizes) {
        const QImage picture = programPicture(path, size);
        if (picture.isNull())
            return {};
        pictures << picture;
    }
    return pictures;
}

// What the shell shows for any other file, or for a program without an icon.
QList<QImage> shellPictures(const std::wstring &path, const QList<int> &sizes)
{
    const int index = systemIconIndex(path);
    if (index < 0)
        return {};
    const ShellImageLists lists;
    QList<QImage> pictures;
    for (const int size : sizes) {
        const QImage picture = lists.picture(index, size);
        if (!picture.isNull())
            pictures << picture;
    }
    return pictures;
}

} // namespace

struct EntryIconMaker::State
{
    // Held while pictures become pixmaps; `stopped` is set under it.
    QMutex pixmaps;
    bool stopped = false;
};

EntryIconMaker::EntryIconMaker(const QList<int> &pixelSizes)
    : m_pixelSizes(pixelSizes)
    , m_state(std::make_unique<State>())
{
}

EntryIconMaker::~EntryIconMaker() = default;

QIcon EntryIconMaker::icon(const QString &path)
{
    // No lock: the shell answers each volume's thread on its own, and one
    // slow share must not hold up the icons of the others.
    // The shell's icon handlers need COM on the thread that asks.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    QList<QImage> pictures;
    if (QFileInfo(path).suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0)
        pictures = programPictures(native, m_pixelSizes);
    if (pictures.isEmpty())
        pictures = shellPictures(native, m_pixelSizes);
    if (SUCCEEDED(com))
        CoUninitialize();
    QMutexLocker lock(&m_state->pixmaps);
    QIcon icon;
    if (m_state->stopped)
        return icon;
    for (const QImage &picture : qAsConst(pictures))
        icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

void EntryIconMaker::stop()
{
    QMutexLocker lock(&m_state->pixmaps);
    m_state->stopped = true;
}

QIcon EntryIconMaker::standardIcon()
{
    return drawnAt(QFileIconProvider().icon(QFileIconProvider::File), m_pixelSizes);
}

void EntryIconMaker::keepOnly(const QSet<qint64> &)
{
    // Nothing is kept here besides the icons themselves.
}
