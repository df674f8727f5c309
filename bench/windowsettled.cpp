#include "windowsettled.h"

#include "launchertabs.h"
#include "mainwindow.h"
#include "programitem.h"
#include "tabmodel.h"
#include "windowdriver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardItemModel>
#include <QTimer>

namespace WindowSettled {

namespace {
bool allAnswered(TabModel *model)
{
    for (int tab = 0; tab < model->count(); ++tab) {
        const QStandardItemModel *tiles = model->madeTiles(tab);
        if (!tiles)
            return false;
        for (int row = 0; row < tiles->rowCount(); ++row) {
            if (ProgramItem::reach(tiles->item(row)) == ProgramReach::Unknown)
                return false;
        }
    }
    return true;
}
} // namespace

bool waitForAnswers(const MainWindow &window, int limitMs)
{
    WindowDriver::iconCount(window);
    TabModel *model = WindowDriver::tabs(window)->model();
    const QDeadlineTimer deadline(limitMs);
    // Wakes the wait below when no answer comes.
    QTimer tick;
    tick.start(50);
    while (!allAnswered(model)) {
        if (deadline.hasExpired())
            return false;
        // The answers come as events; waiting for them leaves the cores to
        // the lookup threads.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace WindowSettled
