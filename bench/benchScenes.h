#pragma once
// The painting benchmarks' figures, loaded once per run and kept until
// release(), which main calls while the application object still exists.

namespace benchscenes {

void release();

} // namespace benchscenes
