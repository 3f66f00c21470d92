#pragma once

#include <QLineEdit>
#include <cstdint>
#include <optional>

namespace kadrix::dialogs {

// A right-aligned edit for the numeric fields of the register's dialogs.
// It takes a decimal mark too, so that a fraction typed stays visible and
// is refused at OK rather than losing its mark in silence.
QLineEdit* makeIntegerEdit(QWidget* parent);

// The integer a field holds: optional blanks, an optional sign, digits,
// optional blanks, within the 32-bit range; empty otherwise.
std::optional<int32_t> integerIn(const QString& text);

} // namespace kadrix::dialogs
