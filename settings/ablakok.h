#pragma once
#include <QString>
#include <functional>

// Registers the settings window, the document pads and the code tables. adoszamEllenorzes checks a new tax number of the company (online
// when asked, with its own messages); without it every number with the right form passes.
void SettingsAblakokRegisztralasa(std::function<bool(const QString& adoszam, bool online)> adoszamEllenorzes = {});
