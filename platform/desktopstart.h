#pragma once
// The program's start on the desktop. Without a graphical desktop to show its
// windows on (no display, or one that refuses the connection), Qt would end the
// program with an abort and advice to reinstall it; instead the program says in
// one line what it needs and ends with status 1.

#include <QApplication>

#include <memory>

inline constexpr const char* kNeedsDesktop = "Wrenquill needs a graphical desktop";

// The application object, or the program ends as above.
std::unique_ptr<QApplication> StartOnDesktop(int& argc, char** argv);
