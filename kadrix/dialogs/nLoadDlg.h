#pragma once

#include "register/Messages.h"
#include "register/Register.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

namespace kadrix::dialogs {

// The load dialog: pick a subject whose data to open, or browse freely.
// End codes: 11 "Load subject data", 12 "Load old data", 2 Cancel, 1 Enter.
class nLoadDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int loadSubjectDataCode = 11;
    static constexpr int loadOldDataCode = 12;
    static constexpr int cancelCode = 2;
    static constexpr int enterCode = 1;

    nLoadDlg(reg::Register& reg, reg::Messages& messages, QWidget* parent = nullptr);

    QComboBox* subjectList() const { return subjectList_; }
    QPushButton* loadSubjectDataButton() const { return loadSubjectDataButton_; }
    QPushButton* loadOldDataButton() const { return loadOldDataButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void loadSubjectData();

private:
    reg::Register& reg_;
    reg::Messages& messages_;
    QComboBox* subjectList_ = nullptr;
    QPushButton* loadSubjectDataButton_ = nullptr;
    QPushButton* loadOldDataButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace kadrix::dialogs
