#include "scratchvolume.h"

// Windows has no tmpfs to mount for one test; the tests that need a full or
// read-only volume skip there with this reason.
ScratchVolume::ScratchVolume(const QString &mountPoint, int)
    : m_path(mountPoint)
    , m_error(QStringLiteral("a volume of its own for one test needs Linux's tmpfs"))
{
}

ScratchVolume::~ScratchVolume() = default;

bool ScratchVolume::fill()
{
    return false;
}

bool ScratchVolume::makeReadOnly()
{
    return false;
}
