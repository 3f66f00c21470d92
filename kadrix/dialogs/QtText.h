/*
 * Converts text between the register's UTF-16 strings and QString, which is UTF-16 too, so nothing
 * is re-encoded.
 */
#pragma once

#include <QString>
#include <string>

namespace kadrix::dialogs {

inline QString qText(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

inline std::u16string registerText(const QString& text)
{
    return text.toStdU16String();
}

} // namespace kadrix::dialogs
