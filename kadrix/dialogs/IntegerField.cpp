/*
 * Gives the numeric dialog fields an editor that accepts only digits with at most one decimal
 * mark, and a parser that turns a field's text into a 32-bit integer or nothing.
 */
#include "dialogs/IntegerField.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <limits>

namespace kadrix::dialogs {

QLineEdit* makeIntegerEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight);
    // The validator admits neither a sign nor blanks, though integerIn accepts both. The edit owns
    // the validator.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*([.,][0-9]*)?")), edit));
    return edit;
}

std::optional<int32_t> integerIn(const QString& text)
{
    // The pattern is anchored at both ends, so "1.5" or "1 2" do not match. It is compiled once,
    // on first use.
    static const QRegularExpression form(QStringLiteral("^\\s*([+-]?[0-9]+)\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    // Digit runs too long for a long long fail through ok; the range test then rejects values such
    // as 2147483648.
    const qlonglong value = match.captured(1).toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int32_t>::min()
        || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

} // namespace kadrix::dialogs
