// Windows has no desktop entries; its launch table never asks for one.
#include "desktopentrylauncher.h"

namespace DesktopEntryLauncher {

bool launch(const QString &)
{
    return false;
}

QString refusal(const QString &)
{
    return QStringLiteral("Desktop-Einträge können nur unter Linux gestartet werden.");
}

struct Judge::Folders
{
};

Judge::Judge() = default;
Judge::~Judge() = default;

QString Judge::refusal(const QString &path, const DesktopEntry &)
{
    return DesktopEntryLauncher::refusal(path);
}

} // namespace DesktopEntryLauncher
