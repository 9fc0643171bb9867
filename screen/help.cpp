#include "screen/help.h"

#include <algorithm>
#include <cstring>

#include "platform/gr.h"
#include "screen/modes.h"
#include "texts/texts.h"

int helpTop = 0;

namespace {

// The pane starts just below the third row of boxes: 18 rows of gaps plus
// three box heights under the top of the panel.
constexpr int PANEL_GAPS = 18;
constexpr int BOX_ROWS = 3;

}  // namespace

void DrawHelp(int mode, int step) {
  if (mode < 0 || mode >= MODE_COUNT) return;
  GrContext* const previous = GrCurrentContext();
  GrSetContext(nullptr);

  const int y0 = panelTop[mode] + PANEL_GAPS + BOX_ROWS * boxH[mode];
  const int bottom = modeHeight[mode];
  const int width = modeWidth[mode];
  const int lineHeight = boxText.font->height;

  // A clip box wholly outside the screen would leave the clip box as it is
  // and the clear would wipe the whole screen: there is no pane then.
  if (y0 < bottom && width > 0) {
    GrSetClipBox(0, y0, width - 1, bottom - 1);
    GrClearClipBox(clNight);
    GrResetClipBox();
  }

  if (lineHeight <= bottom - y0) {
    helpTop += step;
    if (helpTop < 0) helpTop += 1;
    if (helpTop > HELP_LINE_COUNT - 1) helpTop -= 1;
    // Steps are -1, 0 or +1; anything larger still keeps a valid line.
    helpTop = std::clamp(helpTop, 0, HELP_LINE_COUNT - 1);
    for (int i = helpTop, y = y0; i < HELP_LINE_COUNT && y < bottom; ++i, y += lineHeight) {
      const char* line = HelpLine(i);
      GrDrawString(line, static_cast<int>(std::strlen(line)), 0, y, &boxText);
    }
  }

  GrSetContext(previous);
}
