// Running scripts from the console and the Script menu on a document window:
// the reports, the current object, fresh engines, the current folder, errors
// and the time limit.

#include "ScriptFixture.h"

#include <QAction>
#include <QMenu>

namespace TRAZEL_UNITY_ID {

// Each test hands source text or a file to the script runner and then reads the outcome back from
// the document: status line, recorded log lines by severity, object count and undo steps. The
// fixture's figure already holds one object, so every expected count is one more than the scripts
// drew. Recorded lines pile up over runs, which is why tests clear them before checking a later
// run. Runs started by a menu entry or button go on after the trigger returns, so
// scripttest::waitForScript() has to come before their checks.
TEST_F(ScriptWindowTest, ConsoleRunReportsAndKeepsTheCurrentObject) {
  FigObject *current = ctx->drawing.objects.first();
  ctx->curObject = current;
  // An empty source is a valid run and is reported like any other.
  for (const QString &source : {QString(), QStringLiteral("var a = 1;")}) {
    records->lines.clear();
    // Replaces the status text of the previous pass, so the check below cannot pass on an old
    // message.
    put_msg("before");
    run(source);
    EXPECT_EQ(status(), QStringLiteral("script console executed.")) << source.toStdString();
    EXPECT_TRUE(infos().contains(QStringLiteral("script console executed.")))
        << source.toStdString();
    EXPECT_TRUE(errors().isEmpty()) << source.toStdString();
  }
  // Attributes set by a script reach new objects, never the current one.
  run(QStringLiteral("trazel.setPen({width: 5, lineStyle: 'dashed'});\n"
                     "trazel.drawPolyline({points: [{x: 0, y: 0}, {x: 300, y: 0}]});"));
  EXPECT_EQ(ctx->curObject, current);
  EXPECT_EQ(current->thickness, 1);
  EXPECT_EQ(current->lineStyle, 0);
  ASSERT_EQ(objectCount(), 2);
  EXPECT_EQ(last()->thickness, 5);
  // The script's 'dashed' arrives in the object as line style 1.
  EXPECT_EQ(last()->lineStyle, 1);
  // Only the drawing call is an undo step; setPen and the two runs before it add none.
  EXPECT_EQ(steps(), 1);
}

// The first script leaves a variable, a unit and a centre behind; the second throws if it sees the
// variable, and its point shows whether the unit or the centre carried over.
TEST_F(ScriptWindowTest, RunsShareNoVariablesAndStartInFigUnits) {
  run(QStringLiteral("var kept = 1; trazel.setUnit('metric'); trazel.setCenter(5, 5);"));
  run(QStringLiteral("if (typeof kept !== 'undefined') throw new Error('kept');\n"
                     "trazel.drawPolyline({points: [{x: 1, y: 2}]});"));
  EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(objectCount(), 2);
  // Exactly (1, 2) comes back: a leftover metric scale or centre (5, 5) would have changed the
  // coordinates.
  EXPECT_EQ(linePoints(last()), (QList<QPoint>{{1, 2}}));
}

TEST_F(ScriptWindowTest, ObjectsBeforeAnErrorStayAndTheErrorIsReported) {
  // Painting has to be complete before the snapshot, or the later difference could come from this
  // paint and not from the run.
  child->finishPaint();
  const QImage before = childframetest::paintedCanvas(child);
  run(QStringLiteral("trazel.drawPolyline({points: [{x: 0, y: 0}, {x: 2400, y: 2400}]});\n"
                     "trazel.drawCircle({center: {x: 3000, y: 3000}, radius: 600});\n"
                     "throw new Error('boom');\n"));
  // The run's redraw may go on from the event loop on a busy machine.
  child->finishPaint();
  // One object from the fixture plus the polyline and the circle: the throw rolls nothing back,
  // and each drawn object keeps its own undo step.
  EXPECT_EQ(objectCount(), 3);
  EXPECT_EQ(steps(), 2);
  ASSERT_EQ(errors().size(), 1);
  EXPECT_EQ(errors().first(), QStringLiteral("script console line 3: Error: boom"));
  EXPECT_EQ(status(), QStringLiteral("script console failed: line 3: Error: boom"));
  EXPECT_FALSE(infos().contains(QStringLiteral("script console executed.")));
  EXPECT_NE(childframetest::paintedCanvas(child), before) << "the run's objects are shown";

  records->lines.clear();
  // The source ends inside an argument list, so it fails in parsing and no call runs. Only the
  // start of the message is compared, as the rest is the engine's wording.
  run(QStringLiteral("trazel.drawPolyline({points: [{x: 0, y: 0}], "));
  ASSERT_EQ(errors().size(), 1);
  EXPECT_TRUE(errors().first().startsWith(QStringLiteral("script console line 1: SyntaxError")))
      << errors().first().toStdString();
  EXPECT_TRUE(status().startsWith(QStringLiteral("script console failed: line 1: SyntaxError")));
}

TEST_F(ScriptWindowTest, RunawayScriptIsStoppedAndTheNextOneRuns) {
  // The limit is in milliseconds: 300 shows up in the messages as 0.3 s.
  setScriptTimeLimit(300);
  run(QStringLiteral("trazel.drawPolyline({points: [{x: 0, y: 0}, {x: 2400, y: 2400}]});\n"
                     "while (true) {}\n"));
  EXPECT_EQ(errors(), QStringList{QStringLiteral("script console stopped after 0.3 s")});
  EXPECT_EQ(status(), QStringLiteral("script console failed: stopped after 0.3 s"));
  EXPECT_EQ(objectCount(), 2);
  EXPECT_EQ(steps(), 1);

  // The window shows the objects: what is painted is what a full redraw
  // paints.
  child->finishPaint();
  // This image must be taken before redisplayCanvas(), which would paint over anything the stopped
  // run had left unpainted.
  const QImage painted = childframetest::paintedCanvas(child);
  child->redisplayCanvas();
  child->finishPaint();
  EXPECT_EQ(painted, childframetest::paintedCanvas(child));

  records->lines.clear();
  // The stop must not carry over to the next run: the circle brings the count from 2 to 3 and adds
  // a second undo step.
  run(QStringLiteral("trazel.drawCircle({center: {x: 3000, y: 3000}, radius: 600});"));
  EXPECT_TRUE(errors().isEmpty());
  EXPECT_EQ(status(), QStringLiteral("script console executed."));
  EXPECT_EQ(objectCount(), 3);
  EXPECT_EQ(steps(), 2);
}

TEST_F(ScriptWindowTest, FileRunWorksInTheScriptsFolderAndRestoresTheCurrentOne) {
  const QString scripts = appHomeDir + QStringLiteral("/Scripts");
  // Files left from an earlier test would add entries to the menu and break the count of two
  // below.
  QDir(scripts).removeRecursively();
  QDir().mkpath(scripts + QStringLiteral("/sub"));
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(scripts + QStringLiteral("/sub/pic.png")));
  // A relative picture name resolves in the script's folder, and is kept
  // absolute; the second script throws after its picture.
  const QByteArray picture =
      "trazel.drawPicture({fileName: 'pic.png', p1: {x: 0, y: 0}, p2: {x: 1200, y: 1200}});\n";
  ASSERT_TRUE(testsupport::writeFile(scripts + QStringLiteral("/sub/a.js"), picture));
  ASSERT_TRUE(testsupport::writeFile(scripts + QStringLiteral("/sub/b.js"), picture + "null.x;\n"));
  // The menu is filled from disk here, so the files have to exist by now.
  window->refreshScriptActions();
  QMenu *sub = nullptr;
  for (QAction *a : window->ui.menuScript->actions())
    if (a->menu() && a->text() == QStringLiteral("sub"))
      sub = a->menu();
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->actions().size(), 2);

  const QString home = QDir::currentPath();
  // Picture names are stored with the canonical folder, which differs from the plain path if a
  // symbolic link lies on the way.
  const QString folder = QFileInfo(scripts + QStringLiteral("/sub")).canonicalFilePath();
  // Pass 0 runs a.js and pass 1 runs b.js, so i is also the number of errors expected, and 2 + i
  // the objects: 2, then 3.
  for (int i = 0; i < 2; ++i) {
    records->lines.clear();
    sub->actions().at(i)->trigger();
    scripttest::waitForScript();
    EXPECT_EQ(QDir::currentPath(), home) << i;
    ASSERT_EQ(objectCount(), 2 + i);
    auto *pic = static_cast<FigLine *>(last());
    // Asserted before pic is read, since only a picture line is expected to have one.
    ASSERT_EQ(pic->subType, T_PICTURE);
    EXPECT_EQ(pic->pic->fileName, folder + QStringLiteral("/pic.png"));
    EXPECT_EQ(pic->pic->imageWidth, 10);
    EXPECT_EQ(errors().size(), i) << i;
  }
  // The entry carries its file's path as data, and the messages name the script by that same path.
  const QString path = sub->actions().at(1)->data().toString();
  EXPECT_EQ(status(),
            QStringLiteral("script %1 failed: line 2: TypeError: Cannot read property 'x' of null")
                .arg(path));

  // Reopened elsewhere, the figure still finds its pictures.
  auto copy = readBack(QStringLiteral("pictures.fig"));
  ASSERT_EQ(copy->drawing.objects.size(), 3);
  EXPECT_EQ(static_cast<FigLine *>(copy->drawing.objects.last())->pic->imageWidth, 10);
}

