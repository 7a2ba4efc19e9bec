#pragma once

#include <QMainWindow>

class QLabel;
class QMdiArea;

namespace zivo::ui {

// The main window: a multiple-document frame with the menu, tool bar and status bar from which
// every working window is opened.
class TWFmmain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TWFmmain(const QString &databaseLocation, QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_mdi; }
    // Status panels 0 to 4: " 用户：", the user, " 提示：", the hint, the database location.
    QLabel *statusPanel(int index) const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QMdiArea *m_mdi;
    QList<QLabel *> m_panels;
};

} // namespace zivo::ui
