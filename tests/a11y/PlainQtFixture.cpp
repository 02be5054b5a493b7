// The same windows as padrao's main window and the standard dialog, made of Qt's own widgets: what
// a screen reader reads of them is what the library's painted controls must match.
//   plain_qt_fixture menu     a main window: header frame with its title label, a status bar
//   plain_qt_fixture dialog   a modal dialog: header, OK and Cancel push buttons; 0 for OK
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cstring>

namespace {

// The header band: a frame holding the title.
QFrame* Header(QWidget* parent, const QString& title) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::Panel);
  auto* layout = new QVBoxLayout(frame);
  layout->addWidget(new QLabel(title, frame));
  return frame;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "dialog") == 0) {
    QDialog dialog;
    dialog.setWindowTitle("FPadraoOkCancel");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(Header(&dialog, "FPadraoOkCancel"));
    auto* ok = new QPushButton("F2 - Ok", &dialog);
    auto* cancel = new QPushButton("ESC - Cancel", &dialog);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
  }
  QMainWindow window;
  window.setWindowTitle("FMenu");
  window.setCentralWidget(Header(&window, "FMenu"));
  window.statusBar()->addWidget(new QLabel("padrao"));
  window.show();
  return app.exec();
}
