#include "render/globals.h"

unsigned int fill_colors[32 * 41] = {};

QBrush patternBrushes[22];

QPoint polygon_points[MAX_POLYGON_POINTS];
long npoints = 0;
int lastlistpx = -1;
int lastlistpy = -1;
bool done = false;

QPoint farpts[MAX_ARROW_POINTS];
long nfpts = 0;
QPoint barpts[MAX_ARROW_POINTS];
long nbpts = 0;

int action_on = 0;
int cur_command = 0;
ElasticProc elastic_proc = nullptr;
ElasticProc elastic_box_proc = nullptr;
int fix_x = 0;
int fix_y = 0;
int cur_x = 0;
int cur_y = 0;
bool setcenter = false;
int setcenter_x = 0;
int setcenter_y = 0;
