#pragma once
// The user guide that ships with the program, shown in a window of its own.

#include <QString>

class QWidget;

namespace tavrin {

// Shows the Markdown guide at `path` (pictures resolved beside it), modelessly; nothing happens
// when the file cannot be read.
void ShowGuide(const QString& path, QWidget* parent);

}  // namespace tavrin
