#pragma once
// Work on one large shape split in parts that run at once: on the calling
// thread and on the render threads that are idle. A page-sized outline
// takes tens of milliseconds to work out and to lay on, alone; the parts of
// it take as long on each core.

#include <functional>

// Calls work(i) once for each i from 0 to parts - 1, some of them on other
// threads, and returns once every call has returned. The calls must write
// to distinct data. The calling thread takes parts itself, so that the work
// ends even while every render thread is busy elsewhere.
void workInParts(int parts, const std::function<void(int)> &work);

// How many threads the parts may run on at once, the calling one among
// them: at least 1.
int partThreads();

// Runs task on a render thread once one is free.
void runOnRenderThread(std::function<void()> task);
