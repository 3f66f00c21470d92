#pragma once

#include <QAbstractListModel>
#include <QString>

namespace qv::app {

// Entries "prefix1" … "prefixN" made when shown, never stored: a drop-down
// list of 61,001 of them opens at once.
class NumberedListModel : public QAbstractListModel {
    Q_OBJECT
public:
    NumberedListModel(const QString& prefix, int count, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QString prefix_;
    int count_;
};

} // namespace qv::app
