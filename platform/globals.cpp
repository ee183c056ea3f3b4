/*
 * Defines the single Globals instance and a bounds-checked project-list lookup.
 */
#include "platform/globals.h"

TSharedGlobals Globals;

const std::string& ProjectEntry(const std::vector<std::string>& list, TProjectEntry entry) {
  static const std::string none;
  return entry < list.size() ? list[entry] : none;
}
