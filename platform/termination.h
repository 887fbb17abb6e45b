#pragma once
// A termination request (SIGTERM, SIGHUP, SIGINT) or the end of the desktop
// session closes the window the normal way, so its close check runs and an
// unsaved page is never lost without the question.

#include <functional>

class QWidget;

// closeCheck runs at the session's end; returning false asks the session to stay.
void CloseOnTerminationRequest(QWidget* window, std::function<bool()> closeCheck);
