#include "AboutDlg.h"

#include "ToolbarIcons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv::app {

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Xurel_Quorvalenta"));
    auto* row = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setPixmap(programPicture(64));
    row->addWidget(picture);
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(QStringLiteral("Quorvalenta"), this));
    texts->addWidget(new QLabel(QStringLiteral("ver 2.9"), this));
    row->addLayout(texts);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    setMinimumWidth(titleWidth());
}

int CAboutDlg::titleWidth() const
{
    // The window system draws the title in its own, often bold, font,
    // beside the window's icon and buttons; the contents alone are narrower.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(windowTitle()) + 8 * metrics.height();
}

} // namespace qv::app
