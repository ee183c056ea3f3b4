#include "platform/file_names.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The window tests run without a display: Qt draws into memory, on one screen of a common size
// (the platform's own is 800 by 800, smaller than the window). They never touch the user's own
// settings: the configuration folder is a temporary one (each test sets its own as well).
int main(int argc, char** argv) {
  const QTemporaryDir configHome;
  const QString screens = configHome.path() + "/screens.json";
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen") {
    QFile json(screens);
    if (json.open(QIODevice::WriteOnly))
      json.write(R"({"screens": [{"name": "Screen1", "x": 0, "y": 0, "width": 1920, "height": 1080}]})");
    json.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toLocal8Bit());
  }
  qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
  QApplication application(argc, argv);
  QApplication::setApplicationName("Quillon AVR");
  ::testing::InitGoogleTest(&argc, argv);
  SetExeDir(QUILLON_BIN_DIR);
  return RUN_ALL_TESTS();
}
