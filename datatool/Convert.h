#pragma once
// The converting commands; each returns the exit status.
#include "datatool/Arguments.h"

namespace DataTool {

int toCsv(const Arguments& arguments);
int fromCsv(const Arguments& arguments);
int tpToUtf8(const Arguments& arguments);
int tpFromUtf8(const Arguments& arguments);

} // namespace DataTool
