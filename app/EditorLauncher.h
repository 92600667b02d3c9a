#pragma once
// Starts the fare data editor ruvano-editor, found beside the running program, on a
// fare file.
#include <QString>

class QWidget;

namespace EditorLauncher {

// The editor program beside this one.
QString editorPath();

// Starts the editor on farePath as a program of its own (no shell: the path is one
// argument, whatever it holds); an empty farePath opens it on an empty table. When the editor is missing or cannot start, a message
// box says so over owner. True when it started.
bool openFareFile(QWidget* owner, const QString& farePath);
// The same with a given editor program.
bool openFareFile(QWidget* owner, const QString& farePath, const QString& program);

} // namespace EditorLauncher
