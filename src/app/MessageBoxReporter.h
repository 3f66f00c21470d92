#pragma once

#include "core/Reporter.h"

class QWidget;

namespace qv::app {

// Shows each report as a modal message box with an OK button.
class MessageBoxReporter : public core::Reporter {
public:
    explicit MessageBoxReporter(QWidget* parent = nullptr)
        : parent_(parent)
    {
    }
    void report(const std::string& message) override;

private:
    QWidget* parent_;
};

} // namespace qv::app
