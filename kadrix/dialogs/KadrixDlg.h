#pragma once

#include "register/Messages.h"
#include "register/Register.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>
#include <optional>
#include <utility>

namespace kadrix::dialogs {

// The subject dialog: enter or edit the current subject, add a club (which
// is then selected, with a word that it was added), or pick a subject of
// the register. OK stores the values into the current subject; saving it
// is up to the caller.
class KadrixDlg : public QDialog {
    Q_OBJECT

public:
    KadrixDlg(reg::Register& reg, reg::Messages& messages, QWidget* parent = nullptr);

    // The dialog's values, exchanged with the controls.
    int32_t weight = 0;
    int32_t height = 0;
    QString givenName;
    QString familyName;
    QString comment;
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    QString newClubName;
    int32_t sex = 0; // 0 female, 1 male, -1 neither

    QLineEdit* givenNameEdit() const { return givenNameEdit_; }
    QLineEdit* familyNameEdit() const { return familyNameEdit_; }
    QLineEdit* dayEdit() const { return dayEdit_; }
    QLineEdit* monthEdit() const { return monthEdit_; }
    QLineEdit* yearEdit() const { return yearEdit_; }
    QComboBox* clubList() const { return clubList_; }
    QLineEdit* newClubEdit() const { return newClubEdit_; }
    QLineEdit* weightEdit() const { return weightEdit_; }
    QLineEdit* heightEdit() const { return heightEdit_; }
    QLineEdit* commentEdit() const { return commentEdit_; }
    QComboBox* searchList() const { return searchList_; }
    QPushButton* pickUpButton() const { return pickUpButton_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QPushButton* addClubButton() const { return addClubButton_; }
    // "Club added" after Add club, until the name is typed again.
    QLabel* clubAddedLabel() const { return clubAddedLabel_; }
    QRadioButton* femaleButton() const { return femaleButton_; }
    QRadioButton* maleButton() const { return maleButton_; }

public slots:
    void accept() override;

private slots:
    void addClub();
    void pickUpSelected();

private:
    void buildControls();
    void fillClubs();
    void selectClub(const QString& club);
    void takeValuesFromCurrentSubject();
    // Controls to values (`fromControls`) or values to controls. Reading
    // stops at a field that holds no integer, or one outside its range,
    // with the message and the focus on it, and returns false.
    bool exchange(bool fromControls);
    bool exchangeInteger(QLineEdit* edit, int32_t& value, bool fromControls,
        std::optional<std::pair<int32_t, int32_t>> range = std::nullopt);

    reg::Register& reg_;
    reg::Messages& messages_;

    QLineEdit* givenNameEdit_ = nullptr;
    QLineEdit* familyNameEdit_ = nullptr;
    QLineEdit* dayEdit_ = nullptr;
    QLineEdit* monthEdit_ = nullptr;
    QLineEdit* yearEdit_ = nullptr;
    QComboBox* clubList_ = nullptr;
    QLineEdit* newClubEdit_ = nullptr;
    QLineEdit* weightEdit_ = nullptr;
    QLineEdit* heightEdit_ = nullptr;
    QLineEdit* commentEdit_ = nullptr;
    QComboBox* searchList_ = nullptr;
    QPushButton* pickUpButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* addClubButton_ = nullptr;
    QLabel* clubAddedLabel_ = nullptr;
    QRadioButton* femaleButton_ = nullptr;
    QRadioButton* maleButton_ = nullptr;
    QButtonGroup* sexGroup_ = nullptr;
};

} // namespace kadrix::dialogs
