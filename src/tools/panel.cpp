/*
 * Builds the instruction panel's starting layout as plain data, before any tool has changed it.
 */
#include "tools/panel.h"

namespace horodisk {

namespace {
// Fields not passed in keep PanelControl's defaults, so each control starts hidden, enabled and
// with black text.
PanelControl Make(int left, int top, int width, int height, std::string text, Color back) {
    PanelControl c;
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
    c.Text = std::move(text);
    c.BackColor = back;
    return c;
}
}  // namespace

// Positions and sizes are in twips, given as left, top, width, height. The indexes matter, because
// the tools and Interaction address controls by number: DialogBut[0] is OK and DialogBut[1] is
// Cancel.
PanelState PanelState::Design() {
    const Color grey = RGB(192, 192, 192);
    const Color white = RGB(255, 255, 255);
    PanelState p;
    p.DialogLab[0] = Make(75, 225, 2250, 285, "", grey);
    p.DialogLab[1] = Make(90, 945, 1455, 270, "", grey);
    p.DialogLab[2] = Make(90, 2970, 1545, 270, "", grey);
    p.DialogText[0] = Make(1395, 2535, 705, 285, "1.00", white);
    // Instructions held in a text box, grey like the labels, unlike the white boxes for typing.
    p.DialogText[1] = Make(60, 1575, 2355, 855,
                           "Enter length (a number \r\n"
                           "between 0 and 10 units) \r\n"
                           "below.  Next, click mouse on \r\n"
                           "one endpoint.  Lastly, click \r\n"
                           "on a point along the line you \r\n"
                           "want to construct.\r\n",
                           grey);
    p.DialogText[2] = Make(525, 2520, 705, 285, "1.00", white);
    p.DialogBut[0] = Make(1470, 2940, 825, 315, "OK", grey);
    p.DialogBut[1] = Make(1605, 1065, 825, 315, "Cancel", grey);
    return p;
}

}  // namespace horodisk
