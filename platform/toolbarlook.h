#pragma once
// A tool bar whose panel is drawn once and then copied. The standard style
// draws the panel's lines pixel by pixel across the whole window, and the
// painter hands every long run of pixels to helper threads and waits for them:
// that made the tool bar the slowest part of the main window to draw, each time
// one of its buttons changed. The picture is drawn again whenever what it
// depends on changes (size, state, colours, position in its area).

class QToolBar;

// Gives the tool bar a style of its own, the desktop's style but for the panel.
// Other styles than the standard one may animate their panels, so with those the
// panel is drawn as before.
void KeepPanelAsPicture(QToolBar* toolBar);
