/*
 * Reads a line edit as a base-10 integer within an inclusive range, or tells the operator what to
 * enter and selects the field.
 */
#include "FieldValidation.h"

#include "OperatorPrompts.h"

#include <QLineEdit>

namespace qv::app {

std::optional<int32_t> validatedInteger(
    QLineEdit* edit, IntegerRange range, OperatorPrompts& prompts)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok, 10);
    if (!ok || value < range.min || value > range.max) {
        // Only the all-default range, the full int32 span, counts as unbounded; a range such as
        // {5, 260} gets the wording that names both bounds.
        const bool unbounded = range.min == IntegerRange {}.min && range.max == IntegerRange {}.max;
        prompts.message(unbounded ? QStringLiteral("Please enter an integer.")
                                  : QStringLiteral("Please enter an integer between %1 and %2.")
                                        .arg(range.min)
                                        .arg(range.max));
        edit->setFocus();
        edit->selectAll();
        return std::nullopt;
    }
    return value;
}

} // namespace qv::app
