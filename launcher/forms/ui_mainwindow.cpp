/*
 * Builds the main window's content: a coloured bar with six buttons across the top and, below it,
 * an empty horizontal layout for other code to fill. Both sit at fixed positions on the central
 * widget, which setupUi hands to the window once it is complete. retranslateUi then sets the texts
 * and can be called again, as it creates nothing.
 */
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMainWindow>
#include <QPushButton>
#include <QWidget>

namespace Ui {

namespace {
// The bar's style sheet names no selector, so its blue background also reaches the buttons inside
// it. A widget's own sheet wins over its parent's, and this one keeps them white.
const char *const ButtonStyle = "background-color: rgb(255, 255, 255);";

QPushButton *makeButton(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setStyleSheet(QString::fromLatin1(ButtonStyle));
    return button;
}
} // namespace

void MainWindow::setupUi(QMainWindow *window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(800, 433);
    // At the minimum width of 600 the last button still fits, as it ends at x 595 (520 + 75).
    window->setMinimumSize(QSize(600, 300));
    QIcon icon;
    icon.addFile(QStringLiteral(":/Bilder/Zerivurad.ico"), QSize(), QIcon::Normal, QIcon::Off);
    window->setWindowIcon(icon);

    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    horizontalLayoutWidget = new QWidget(centralWidget);
    horizontalLayoutWidget->setObjectName(QStringLiteral("horizontalLayoutWidget"));
    // centralWidget gets no layout, so resizing the window does not by itself move or stretch this
    // area or the bar; they keep the geometry given here until other code changes it.
    horizontalLayoutWidget->setGeometry(QRect(10, 40, 771, 381));
    horizontalLayout = new QHBoxLayout(horizontalLayoutWidget);
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(11, 11, 11, 11);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // Zero margins let the content use the full 771 by 381 pixels of its holder.
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    widget = new QWidget(centralWidget);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(QRect(0, 0, 801, 31));
    widget->setStyleSheet(QStringLiteral("background-color: rgb(30, 163, 211);"));

    pushButton = makeButton(widget, "pushButton", QRect(10, 5, 71, 23));
    pushButton_2 = makeButton(widget, "pushButton_2", QRect(90, 5, 141, 23));
    pushButton_2->setCheckable(false);
    pushButton_3 = makeButton(widget, "pushButton_3", QRect(240, 5, 101, 23));
    pushButton_4 = makeButton(widget, "pushButton_4", QRect(350, 5, 75, 23));
    pushButton_5 = makeButton(widget, "pushButton_5", QRect(435, 5, 75, 23));
    pushButton_6 = makeButton(widget, "pushButton_6", QRect(520, 5, 75, 23));

    // The window takes ownership of the central widget here, and with it of all the widgets
    // created above.
    window->setCentralWidget(centralWidget);
    retranslateUi(window);
}

void MainWindow::retranslateUi(QMainWindow *window)
{
    auto tr = [](const char *text) { return QCoreApplication::translate("MainWindow", text); };
    window->setWindowTitle(tr("MirvoZerivurad"));
    pushButton->setText(tr("&Beenden"));
    pushButton_2->setText(tr("&Tabreihenfolge ändern"));
    pushButton_3->setToolTip(tr("Im normalen Modus werden Programme direkt hinzugefügt.\n"
                                "Im Expertenmodus öffnet sich bei jedem hinzugefügten\n"
                                "Programm der Dialog „Hinzufügen/Ändern“."));
    // Each call puts this text back, whatever the button showed before.
    pushButton_3->setText(tr("Normaler &Modus"));
    pushButton_4->setToolTip(tr("Fügt ein neues Programm ein."));
    pushButton_4->setText(tr("&Hinzufügen"));
    pushButton_5->setToolTip(tr("Stellt die Standard-Tabs oder die Standardgröße des Fensters wieder her.\n"
                                "Beides lässt sich mit „Rückgängig“ zurücknehmen."));
    pushButton_5->setText(tr("&Standard"));
    pushButton_6->setText(tr("&Info"));
}

} // namespace Ui
