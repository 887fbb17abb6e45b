#pragma once
// The desktop's standard style, drawing its slowest parts faster with the same
// pixels. The painter hands every large batch of pixel runs (a long line drawn
// pixel by pixel, a gradient or a see-through fill over many rows) to helper
// threads and waits for them, which costs more than the drawing itself. So:
// a tool bar's panel (whose lines run across the whole window) is drawn in
// tiles small enough to be drawn without helpers, and a scroll bar in strips a
// few dozen rows high, each tile a small picture the whole drawing is clipped to
// by its edges. The tiles make one
// picture, copied from then on and drawn again whenever what it shows changes
// (size, state, colours, position, range and value).
// Other styles may animate or draw outside a part's rectangle; under them the
// parts are drawn as the style draws them.

class QWidget;

// Gives widget (a tool bar or a scroll bar) a copy of the style of its own.
void UseQuickStyle(QWidget* widget);
