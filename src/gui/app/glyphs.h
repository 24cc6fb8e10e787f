#pragma once

#include <QCursor>
#include <QIcon>

namespace hexlor {

// The program's own button glyphs and cursors, drawn in code.

// A 24 x 24 glyph: a rounded tile of a colour with a short label.
QIcon LabelGlyph(const QString& label, const QColor& colour);

// Cursor numbers of the map view: 1 hand, 2 hand that holds, 3 cross, 4 pen, 8 move.
QCursor ToolCursor(int number);

}  // namespace hexlor
