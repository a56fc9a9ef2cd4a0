#pragma once
// The private temporary folder of one benchmark run, removed when the
// program ends (main releases it before the application object goes).
#include <QString>

namespace benchfolder {

// The folder, made on first use; empty when it could not be made.
QString path();
// Removes the folder and everything in it.
void release();

} // namespace benchfolder
