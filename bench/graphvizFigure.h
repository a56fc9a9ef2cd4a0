#pragma once
// A figure as graphviz makes it: a graph of 300 nodes named n_0 .. n_299 in
// twenty chains of fifteen with edges across, laid out by the real `dot` and
// written with its FIG driver, which marks every label as a LaTeX text. An
// underscore outside math mode is a LaTeX error, so the plain names cannot
// be typeset; every fourth node is labelled $n_{i}$ instead, which can.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace graphvizfigure {

constexpr int NODES = 300;
constexpr int CHAIN = 15;

// The node's label: LaTeX math on every fourth node, else the bare name.
inline QString label(int node) {
  return node % 4 == 0 ? QStringLiteral("$n_{%1}$").arg(node) : QStringLiteral("n_%1").arg(node);
}

// Whether LaTeX typesets a label of this graph.
inline bool typesets(const QString &label) {
  return label.startsWith(u'$');
}

inline QByteArray dotSource(int nodes = NODES) {
  QByteArray dot = "digraph G {\n";
  for (int i = 0; i < nodes; i += 4)
    dot += "  n_" + QByteArray::number(i) + " [label=\"" + label(i).toLatin1() + "\"];\n";
  for (int i = 0; i < nodes; ++i) {
    if (i % CHAIN)
      dot += "  n_" + QByteArray::number(i - 1) + " -> n_" + QByteArray::number(i) + ";\n";
    // Now and then an edge to the next chain, one rank down.
    if ((i % CHAIN == 3 || i % CHAIN == 9) && i + CHAIN + 1 < nodes)
      dot += "  n_" + QByteArray::number(i) + " -> n_" + QByteArray::number(i + CHAIN + 1) + ";\n";
  }
  dot += "}\n";
  return dot;
}

inline bool haveDot() {
  return !QStandardPaths::findExecutable(QStringLiteral("dot")).isEmpty();
}

// Lays the graph out with `dot -Tfig` into path (the graph's source goes
// beside it, path + ".dot"); false when dot is missing or failed.
inline bool write(const QString &path, int nodes = NODES) {
  QFile source(path + QStringLiteral(".dot"));
  if (!source.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      source.write(dotSource(nodes)) < 0)
    return false;
  source.close();
  QProcess dot;
  dot.setStandardInputFile(QProcess::nullDevice());
  dot.start(QStringLiteral("dot"),
            {QStringLiteral("-Tfig"), QStringLiteral("-o"), path, source.fileName()});
  return dot.waitForFinished(60000) && dot.exitStatus() == QProcess::NormalExit &&
         dot.exitCode() == 0;
}

} // namespace graphvizfigure
