// Takes the keys named on its command line one after the other, for
// hotkey-under-wine.sh: shows a window "Tastenprobe" (Wine passes keys only
// to a program one of whose windows has the focus), takes the first key and
// says on its standard output
//   held KEY        the key is taken
//   failed MESSAGE  it is not, and why
//   called KEY      it was pressed; the next key is then taken instead
//   done            the last key was pressed the first time; it stays taken
// Keys in Qt's portable form: Ctrl+Alt+Space.
#include "globalhotkey.h"

#include <QGuiApplication>
#include <QRasterWindow>
#include <QStringList>

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QStringList keys = app.arguments().mid(1);
    if (keys.isEmpty())
        return 2;

    QRasterWindow window;
    window.setTitle(QStringLiteral("Tastenprobe"));
    window.resize(200, 100);
    window.show();

    GlobalHotkey hotkey;
    bool done = false;
    QObject::connect(&hotkey, &GlobalHotkey::failed, [](const QString &message) { say(QStringLiteral("failed ") + message); });
    const auto takeNext = [&] {
        const QString key = keys.takeFirst();
        if (hotkey.setShortcut(QKeySequence(key)))
            say(QStringLiteral("held ") + key);
    };
    QObject::connect(&hotkey, &GlobalHotkey::activated, [&] {
        say(QStringLiteral("called ") + hotkey.shortcut().toString(QKeySequence::PortableText));
        if (!keys.isEmpty()) {
            takeNext();
        } else if (!done) {
            say(QStringLiteral("done"));
            done = true;
        }
    });
    takeNext();
    return app.exec();
}
