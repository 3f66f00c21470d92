#pragma once

#include <QDialog>

namespace qv::app {

// "About Xurel_Quorvalenta": name, version and the program's picture.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // The width that shows the whole title in the window's title bar.
    int titleWidth() const;
};

} // namespace qv::app
