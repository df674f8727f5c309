/*
 * Shows the launcher's settings for editing and gives them back as values. The constructor copies
 * the settings and the login state into the widgets, and settings() and loginStart() read them out
 * again; nothing is stored here. Key presses in the key field pass through eventFilter, which
 * keeps the field to a single combination, and accept() lets the dialog close only with a key that
 * GlobalHotkey does not refuse.
 */
#include "settingsdialog.h"

#include "fixedsize.h"
#include "globalhotkey.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int NoteWidth = 380;

// An empty text gives a hidden label, which takes no room in the layout until someone sets a text
// and shows it.
QLabel *noteLabel(const QString &text, const char *objectName)
{
    auto *note = new QLabel(text);
    note->setObjectName(QLatin1String(objectName));
    note->setWordWrap(true);
    note->setFixedWidth(NoteWidth);
    if (text.isEmpty())
        note->hide();
    return note;
}

QCheckBox *checkBox(const QString &text, bool checked, const char *objectName)
{
    auto *box = new QCheckBox(text);
    box->setObjectName(QLatin1String(objectName));
    box->setChecked(checked);
    return box;
}
} // namespace

// The key is read as portable text, the form settings() writes, so it does not depend on the
// language of the system.
SettingsDialog::SettingsDialog(const LauncherSettings &settings, const QString &keyNote, bool trayAvailable,
                               QWidget *parent, const LoginStart &loginStart)
    : QDialog(parent)
    , m_keyEdit(new QKeySequenceEdit(QKeySequence::fromString(settings.globalKey, QKeySequence::PortableText)))
    , m_keyNote(noteLabel(keyNote, "keyNote"))
    , m_trayIcon(checkBox(QStringLiteral("Symbol im Infobereich anzeigen"), settings.trayIcon, "trayIconBox"))
    , m_closeToTray(checkBox(QStringLiteral("Beim Schließen im Infobereich weiterlaufen"), settings.closeToTray,
                             "closeToTrayBox"))
    , m_hideAfterSearchStart(checkBox(QStringLiteral("Nach dem Starten aus der Suche ausblenden"),
                                      settings.hideAfterSearchStart, "hideAfterStartBox"))
    , m_loginStart(checkBox(QStringLiteral("Beim Anmelden starten"), loginStart.on, "loginStartBox"))
    , m_loginTrayOnly(checkBox(QStringLiteral("Beim Anmelden nur im Infobereich starten"), loginStart.trayOnly,
                               "loginTrayBox"))
    , m_loginOtherProgram(loginStart.otherProgram)
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setWindowModality(Qt::ApplicationModal);
    m_keyEdit->setObjectName(QStringLiteral("keyEdit"));
    auto *noKey = new QPushButton(QStringLiteral("Keine"));
    noKey->setObjectName(QStringLiteral("noKeyButton"));
    // Push buttons in a dialog are auto-default and would answer Enter while focused; this leaves
    // Enter to OK.
    noKey->setAutoDefault(false);
    // Clearing changes the sequence, so the note about the former key goes as well.
    connect(noKey, &QPushButton::clicked, m_keyEdit, &QKeySequenceEdit::clear);
    m_keyEdit->installEventFilter(this);
    // What was said of the key before is about that key only.
    connect(m_keyEdit, &QKeySequenceEdit::keySequenceChanged, m_keyNote, [this] {
        m_keyNote->clear();
        m_keyNote->hide();
    });
    // Closing into a tray that is not shown would leave nothing to click.
    m_closeToTray->setEnabled(m_trayIcon->isChecked());
    // Only the availability follows the tray box. The tick itself stays, and settings() reports it
    // even while the box is greyed.
    connect(m_trayIcon, &QCheckBox::toggled, m_closeToTray, &QWidget::setEnabled);

    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("Tastenkombination zum Aufrufen:")));
    keyRow->addWidget(m_keyEdit, 1);
    keyRow->addWidget(noKey);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(keyRow);
    layout->addWidget(m_keyNote);
    layout->addSpacing(6);
    layout->addWidget(m_trayIcon);
    layout->addWidget(m_closeToTray);
    layout->addWidget(noteLabel(trayAvailable ? QString() : QStringLiteral("Dieser Desktop zeigt keinen Infobereich."),
                                "trayNote"));
    layout->addWidget(m_hideAfterSearchStart);
    layout->addSpacing(6);
    // An entry that starts another copy of the launcher here stays as it is.
    m_loginStart->setEnabled(m_loginOtherProgram.isEmpty());
    // Needs both: a start box that is ticked but greyed, because another program holds the entry,
    // leaves this one greyed too.
    const auto updateTrayOnly = [this] { m_loginTrayOnly->setEnabled(m_loginStart->isEnabled() && m_loginStart->isChecked()); };
    // Called once by hand, since toggled is raised only by later changes.
    updateTrayOnly();
    connect(m_loginStart, &QCheckBox::toggled, m_loginTrayOnly, updateTrayOnly);
    layout->addWidget(m_loginStart);
    layout->addWidget(m_loginTrayOnly);
    layout->addWidget(noteLabel(m_loginOtherProgram.isEmpty()
                                    ? QString()
                                    : QStringLiteral("Beim Anmelden startet in diesem Ordner schon „%1“; dieser "
                                                     "Eintrag bleibt, wie er ist.")
                                          .arg(QDir::toNativeSeparators(m_loginOtherProgram)),
                                "loginNote"));
    layout->addSpacing(6);
    // What the search and the notification area bring back first; the
    // window empties it once OK is pressed.
    auto *clearHistory = new QPushButton(QStringLiteral("Verlauf löschen"));
    clearHistory->setObjectName(QStringLiteral("clearHistoryButton"));
    clearHistory->setAutoDefault(false);
    QLabel *historyNote = noteLabel(QString(), "historyNote");
    // The press only records the wish in m_clearHistory. The button is then disabled, as a second
    // press would add nothing.
    connect(clearHistory, &QPushButton::clicked, this, [this, clearHistory, historyNote] {
        m_clearHistory = true;
        clearHistory->setEnabled(false);
        historyNote->setText(QStringLiteral("Der Verlauf wird mit „OK“ gelöscht; „Rückgängig“ holt ihn zurück."));
        historyNote->show();
    });
    auto *historyRow = new QHBoxLayout;
    historyRow->addWidget(new QLabel(QStringLiteral("Zuletzt gestartete Programme:")));
    historyRow->addStretch(1);
    historyRow->addWidget(clearHistory);
    layout->addLayout(historyRow);
    layout->addWidget(historyNote);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    // Comes before fixDialogSize, which keeps the size it finds; by now all widgets are in the
    // layout.
    adjustSize();
    fixDialogSize(this);
    m_keyEdit->setFocus();
}

