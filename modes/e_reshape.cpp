#include "modes/e_reshape.h"

void reshaping_line(CFigContext *, int, int) {}
void reshaping_spline(CFigContext *, int, int) {}
void reshaping_arc(CFigContext *, int, int) {}
void reshaping_ellipse(CFigContext *, int, int) {}
