/*
 * Hands out one icon per program file and keeps it until the file's size or time of change
 * differs. icon() stamps the file, looks in m_kept under the mutex, and on a miss has m_maker make
 * the picture unlocked before storing it. known() answers from that table alone, and keepOnly()
 * trims it and then the maker.
 */
#include "entryiconprovider.h"

#include "filestamp.h"

#include <QGuiApplication>
#include <QMutexLocker>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {
constexpr int LogicalSizes[] = {EntryIconProvider::ListIconSize, EntryIconProvider::TileIconSize};

// Each logical size at the scale of every screen: what painting an icon on
// any of them asks for.
QList<int> screensPixelSizes()
{
    QList<qreal> scales;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        scales << screen->devicePixelRatio();
    if (scales.isEmpty())
        scales << qApp->devicePixelRatio();
    QList<int> sizes;
    for (const qreal scale : qAsConst(scales)) {
        for (const int size : LogicalSizes) {
            // Rounded up so that no picture is too small: 16 at scale 1.1 is 17.6, so 18. The 0.01
            // keeps a rounding error such as 20.000001 from becoming 21.
            const int pixels = int(std::ceil(size * scale - 0.01));
            if (!sizes.contains(pixels))
                sizes << pixels;
        }
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}
} // namespace

EntryIconProvider::EntryIconProvider()
    : m_pixelSizes(screensPixelSizes())
    , m_maker(m_pixelSizes)
    , m_standard(m_maker.standardIcon())
{
}

EntryIconProvider::~EntryIconProvider() = default;

void EntryIconProvider::stop()
{
    m_maker.stop();
}

QIcon EntryIconProvider::icon(const QString &path)
{
    // Stamped before the icon is made: if the file changes in between, the older version is kept
    // and the next call makes the icon again.
    const FileStamp file = stampOf(path);
    const Version version{file.size, file.modified};
    {
        QMutexLocker lock(&m_mutex);
        const auto kept = m_kept.constFind(path);
        if (kept != m_kept.constEnd() && kept->version == version)
            return kept->icon;
    }
    // Made without the lock: a slow volume holds up only its own icons.
    const QIcon made = m_maker.icon(path);
    QMutexLocker lock(&m_mutex);
    m_kept.insert(path, Kept{version, made});
    return made;
}

QIcon EntryIconProvider::known(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    return m_kept.value(path).icon;
}

void EntryIconProvider::keepOnly(const QSet<QString> &paths)
{
    QSet<qint64> kept;
    {
        QMutexLocker lock(&m_mutex);
        for (auto it = m_kept.begin(); it != m_kept.end();) {
            if (paths.contains(it.key())) {
                kept.insert(it->icon.cacheKey());
                ++it;
            } else {
                it = m_kept.erase(it);
            }
        }
    }
    // Called once the lock is gone; the cache keys tell the maker which icons are still held here.
    m_maker.keepOnly(kept);
}

QIcon EntryIconProvider::standardIcon() const
{
    return m_standard;
}

QList<int> EntryIconProvider::pixelSizes() const
{
    return m_pixelSizes;
}
