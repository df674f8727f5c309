#ifndef COMPANIONPAGE_H
#define COMPANIONPAGE_H

#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class CheckWidget;
}

// One tab's page in the companion dialog: a check box per program of the tab.
// Box k stands for the k-th entry of the tab, whose path is programPaths[k].
class CompanionPage : public QWidget
{
    Q_OBJECT

public:
    explicit CompanionPage(QWidget *parent = nullptr);
    ~CompanionPage() override;

    void addPath(const QString &path);
    // Puts a program on box `index` (0..49) and shows it; other indexes are ignored.
    void showProgram(const QString &name, int index);
    // Names joined by ";" and paths joined by "?" of the checked boxes, in box order.
    QPair<QString, QString> checkedPrograms() const;

private:
    std::unique_ptr<Ui::CheckWidget> ui;
    QStringList programPaths;
};

#endif
