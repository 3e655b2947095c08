#include "vcl/qt/look.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionProgressBar>
#include <cmath>
#include <functional>

#include "vcl/qt/fonts.h"

namespace vcl::qt {

namespace {

QPalette ClassicPalette() {
  QPalette palette;
  const auto set = [&](QPalette::ColorRole role, QRgb rgb) { palette.setColor(role, QColor(rgb)); };
  set(QPalette::Window, kFace);
  set(QPalette::Button, kFace);
  set(QPalette::Light, kLight);
  set(QPalette::Midlight, kMidlight);
  set(QPalette::Mid, kDark);
  set(QPalette::Dark, kDark);
  set(QPalette::Shadow, kShadow);
  set(QPalette::Highlight, kHighlight);
  set(QPalette::HighlightedText, 0xffffff);
  set(QPalette::Base, 0xffffff);
  set(QPalette::AlternateBase, kFace);
  set(QPalette::Text, 0x000000);
  set(QPalette::WindowText, 0x000000);
  set(QPalette::ButtonText, 0x000000);
  set(QPalette::BrightText, 0xffffff);
  set(QPalette::ToolTipBase, 0xffffe1);
  set(QPalette::ToolTipText, 0x000000);
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, QColor(kDark));
  palette.setColor(QPalette::Disabled, QPalette::Base, QColor(kFace));
  return palette;
}

// Qt draws the classic bevels, frames and dotted focus lines one screen pixel wide at
// any scale. On a screen scaled by a whole number they are drawn at layout size and
// enlarged pixel by pixel instead, so a window looks like its unscaled self, only
// bigger; a fractional scale keeps Qt's thin lines, which it would enlarge unevenly.
template <typename Draw>
void DrawEnlarged(QPainter* painter, const QRect& rect, Draw draw) {
  const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1;
  if (ratio <= 1 || ratio != std::floor(ratio) || rect.isEmpty()) {
    draw(painter);
    return;
  }
  QImage layout(rect.size(), QImage::Format_ARGB32_Premultiplied);
  layout.fill(Qt::transparent);
  {
    QPainter unscaled(&layout);
    unscaled.translate(-rect.topLeft());
    draw(&unscaled);
  }
  painter->save();
  painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter->drawImage(rect.topLeft(), layout);
  painter->restore();
}

bool WholeScale(qreal ratio) {
  return ratio > 1 && ratio == std::floor(ratio);
}

// Where a caption's mnemonic character stands once the marks are gone, or -1.
qsizetype MnemonicIndex(const QString& text) {
  qsizetype plain = 0;
  for (qsizetype i = 0; i < text.size(); ++i, ++plain) {
    if (text[i] != u'&' || i + 1 == text.size()) continue;
    if (text[++i] != u'&') return plain;
  }
  return -1;
}

// The classic mnemonic line: one pixel thick, one clear row below the baseline, as
// wide as the character's cell less its last column. Qt draws it two pixels thick
// under bitmap faces.
void UnderlineMnemonic(QPainter* painter, const QRect& rect, int flags, const QString& text) {
  const qsizetype at = MnemonicIndex(text);
  if (at < 0) return;
  QString plain = text;
  for (qsizetype i = 0; i < plain.size(); ++i)
    if (plain[i] == u'&') plain.remove(i, 1);
  const QFontMetrics metrics(painter->font());
  const QRect laid = metrics.boundingRect(rect, flags & ~Qt::TextShowMnemonic, plain);
  const int x = laid.left() + metrics.horizontalAdvance(plain.left(at));
  const int width = metrics.horizontalAdvance(plain.mid(at, 1)) - 1;
  painter->fillRect(x, laid.top() + metrics.ascent() + 1, width, 1, painter->pen().color());
}

// Text in the classic way: the mnemonic line drawn as above and, since Qt draws a
// bitmap face's glyphs at their own size on any screen, on a screen scaled by a whole
// number drawn at layout size in the painter's font and pen, and enlarged.
void DrawClassicText(QPainter* painter, const QRect& rect, int flags, const QString& text,
                     const std::function<void(QPainter*, int)>& draw) {
  DrawEnlarged(painter, rect, [&](QPainter* target) {
    if (target != painter) {
      target->setFont(painter->font());
      target->setPen(painter->pen());
    }
    if (!(flags & Qt::TextShowMnemonic)) {
      draw(target, flags);
      return;
    }
    draw(target, (flags & ~Qt::TextShowMnemonic) | Qt::TextHideMnemonic);
    UnderlineMnemonic(target, rect, flags, text);
  });
}

// A line edit draws its text itself: on a screen scaled by a whole number it paints
// itself at layout size and shows that enlarged.
class ClassicLineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (at_layout_size_ || !WholeScale(devicePixelRatioF())) {
      QLineEdit::paintEvent(event);
      return;
    }
    QPainter painter(this);  // begun first: rendering ends the widget's paint redirection
    QImage layout(size(), QImage::Format_ARGB32_Premultiplied);
    layout.fill(Qt::transparent);
    at_layout_size_ = true;
    // Qt refuses to render a widget that is painting; this paint only asks for it.
    setAttribute(Qt::WA_WState_InPaintEvent, false);
    render(&layout, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    setAttribute(Qt::WA_WState_InPaintEvent, true);
    at_layout_size_ = false;
    painter.drawImage(rect(), layout);
  }

