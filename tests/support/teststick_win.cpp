/*
 * Takes the stick's two names from ZERIVURAD_STICK_DRIVES and mounts nothing itself: "M: N:" gives
 * first() "M:" and second() "N:", while any other number of entries sets missing().
 */
#include "teststick.h"

#include "scratchvolume.h"

#include <QStringList>

TestStick::TestStick(const QString &)
{
    const QStringList drives =
        qEnvironmentVariable("ZERIVURAD_STICK_DRIVES").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (drives.size() != 2) {
        m_missing = QStringLiteral("needs the drive letters tests/catalog/storedpath-under-wine.sh maps");
        return;
    }
    m_first = drives.at(0);
    m_second = drives.at(1);
}

TestStick::~TestStick() = default;

bool TestStick::unmountFirst()
{
    // The script takes the letter away between its phases.
    return false;
}
