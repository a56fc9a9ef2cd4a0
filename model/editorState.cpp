// The editor's shared state and its start values.
#include "model/editorState.h"

#include "model/FigObjects.h"
#include "model/globals.h"

// These start values are assigned again in resetEditorState. Change one in both places, or a reset
// editor will differ from a newly started one.
int action_on = 0;
int cur_command = cmd::None;
int previous_command = cmd::None;
ElasticProc elastic_proc = nullptr;
ElasticProc elastic_box_proc = nullptr;
int fix_x = 0;
int fix_y = 0;
int cur_x = 0;
int cur_y = 0;
bool setcenter = false;
int setcenter_x = 0;
int setcenter_y = 0;
int num_point = 0;
int min_num_points = 0;
FigPoint last_edited_point;
float cur_angle = 0.0f;
int cur_halign = 0;
int cur_valign = 0;

int manhattan_mode = 0;
int mountain_mode = 0;
int latexline_mode = 0;
int latexarrow_mode = 0;

// The attributes from here on have no start value of their own: resetCurrentAttributes sets them,
// both during static initialisation and on every reset, so their defaults stand in one place.
// Until it first runs they are zero.
int cur_depth;
int cur_linewidth;
int cur_linestyle;
float cur_styleval;
int cur_capstyle;
int cur_joinstyle;
int cur_arctype;
int cur_boxtype;
int cur_boxradius;
int cur_numsides;
float cur_ellipseangle;
float cur_textangle;
int cur_fontsize;
int cur_textjust;
int cur_textflags;
int cur_ps_font;
int cur_latex_font;
int cur_farrowtype;
int cur_barrowtype;
bool autoforwardarrow_mode;
bool autobackwardarrow_mode;
int cur_arrowtype;
float cur_arrowthick;
float cur_arrowwidth;
float cur_arrowheight;
bool use_abs_arrowvals;
float cur_arrow_multthick;
float cur_arrow_multwidth;
float cur_arrow_multheight;
int cur_rotnangle;
int cur_numcopies;
float cur_tangnormlen;
bool tangent;
bool updatelist[UPDATE_MASK_SIZE];

namespace {

// A new attribute needs a line here, otherwise it starts at zero and keeps its old value through a
// reset.
void resetCurrentAttributes() {
  cur_depth = 50;
  cur_linewidth = 1;
  cur_linestyle = 0;
  cur_styleval = DEFAULT_STYLE_VALUE;
  cur_capstyle = 0;
  cur_joinstyle = 0;
  cur_arctype = T_OPEN_ARC;
  cur_boxtype = T_BOX;
  cur_boxradius = 7;
  cur_numsides = 6;
  cur_ellipseangle = 0.0f;
  cur_textangle = 0.0f;
  cur_fontsize = 12;
  cur_textjust = T_LEFT_JUSTIFIED;
  cur_textflags = 4;
  cur_ps_font = 0;
  cur_latex_font = 0;
  cur_farrowtype = 0;
  cur_barrowtype = 0;
  autoforwardarrow_mode = false;
  autobackwardarrow_mode = false;
  cur_arrowtype = 0;
  cur_arrowthick = 1.0f;
  cur_arrowwidth = 60.0f;
  cur_arrowheight = 120.0f;
  use_abs_arrowvals = false;
  cur_arrow_multthick = 1.0f;
  cur_arrow_multwidth = 60.0f;
  cur_arrow_multheight = 120.0f;
  cur_rotnangle = 90;
  cur_numcopies = 1;
  cur_tangnormlen = 1.0f;
  tangent = true;
  // Taken by reference so that the array itself is set; the loop follows UPDATE_MASK_SIZE if that
  // changes.
  for (bool &entry : updatelist)
    entry = true;
}

// Static start values, so that the attributes hold them before anything runs.
const bool attributesStarted = (resetCurrentAttributes(), true);

} // namespace

// Clears just the four drawing modes, so it can be called without touching the current command or
// attributes.
void resetConstraints() {
  manhattan_mode = 0;
  mountain_mode = 0;
  latexline_mode = 0;
  latexarrow_mode = 0;
}

// Puts the shared state back to its start values: the editing variables directly, the modes and
// attributes through their own reset functions.
void resetEditorState() {
  (void)attributesStarted;
  action_on = 0;
  // Opening a compound switches the markers on for good; a fresh editor
  // starts with them off.
  pointmarker_shown = false;
  cur_command = cmd::None;
  previous_command = cmd::None;
  // Both callbacks are dropped together with the command, so that none set before the reset stays
  // in place.
  elastic_proc = nullptr;
  elastic_box_proc = nullptr;
  fix_x = fix_y = cur_x = cur_y = 0;
  setcenter = false;
  setcenter_x = setcenter_y = 0;
  num_point = min_num_points = 0;
  // Assigns a newly constructed point, which also resets the members that are not coordinates.
  last_edited_point = FigPoint();
  cur_angle = 0.0f;
  cur_halign = cur_valign = 0;
  resetConstraints();
  resetCurrentAttributes();
}