 private:
  bool at_layout_size_ = false;
};

bool IsBevelOrFrame(QStyle::PrimitiveElement element) {
  switch (element) {
    case QStyle::PE_Frame:
    case QStyle::PE_FrameDefaultButton:
    case QStyle::PE_FrameButtonBevel:
    case QStyle::PE_FrameGroupBox:
    case QStyle::PE_FrameLineEdit:
    case QStyle::PE_PanelButtonBevel:
    case QStyle::PE_PanelButtonCommand:
    case QStyle::PE_PanelLineEdit:
    case QStyle::PE_IndicatorCheckBox:
      return true;
    default:
      return false;
  }
}

class ClassicStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto draw = [&](QPainter* target) {
      QProxyStyle::drawPrimitive(element, option, target, widget);
    };
    if (element == PE_FrameFocusRect) {
      // Its dots invert what lies below, so they cannot be drawn apart: their pattern
      // is enlarged instead.
      painter->save();
      painter->setRenderHint(QPainter::NonCosmeticBrushPatterns);
      painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
      draw(painter);
      painter->restore();
    } else if (IsBevelOrFrame(element)) {
      DrawEnlarged(painter, option->rect, draw);
    } else {
      draw(painter);
    }
  }

  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                    bool enabled, const QString& text, QPalette::ColorRole role) const override {
    DrawClassicText(painter, rect, flags, text, [&](QPainter* target, int classic_flags) {
      QProxyStyle::drawItemText(target, rect, classic_flags, palette, enabled, text, role);
      // The lines take the pens the text was drawn with, the etched copy's first.
      if (!enabled && styleHint(SH_EtchDisabledText) && (flags & Qt::TextShowMnemonic)) {
        target->setPen(palette.light().color());
        UnderlineMnemonic(target, rect.translated(1, 1), flags, text);
      }
      if (role != QPalette::NoRole) target->setPen(palette.color(role));
    });
  }

  // Captions of check boxes, radio buttons and group boxes stand one pixel further
  // left on the classic desktop than Qt puts them.
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing) return value - 1;
    return value;
  }

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    const QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    return control == CC_GroupBox && part == SC_GroupBoxLabel ? rect.translated(-1, 0) : rect;
  }

  // The combo box's frame and arrow button; its text is a line edit of its own.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    const auto draw = [&](QPainter* target) {
      QProxyStyle::drawComplexControl(control, option, target, widget);
    };
    if (control == CC_ComboBox)
      DrawEnlarged(painter, option->rect, draw);
    else
      draw(painter);
  }
};

// Navy blocks about two thirds of the inner height wide with 2-pixel gaps.
class ChunkyProgressStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_ProgressBarLabel) return;
    const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
    if (element != CE_ProgressBarContents || !bar) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    // Inside the 1-pixel sunken frame, the blocks keep a 1-pixel margin.
    const QRect frame = widget ? widget->rect() : option->rect;
    painter->fillRect(frame.adjusted(1, 1, -1, -1), option->palette.color(QPalette::Window));
    const QRect inner = frame.adjusted(2, 2, -2, -2);
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    if (range <= 0 || inner.width() <= 0) return;
    const int filled = int(qint64(inner.width()) * (bar->progress - bar->minimum) / range);
    const int block = std::max(1, inner.height() * 2 / 3);
    constexpr int kGap = 2;
    painter->save();
    painter->setClipRect(inner);
    for (int x = 0; x < filled; x += block + kGap)
      painter->fillRect(inner.left() + x, inner.top(), block, inner.height(), QColor(kHighlight));
    painter->restore();
  }
};

}  // namespace

void ApplyClassicLook(QApplication& app) {
  AddClassicDialogFont();
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QFont::insertSubstitution("Times New Roman", "Liberation Serif");
  QApplication::setStyle(new ClassicStyle(QStyleFactory::create("Windows")));
  QApplication::setPalette(ClassicPalette());
  TFont standard;
  app.setFont(ToQFont(standard));
}

void DrawText(QPainter& painter, const QRect& rect, int flags, const QString& text) {
  DrawClassicText(&painter, rect, flags, text, [&](QPainter* target, int classic_flags) {
    target->drawText(rect, classic_flags, text);
  });
}

QLineEdit* NewLineEdit(QWidget* parent) {
  return new ClassicLineEdit(parent);
}

QColor ToQColor(TColor color) {
  return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

QFont ToQFont(const TFont& font) {
  QFont qfont(QString::fromStdString(font.Name()));
  qfont.setPixelSize(std::max(1, font.PixelHeight()));
  qfont.setBold(font.Style().Bold);
  qfont.setItalic(font.Style().Italic);
  qfont.setStyleStrategy(QFont::NoAntialias);
  // Whole-pixel outlines as the classic desktop drew them; Qt would drop hinting on
  // scaled screens, where the text is drawn at layout size and enlarged instead.
  qfont.setHintingPreference(QFont::PreferFullHinting);
  return qfont;
}

QImage ToQImage(const TPicture& picture) {
  QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < picture.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.Width(); ++x) line[x] = picture.Pixel(x, y);
  }
  return image;
}

QStyle* ProgressStyle() {
  static QStyle* style = [] {
    auto* proxy = new ChunkyProgressStyle(QStyleFactory::create("Windows"));
    proxy->setParent(qApp);
    return proxy;
  }();
  return style;
}

}  // namespace vcl::qt
