#pragma once
// The window openers of online reporting, registered by the program's start-up. The module is
// created after the main window, so the openers ask for it when they open.
#include <functional>

class TNavUnit;

void TaxreportAblakokRegisztralasa(std::function<TNavUnit*()> modul);
