#pragma once

#include <QMap>
#include <QStringList>
#include <QWidget>

class QBoxLayout;
class QComboBox;

namespace qv::app {

// A strip of controls docked below the toolbar, built from one of the
// dialog-bar templates; controls are addressed by their command ids.
class DialogBar : public QWidget {
    Q_OBJECT
public:
    // Null for a template that does not exist.
    static DialogBar* create(int templateId, QWidget* parent = nullptr);

    int templateId() const { return templateId_; }
    QWidget* control(int id) const { return controls_.value(id); }
    void showControl(int id, bool visible);
    // The 0-based selection of a drop-down list; -1 without one.
    int selectedIndex(int id) const;
    void fillDropDown(int id, const QStringList& texts, int selection);
    // "prefix1" … "prefixN", made when shown: 61,001 entries open at once.
    void fillNumberedDropDown(int id, const QString& prefix, int count, int selection);

signals:
    void commandIssued(int id);
    // The operator chose an entry (not emitted for changes by the program).
    void selectionChanged(int id, int index);

private:
    DialogBar(int templateId, QWidget* parent);
    void addButton(QBoxLayout* layout, int id, const QString& text, int width = 0);
    void addDropDown(QBoxLayout* layout, int id, const QString& caption, const QStringList& items);
    QBoxLayout* addGroup(QBoxLayout* layout, const QString& title);
    void buildCurveGraphBar(QBoxLayout* row);
    void buildDigitalBar(QBoxLayout* row);
    void buildTestBar(QBoxLayout* row);
    void buildBarGraphBar(QBoxLayout* row);
    QComboBox* dropDown(int id) const;

    int templateId_;
    QMap<int, QWidget*> controls_;
};

} // namespace qv::app
