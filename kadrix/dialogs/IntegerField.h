#pragma once

#include <QLineEdit>
#include <cstdint>
#include <optional>

namespace kadrix::dialogs {

// An edit that takes digits only, right-aligned, as the numeric fields of
// the register's dialogs.
QLineEdit* makeIntegerEdit(QWidget* parent);

// The integer a field holds: optional blanks, an optional sign, digits,
// optional blanks, within the 32-bit range; empty otherwise.
std::optional<int32_t> integerIn(const QString& text);

} // namespace kadrix::dialogs
