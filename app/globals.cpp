/*
 * Holds the two file-question pointers, null at start, and empties the modes' shared object lists.
 */
#include "app/globals.h"

#include "model/ObjectFunctions.h"
#include "modes/e_clipboard.h"
#include "modes/mode.h"

void cleanupTempObjects() {
  emptyClipboardNow();
  deleteObjectList(&oldElasticObjectList);
}

FileNameQuestion openFileNameQuestion = nullptr;
FileNameQuestion saveFileNameQuestion = nullptr;
