// The floor Qt itself sets for start-up: a plain Widgets program with the setup window's
// size and controls (its labels and visible buttons, the classic style and face colour),
// none of the program's own layer. The controls come from the forms' description named
// by JESTRO_LAYOUT (tools/describe). Title "Qt window"; runs until it is killed.

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

QJsonObject SetupForm() {
  QFile file(QString::fromLocal8Bit(std::getenv("JESTRO_LAYOUT")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll())["forms"]["FrmMain"].toObject();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QJsonObject form = SetupForm();
  if (form.isEmpty()) {
    std::fprintf(stderr, "qt_window: JESTRO_LAYOUT must name the forms' description\n");
    return 1;
  }
  QApplication::setStyle(QStyleFactory::create("Windows"));
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
  palette.setColor(QPalette::Button, QColor(0xc0, 0xc0, 0xc0));
  palette.setColor(QPalette::Light, Qt::white);
  palette.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
  palette.setColor(QPalette::Shadow, Qt::black);
  QApplication::setPalette(palette);

  QWidget window;
  window.setWindowTitle("Qt window");
  window.setFixedSize(form["width"].toInt(), form["height"].toInt());
  bool first_button = true;
  for (const QJsonValue value : form["controls"].toObject()) {
    const QJsonObject control = value.toObject();
    const QJsonArray bounds = control["client"].toArray();
    const QString kind = control["kind"].toString(), caption = control["caption"].toString();
    QWidget* widget = nullptr;
    if (kind == "Label") {
      auto* label = new QLabel(caption, &window);
      label->setWordWrap(true);
      widget = label;
    } else if (kind == "Button" && control["visible"].toBool()) {
      auto* button = new QPushButton(caption, &window);
      button->setDefault(first_button);
      first_button = false;
      widget = button;
    }
    if (widget)
      widget->setGeometry(bounds[0].toInt(), bounds[1].toInt(), bounds[2].toInt(),
                          bounds[3].toInt());
  }
  window.show();
  return QApplication::exec();
}
