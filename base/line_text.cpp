/*
 * Defines the one shared record of current line and last error text.
 */
#include "base/line_text.h"

TLineText LineText;
