#pragma once
// The window openers of every subsystem, registered in one place for the desktop program and
// for the tests that walk all of its windows.
#include <functional>

class QString;
class TNavUnit;

// `nav` gives the online-reporting module (null until it exists); `adoszamEllenorzes` checks a
// company tax number with the authority for the settings' company data.
void ProgramAblakokRegisztralasa(std::function<TNavUnit*()> nav,
                                 std::function<bool(const QString& adoszam, bool online)> adoszamEllenorzes);
