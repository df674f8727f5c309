// Asks for one program and ends: prints the answer it had in time and
// returns, whatever the lookup thread is still waiting for.
#include "volumeprober.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    VolumeProber prober;
    std::printf("%d\n", int(prober.await(QString::fromLocal8Bit(argv[1])).reach));
    return 0;
}
