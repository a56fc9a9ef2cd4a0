// resetEditorState brings back the documented start values after a session
// changed them, so tests that share the process start alike.
#include "model/editorState.h"

#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

// Resets twice: once to compare with the tables, and once more after each variable was given
// another value. The second round shows that the reset writes the values, rather than finding them
// still in place.
TEST(EditorState, ResetRestoresTheStartValues) {
  // The variables are globals, so a test that ran earlier in the same process may have left other
  // values in them.
  resetEditorState();
  // Each row holds a pointer to the variable, so the same table serves to check, overwrite and
  // check again. A new int variable needs just one more row; the name is printed when a check
  // fails.
  const struct {
    const char *name;
    int *value;
    int start;
  } ints[] = {
      {"cur_depth", &cur_depth, 50},
      {"cur_linewidth", &cur_linewidth, 1},
      {"cur_linestyle", &cur_linestyle, 0},
      {"cur_capstyle", &cur_capstyle, 0},
      {"cur_joinstyle", &cur_joinstyle, 0},
      {"cur_arctype", &cur_arctype, 0},
      {"cur_boxtype", &cur_boxtype, 2},
      {"cur_boxradius", &cur_boxradius, 7},
      {"cur_numsides", &cur_numsides, 6},
      {"cur_fontsize", &cur_fontsize, 12},
      {"cur_textjust", &cur_textjust, 0},
      {"cur_textflags", &cur_textflags, 4},
      {"cur_ps_font", &cur_ps_font, 0},
      {"cur_latex_font", &cur_latex_font, 0},
      {"cur_farrowtype", &cur_farrowtype, 0},
      {"cur_barrowtype", &cur_barrowtype, 0},
      {"cur_arrowtype", &cur_arrowtype, 0},
      {"cur_rotnangle", &cur_rotnangle, 90},
      {"cur_numcopies", &cur_numcopies, 1},
      {"cur_command", &cur_command, -1},
      {"previous_command", &previous_command, -1},
      {"action_on", &action_on, 0},
      {"num_point", &num_point, 0},
      {"min_num_points", &min_num_points, 0},
      {"cur_halign", &cur_halign, 0},
      {"cur_valign", &cur_valign, 0},
      {"manhattan_mode", &manhattan_mode, 0},
      {"mountain_mode", &mountain_mode, 0},
      {"latexline_mode", &latexline_mode, 0},
      {"latexarrow_mode", &latexarrow_mode, 0},
  };
  const struct {
    const char *name;
    float *value;
    float start;
  } floats[] = {
      {"cur_styleval", &cur_styleval, 4.0f},
      {"cur_ellipseangle", &cur_ellipseangle, 0.0f},
      {"cur_textangle", &cur_textangle, 0.0f},
      {"cur_arrowthick", &cur_arrowthick, 1.0f},
      {"cur_arrowwidth", &cur_arrowwidth, 60.0f},
      {"cur_arrowheight", &cur_arrowheight, 120.0f},
      {"cur_arrow_multthick", &cur_arrow_multthick, 1.0f},
      {"cur_arrow_multwidth", &cur_arrow_multwidth, 60.0f},
      {"cur_arrow_multheight", &cur_arrow_multheight, 120.0f},
      {"cur_tangnormlen", &cur_tangnormlen, 1.0f},
      {"cur_angle", &cur_angle, 0.0f},
  };
  // 777 is no start value in the table, so a variable that resetEditorState leaves out fails in
  // the second round.
  for (const auto &c : ints) {
    EXPECT_EQ(*c.value, c.start) << c.name;
    *c.value = 777;
  }
  // 7.5 likewise differs from each start value here. It and the start values are exact in binary,
  // so comparing floats with EXPECT_EQ is sound.
  for (const auto &c : floats) {
    EXPECT_EQ(*c.value, c.start) << c.name;
    *c.value = 7.5f;
  }
  // This is the one flag here that starts as true, so it is overwritten with false while the
  // others are set to true.
  EXPECT_TRUE(tangent);
  autoforwardarrow_mode = autobackwardarrow_mode = use_abs_arrowvals = setcenter = true;
  tangent = false;
  // A lambda without captures converts to a plain function pointer, which gives both handlers a
  // non-null value for the reset to clear.
  elastic_proc = elastic_box_proc = [](CFigContext *, int, int, int, int) {};
  last_edited_point = FigPoint(-5, 9);

  resetEditorState();
  for (const auto &c : ints)
    EXPECT_EQ(*c.value, c.start) << c.name;
  for (const auto &c : floats)
    EXPECT_EQ(*c.value, c.start) << c.name;
  EXPECT_FALSE(autoforwardarrow_mode);
  EXPECT_FALSE(autobackwardarrow_mode);
  EXPECT_FALSE(use_abs_arrowvals);
  EXPECT_FALSE(setcenter);
  EXPECT_TRUE(tangent);
  EXPECT_EQ(elastic_proc, nullptr);
  EXPECT_EQ(elastic_box_proc, nullptr);
  EXPECT_EQ(last_edited_point.x, 0);
  EXPECT_EQ(last_edited_point.y, 0);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
