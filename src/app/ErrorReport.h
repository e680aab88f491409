// The one way the window and its dialogs tell the user about a refused input or a failed
// operation: a modal box titled "Error" with the error icon, the message and an "OK" button.
// Tests replace the reporter to collect the messages instead.
#pragma once

#include <string>

#include "draw/Workspace.h"

class QWidget;

namespace t555 {

// Reports `message` through the current reporter.
void ReportError(const std::string& message);

// Installs `reporter` (an empty one restores the modal box) and returns the one it replaces.
ErrorFn SetErrorReporter(ErrorFn reporter);

// The modal box itself.
void ShowErrorBox(const std::string& message);

}  // namespace t555
