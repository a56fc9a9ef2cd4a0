#pragma once
// The exact-undo check the action tests share.

#include "drawing_fixtures.h"
#include "fig_test_util.h"

#include <QList>
#include <gtest/gtest.h>

namespace figtest {

// Records the executed step in the document's undo queue, then checks over
// 100 undo-redo cycles that each undo gives back the file saved before the
// step byte for byte and each redo the file of the first execute, with the
// depth counts right. The first and last versions go through a real file;
// the cycles between compare the same writer's bytes in memory. Leaves the step undone and drops it
// with the redo list, so its actions leave the history by the redo side.
inline void expectExactUndo(CFigContext *ctx, QList<ActionItem *> *step, const QByteArray &before) {
  ctx->undoQueue.addActionList(step);
  const QByteArray done = writeBytes(ctx);
  ASSERT_NE(done, before) << "the step changed nothing the file shows";
  for (int cycle = 0; cycle < 100; cycle++) {
    ctx->undoQueue.undo();
    ASSERT_EQ(figureBytes(ctx), before) << "cycle " << cycle;
    ctx->undoQueue.redo();
    ASSERT_EQ(figureBytes(ctx), done) << "cycle " << cycle;
    ASSERT_EQ(fixtures::depthMismatch(ctx), "") << "cycle " << cycle;
  }
  ctx->undoQueue.undo();
  EXPECT_EQ(writeBytes(ctx), before);
  ctx->undoQueue.clearRedoList();
}

} // namespace figtest
