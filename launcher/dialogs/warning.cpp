#include "warning.h"

QMessageBox::StandardButton showWarning(QWidget *parent, const QString &text,
                                        QMessageBox::StandardButtons buttons)
{
    return QMessageBox::warning(parent, QStringLiteral("Zerivurad"), text, buttons);
}
