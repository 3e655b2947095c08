// What a backend on QtGui alone (no QtWidgets) would start in: a raster window with the
// setup window's size, painting the same two labels and two bevelled buttons itself.
// Title "QtGui window"; runs until it is killed.

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>

#include "setup_geometry.h"

namespace {

QRect Area(const Box& box) {
  return QRect(box.x, box.y, box.width, box.height);
}

class Window : public QRasterWindow {
 public:
  explicit Window(const SetupGeometry& setup) : setup_(setup) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(), size()), QColor(0xc0, 0xc0, 0xc0));
    painter.drawText(Area(setup_.label1), Qt::TextWordWrap,
                     "This program will be installed to your computer.");
    painter.drawText(Area(setup_.label2), Qt::TextWordWrap,
                     "Click Install to continue or click Cancel to exit.");
    Button(painter, Area(setup_.install), "Install");
    Button(painter, Area(setup_.cancel), "Cancel");
  }

 private:
  // Light top and left, black bottom and right with a dark grey line inside.
  static void Button(QPainter& painter, const QRect& area, const QString& caption) {
    const int left = area.left(), top = area.top(), right = area.right(), bottom = area.bottom();
    painter.setPen(Qt::white);
    painter.drawLine(left, top, right - 1, top);
    painter.drawLine(left, top, left, bottom - 1);
    painter.setPen(Qt::black);
    painter.drawLine(left, bottom, right, bottom);
    painter.drawLine(right, top, right, bottom);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(left + 1, bottom - 1, right - 1, bottom - 1);
    painter.drawLine(right - 1, top + 1, right - 1, bottom - 1);
    painter.setPen(Qt::black);
    painter.drawText(area, Qt::AlignCenter, caption);
  }

  const SetupGeometry setup_;
};

}  // namespace

int main(int argc, char** argv) {
  const SetupGeometry setup = ReadSetupGeometry(argc, argv);
  QGuiApplication application(argc, argv);
  Window window(setup);
  window.setTitle("QtGui window");
  window.resize(setup.width, setup.height);
  window.show();
  return QGuiApplication::exec();
}