// Sees the key field's events before the field does. Everything but a key press takes the usual
// way; a key press is handled completely here, so that the sequence can be trimmed right after the
// field has recorded it.
bool SettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_keyEdit || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // Esc is the dialog's, as everywhere: it cancels, and is never the key.
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is ignored, but Esc with Shift, Ctrl or another modifier goes on to the
    // field like other keys.
    if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        reject();
        return true;
    }
    // The edit records up to four combinations in a row; the key is one, so
    // the one pressed last replaces those before.
    static_cast<QObject *>(m_keyEdit)->event(event);
    const QKeySequence keys = m_keyEdit->keySequence();
    // Ctrl+K followed by Ctrl+L gives a count of 2, and keys[1], Ctrl+L, becomes the whole
    // sequence. With a count of 0 or 1 there is nothing to trim.
    if (keys.count() > 1)
        m_keyEdit->setKeySequence(QKeySequence(keys[keys.count() - 1]));
    // The field has had the event already; returning false would deliver it a second time.
    return true;
}

// Overrides the virtual slot the OK button is connected to. An empty refusal means the key can be
// used; otherwise the reason is shown, the dialog stays open and the focus returns to the key
// field.
void SettingsDialog::accept()
{
    const QString refusal = GlobalHotkey::refusalFor(m_keyEdit->keySequence());
    if (!refusal.isEmpty()) {
        m_keyNote->setText(refusal);
        m_keyNote->show();
        m_keyEdit->setFocus();
        return;
    }
    QDialog::accept();
}

LauncherSettings SettingsDialog::settings() const
{
    LauncherSettings chosen;
    // A cleared field gives an empty string, which stands for no key.
    chosen.globalKey = m_keyEdit->keySequence().toString(QKeySequence::PortableText);
    chosen.trayIcon = m_trayIcon->isChecked();
    chosen.closeToTray = m_closeToTray->isChecked();
    chosen.hideAfterSearchStart = m_hideAfterSearchStart->isChecked();
    return chosen;
}

// An entry of another program forces on to false whatever the box shows, and passes its path
// through unchanged.
LoginStart SettingsDialog::loginStart() const
{
    LoginStart chosen;
    chosen.otherProgram = m_loginOtherProgram;
    chosen.on = m_loginOtherProgram.isEmpty() && m_loginStart->isChecked();
    // Follows on: with the start box unticked this is false, even if the greyed tray box still has
    // its tick.
    chosen.trayOnly = chosen.on && m_loginTrayOnly->isChecked();
    return chosen;
}
