#pragma once
// The window boundary: texts of the core are Windows-1252 bytes, the widgets hold Unicode.
// File names are the operating system's bytes (UTF-8) and are passed through unchanged, and so
// are the texts of messages, boxes and questions, which are UTF-8 with the Windows-1252 parts
// converted where they joined them (platform/window_services.h).

#include "platform/text_file.h"

#include <QString>
#include <string>

inline QString ToQt(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }
inline std::string FromQt(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

inline QString FileNameToQt(const std::string& fileName) { return QString::fromStdString(fileName); }
inline std::string FileNameFromQt(const QString& fileName) { return fileName.toStdString(); }

inline QString MessageToQt(const std::string& message) { return QString::fromStdString(message); }
