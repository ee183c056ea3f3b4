#pragma once
// The assembler's status window: a small window with an empty list, shown before a single
// assembly file is assembled and when a compiler table overflows.

#include <QDialog>

class QListWidget;

class TAssemblerStatus : public QDialog {
  Q_OBJECT
public:
  explicit TAssemblerStatus(QWidget* parent = nullptr);
  QListWidget* ListBox1;
};
