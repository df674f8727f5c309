#ifndef TABCLOSEMARK_H
#define TABCLOSEMARK_H

#include <QAbstractButton>
#include <QIcon>

// The cross on a tab that closes it: the launcher's own picture, the lit one
// while the pointer is on it. Sized, placed and explained as the tab bar's own
// close buttons are. The bar drew these pictures once through a style sheet,
// which then styled and measured the whole bar through its rules.
class TabCloseMark : public QAbstractButton
{
    Q_OBJECT

public:
    TabCloseMark(const QIcon &picture, const QIcon &litPicture, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_picture;
    QIcon m_litPicture;
};

#endif
