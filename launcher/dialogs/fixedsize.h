#ifndef FIXEDSIZE_H
#define FIXEDSIZE_H

class QDialog;

// The dialogs are laid out in fixed pixels. Windows keeps such a dialog's
// frame fixed by a hint; other window managers follow its size limits only,
// and would let the user stretch the texts and buttons out of place.
void fixDialogSize(QDialog *dialog);

#endif
