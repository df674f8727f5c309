#ifndef SETTINGSDIALOG_H
#define SETTINGSDIALOG_H

#include "launchersettings.h"

#include <QDialog>

class QCheckBox;
class QKeySequenceEdit;
class QLabel;

// "Beim Anmelden starten" as the dialog shows it: whether this launcher
// starts at log-in in this folder, and how; or which other copy of the
// launcher an entry for the folder starts (that entry is not the dialog's to
// change).
struct LoginStart
{
    bool on = false;
    bool trayOnly = false;
    QString otherProgram;

    bool operator==(const LoginStart &other) const
    {
        return on == other.on && trayOnly == other.trayOnly && otherProgram == other.otherProgram;
    }
};

// "Einstellungen …": the global key (one combination, or "Keine"), the
// notification-area icon, closing into it, hiding after a start from the
// search, and "Verlauf löschen" (done on OK, undoable as every change). It shows what it is given and says what the user chose; the
// window stores and applies it.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // `keyNote` says why the key set now does not work (empty when it does);
    // `trayAvailable` whether the desktop shows a notification area.
    SettingsDialog(const LauncherSettings &settings, const QString &keyNote, bool trayAvailable,
                   QWidget *parent = nullptr, const LoginStart &loginStart = {});

    LauncherSettings settings() const;
    LoginStart loginStart() const;
    // "Verlauf löschen" was pressed.
    bool clearHistoryChosen() const { return m_clearHistory; }

public slots:
    // OK: a key that can never be the key is refused here, and the dialog stays.
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QKeySequenceEdit *m_keyEdit;
    // Why the key does not work; it goes as soon as another key is chosen.
    QLabel *m_keyNote;
    QCheckBox *m_trayIcon;
    QCheckBox *m_closeToTray;
    QCheckBox *m_hideAfterSearchStart;
    QCheckBox *m_loginStart;
    QCheckBox *m_loginTrayOnly;
    QString m_loginOtherProgram;
    bool m_clearHistory = false;
};

#endif
