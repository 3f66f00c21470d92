#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace qv::core {
struct SubjectDetails;
}

namespace qv::app {

class OperatorPrompts;

// "Subject dialog": the subject of the held measurement, for labs that keep
// no subject register.
class CSubjectDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNameId = 1002;
    static constexpr int kAgeId = 1003;
    static constexpr int kWeightId = 1004;
    static constexpr int kHeightId = 1005;
    static constexpr int kComment1Id = 1006;
    static constexpr int kComment2Id = 1007;
    static constexpr int kComment3Id = 1008;
    static constexpr int kFemaleId = 1026;
    static constexpr int kMaleId = 1028;

    CSubjectDlg(core::SubjectDetails& details, OperatorPrompts& prompts, QWidget* parent = nullptr);

    // The edit of a control id, for tests.
    QLineEdit* field(int id) const;
    QRadioButton* sexButton(int id) const;

    void accept() override;

private:
    core::SubjectDetails& details_;
    OperatorPrompts& prompts_;
    QLineEdit* name_ = nullptr;
    QLineEdit* age_ = nullptr;
    QLineEdit* weight_ = nullptr;
    QLineEdit* height_ = nullptr;
    QLineEdit* comment1_ = nullptr;
    QLineEdit* comment2_ = nullptr;
    QLineEdit* comment3_ = nullptr;
    QRadioButton* female_ = nullptr;
    QRadioButton* male_ = nullptr;
};

} // namespace qv::app
