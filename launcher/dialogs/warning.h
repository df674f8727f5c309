#ifndef WARNING_H
#define WARNING_H

#include <QMessageBox>

// Every refusal the user causes is shown the same way: a modal warning titled
// "Zerivurad" with the given buttons and no default button.
QMessageBox::StandardButton showWarning(QWidget *parent, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

#endif
