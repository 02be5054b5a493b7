// The Qt floor for start-up: the main window built with plain Qt Widgets and nothing else, the
// same size, the same header gradient, a bold title and a status bar with one text.
//
// Built twice. `bare_window` keeps Qt's defaults, what a user would write. `tuned_window`
// (PADRAO_TUNED_FLOOR) makes the two start-up choices the library makes for its programs: it does
// not follow the desktop's theme, and it does not start a session bus that cannot exist. That is
// the floor of Qt itself, with nothing left that the library removes.
#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QStatusBar>
#include <QWidget>

#include "bench/HeaderGradient.h"

#ifdef PADRAO_TUNED_FLOOR
#include <cstdlib>

#include "platform/widgets/SessionBus.h"
#endif

int main(int argc, char** argv) {
#ifdef PADRAO_TUNED_FLOOR
  if (NoSessionBusPossible()) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  QGuiApplication::setDesktopSettingsAware(false);
#endif
  QApplication app(argc, argv);

  QWidget window;
  window.setWindowTitle(QStringLiteral("FMenu"));
  window.resize(header::kWindowWidth, header::kWindowHeight);

  QImage gradient(header::kWidth, header::kHeight, QImage::Format_RGB32);
  const auto rows = header::RowColours();
  for (int y = 0; y < header::kHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(gradient.scanLine(y));
    std::fill_n(line, header::kWidth, 0xFF000000u | rows[std::size_t(y)]);
  }
  QLabel image(&window);
  image.setGeometry(0, 0, header::kWidth, header::kHeight);
  image.setPixmap(QPixmap::fromImage(gradient));

  QFrame line(&window);
  line.setGeometry(0, header::kHeight, header::kWidth, 2);
  line.setFrameShape(QFrame::HLine);
  line.setFrameShadow(QFrame::Sunken);

  QLabel title(QStringLiteral("FMenu"), &window);
  QFont bold = title.font();
  bold.setPixelSize(16);
  bold.setBold(true);
  title.setFont(bold);
  title.setGeometry(header::kTitleLeft, 3, header::kWidth - header::kTitleLeft, 32);

  QStatusBar status(&window);
  status.setGeometry(0, header::kWindowHeight - 26, header::kWindowWidth, 26);
  status.showMessage(QStringLiteral("bare_window"));

  window.show();
  return app.exec();
}
