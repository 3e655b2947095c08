#pragma once
// The classic desktop look: palette, style, fonts and colours.

#include <QColor>
#include <QFont>
#include <QImage>

#include "vcl/graphics.h"

class QApplication;
class QLineEdit;
class QPainter;
class QStyle;
class QWidget;

namespace vcl::qt {

inline constexpr QRgb kFace = 0xc0c0c0;
inline constexpr QRgb kLight = 0xffffff;
inline constexpr QRgb kMidlight = 0xdfdfdf;
inline constexpr QRgb kDark = 0x808080;
inline constexpr QRgb kShadow = 0x000000;
inline constexpr QRgb kHighlight = 0x000080;

// Style, palette and font substitutes for the whole application.
void ApplyClassicLook(QApplication& app);

// Text drawn pixel by pixel enlarged on a screen scaled by a whole number, as the
// classic bitmap face has no larger glyphs.
void DrawText(QPainter& painter, const QRect& rect, int flags, const QString& text);
// A line edit whose text is enlarged the same way.
QLineEdit* NewLineEdit(QWidget* parent);

QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);
QImage ToQImage(const TPicture& picture);

// The chunky progress bar of the classic look, one style shared by all bars.
QStyle* ProgressStyle();

}  // namespace vcl::qt
