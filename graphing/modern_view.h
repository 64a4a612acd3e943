// A graph in the modern look on the view and on the page, beside the
// classic drawing that the graphics screen and the printer page always get.
//
// ShowInLook, called once a graph is drawn, gives the view the scene's
// modern picture when the program's look (graph.look) is modern: sixel,
// kitty and iTerm2 terminals show it at the window's pixel size, and
// ESTIMO_GRAPH_PNG writes it; symbol mode keeps the classic frame. The
// view's bottom row (a print's result) is written at the picture's foot.
// PrintInLook, in place of the page's own encoding: when the modern picture
// is shown and the page is of the PDF or SVG family, sends the scene drawn
// as vectors on a page of the page's size (its texts as texts) and gives
// true; otherwise false and the page prints as it is. LeaveLook forgets the
// scene (CloseGraphics). On the program's one thread.
#pragma once

#include "graphing/plot_scene.h"

namespace graphing {

void ShowInLook(PlotScene scene);
bool PrintInLook();
void LeaveLook();
// True while a scene is shown in the modern look.
bool ShownInModernLook();

}  // namespace graphing