TEST_F(ScriptWindowTest, UnreadableScriptFileOnlyLogs) {
  put_msg("before");
  const QString missing = testsupport::tempPath(QStringLiteral("missing.js"));
  // No wait is needed: the failure to open is logged within the call, and the status line keeps
  // its old text.
  executeScriptFile(ctx, missing);
  EXPECT_EQ(infos(), QStringList{QStringLiteral("Could not open script file ") + missing});
  EXPECT_EQ(status(), QStringLiteral("before"));
  EXPECT_EQ(steps(), 0);
}

TEST_F(ScriptWindowTest, ConsoleButtonRunsTheEditorText) {
  window->ui.scriptEdit->setPlainText(
      QStringLiteral("trazel.drawRectangle({p1: {x: 0, y: 0}, p2: {x: 600, y: 300}});"));
  window->ui.executeScriptButton->click();
  scripttest::waitForScript();
  EXPECT_EQ(objectCount(), 2);
  EXPECT_EQ(status(), QStringLiteral("script console executed."));
}

TEST_F(ScriptWindowTest, ScriptingObjectOutlivesNoRunAndIsFreedOnce) {
  // Each run frees its scripting object and then its engine, whatever the
  // script kept of it; under the sanitizers a second free shows.
  for (int i = 0; i < 20; ++i)
    run(QStringLiteral("var t = trazel; this.keep = t;\n"
                       "if (t.test(41) !== 42) throw new Error('test');\n"
                       "if (t.test2({a: 1}).value !== 'foo' || t.test2({a: 1}).a !== 1)\n"
                       "  throw new Error('test2');\n"
                       "t.test3({}); t.rotate({}); t.newFile(); t.quit(); t.drawPoint(1, 2);\n"
                       "t.setBaseDPI(72);\n"
                       "if (typeof gc === 'function') gc();"));
  EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
  // One warning for each of the 20 setBaseDPI calls; the other calls in the script add neither
  // warnings nor errors.
  ASSERT_EQ(warnings().size(), 20);
  EXPECT_EQ(warnings().first(),
            QStringLiteral("Changing the base DPI is not supported in this version."));
  // None of these calls touches the figure, drawPoint and newFile included, so there is nothing to
  // undo and no modified mark.
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);
}

// The status line names the failing line as the log does, and the engine's
// description of the scripting object says "trazel", not an address.
TEST_F(ScriptWindowTest, AFailureNamesItsLineAndNoAddress) {
  run(QStringLiteral("var a = 1;\n\ntrazel.x();\n"));
  const QString error =
      QStringLiteral("TypeError: Property 'x' of object trazel is not a function");
  EXPECT_EQ(errors(), QStringList{QStringLiteral("script console line 3: ") + error});
  EXPECT_EQ(status(), QStringLiteral("script console failed: line 3: ") + error);

  records->lines.clear();
  // Joining the object to a string makes the engine convert it to text, which here gives "trazel".
  run(QStringLiteral("throw new Error('no ' + trazel);"));
  EXPECT_EQ(status(), QStringLiteral("script console failed: line 1: Error: no trazel"));
  EXPECT_FALSE(errors().join(QLatin1Char('\n')).contains(QStringLiteral("0x")));
}

} // namespace TRAZEL_UNITY_ID
